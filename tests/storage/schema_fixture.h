#pragma once

// Helpers of the schema, migration, backup and restore tests.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "storage/sqlite.h"
#include "storage/workspace.h"
#include "support/sql_rows.h"

namespace pelvo::test {

// An in-memory database taken up the ladder to `version` (25: the full schema).
db::Connection memory_database_at(std::int64_t version);
// pelvo.db in `dir`, taken up the ladder to `version`, with no copies made.
db::Connection file_database_at(const std::filesystem::path& dir, std::int64_t version);

// Table columns, indexes and triggers in a compact, stable text form.
std::string schema_shape(sqlite3* db);
// Every (type, name, tbl_name, sql) row of sqlite_schema, sorted.
std::string schema_dump(sqlite3* db);

std::int64_t count_rows(sqlite3* db, const std::string& sql);
std::string read_text(sqlite3* db, const std::string& sql);

// Runs a batch and fails the test when it fails.
void run_sql(sqlite3* db, const std::string& sql);

std::string file_bytes(const std::filesystem::path& file);

}  // namespace pelvo::test
