#pragma once

// Counts the statements a connection runs against each table, through
// SQLite's own statement trace: what a test can see of how often a cache
// goes back to the file.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace pelvo::test {

class StatementTrace {
public:
    // Traces `db` until destroyed; the connection must outlive the trace.
    explicit StatementTrace(sqlite3* db);
    ~StatementTrace();
    StatementTrace(const StatementTrace&) = delete;
    StatementTrace& operator=(const StatementTrace&) = delete;

    // Statements run since construction (or the last `clear`) that read
    // `table` (named after FROM or JOIN), triggers' statements aside.
    [[nodiscard]] int reads_of(std::string_view table) const;
    // The statements' texts, in the order run.
    [[nodiscard]] const std::vector<std::string>& statements() const { return m_statements; }
    void clear() { m_statements.clear(); }

private:
    static int on_trace(unsigned type, void* self, void* stmt, void* sql);
    sqlite3* m_db;
    std::vector<std::string> m_statements;
};

}  // namespace pelvo::test
