#include "support/sql_rows.h"

#include <gtest/gtest.h>

#include "storage/sqlite.h"

namespace pelvo::test {

std::vector<std::string> read_texts(sqlite3* db, const std::string& sql)
{
    std::vector<std::string> out;
    auto st = db::Statement::prepare(db, sql);
    EXPECT_TRUE(st.has_value()) << sql << ": " << st.error().debug();
    if (!st)
        return out;
    for (;;) {
        auto row = st->step();
        EXPECT_TRUE(row.has_value()) << sql;
        if (!row || !*row)
            break;
        std::string line;
        for (int c = 0; c < st->column_count(); ++c) {
            if (c)
                line += '|';
            line += st->is_null(c) ? std::string("NULL") : st->text(c);
        }
        out.push_back(std::move(line));
    }
    return out;
}

}  // namespace pelvo::test
