#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "storage/row_reader.h"
#include "storage/sqlite.h"
#include "storage/workspace.h"

using namespace pelvo;

// Text read as a view follows the rules of text read as a copy, and an
// integer read with one fetch the rules it had: a BLOB reads as empty text,
// anything else of the wrong type, or a column past the last, is an error.
TEST(RowReader, ViewsAndCopiesReadByTheSameRules)
{
    auto conn = open_memory_database();
    ASSERT_TRUE(conn.has_value());
    auto st = db::Statement::prepare(conn->get(), "SELECT 'web-1', 'bücher', x'00ff', NULL, 7, ''");
    ASSERT_TRUE(st.has_value());
    ASSERT_EQ(st->step().value_or(false), true);

    struct Case {
        int col;
        std::optional<std::string> text;  // none: not text
        std::optional<std::int64_t> number;
    };
    const Case cases[] = {
        {0, "web-1", std::nullopt}, {1, "bücher", std::nullopt}, {2, "", std::nullopt}, {3, std::nullopt, std::nullopt},
        {4, std::nullopt, 7},       {5, "", std::nullopt},       {6, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.col);
        std::string copy;
        std::string_view view;
        std::int64_t number = 0;
        const auto copied = db::read_column(*st, c.col, copy);
        const auto viewed = db::read_column(*st, c.col, view);
        const auto counted = db::read_column(*st, c.col, number);
        ASSERT_EQ(copied.has_value(), c.text.has_value());
        ASSERT_EQ(viewed.has_value(), c.text.has_value());
        if (c.text) {
            EXPECT_EQ(copy, *c.text);
            EXPECT_EQ(view, *c.text);
        } else {
            EXPECT_EQ(viewed.error().message(), copied.error().message());
        }
        ASSERT_EQ(counted.has_value(), c.number.has_value());
        if (c.number) {
            EXPECT_EQ(number, *c.number);
        }
    }
}
