#include "support/statement_trace.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cctype>
#include <regex>

namespace pelvo::test {

StatementTrace::StatementTrace(sqlite3* db) : m_db(db)
{
    EXPECT_EQ(sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT, &StatementTrace::on_trace, this), SQLITE_OK);
}

StatementTrace::~StatementTrace()
{
    sqlite3_trace_v2(m_db, 0, nullptr, nullptr);
}

int StatementTrace::on_trace(unsigned type, void* self, void* stmt, void* sql)
{
    const char* text = static_cast<const char*>(sql);
    // Statements of triggers come as comments naming the trigger.
    if (type == SQLITE_TRACE_STMT && text != nullptr && std::string_view(text).substr(0, 2) != "--")
        static_cast<StatementTrace*>(self)->m_statements.emplace_back(sqlite3_sql(static_cast<sqlite3_stmt*>(stmt)));
    return 0;
}

int StatementTrace::reads_of(std::string_view table) const
{
    const std::regex named("\\b(?:FROM|JOIN)\\s+[\"`\\[]?" + std::string(table) + "\\b", std::regex::icase);
    int count = 0;
    for (const std::string& s : m_statements)
        if (std::regex_search(s, named))
            ++count;
    return count;
}

}  // namespace pelvo::test
