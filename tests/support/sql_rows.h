#pragma once

// Rows of a query as text, for tests that compare what a table holds.

#include <string>
#include <vector>

struct sqlite3;

namespace pelvo::test {

// Every row as its columns joined with '|' (NULL reads "NULL"); a failing
// statement fails the test.
std::vector<std::string> read_texts(sqlite3* db, const std::string& sql);

}  // namespace pelvo::test
