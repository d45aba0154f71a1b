// The sheet builder places cells by column whatever order a workbook gives
// them in, and trims the table to the used area.

#include <gtest/gtest.h>

#include "table_import/sheet_builder.h"

namespace pelvo {
namespace {

struct Cell {
    std::uint64_t column;
    std::string text;
    std::uint64_t repeat = 1;
};
using Row = std::vector<Cell>;

// How a reader gives the cells: each text whole, or written into the row
// piece by piece (with a text begun and dropped before it).
enum class Given { Whole, InPieces };

TableResult<ImportTable> build(const std::vector<Row>& rows, Given given = Given::Whole)
{
    static const ReadLimits limits{};
    SheetBuilder b(limits);
    for (const auto& row : rows) {
        for (const auto& c : row) {
            if (given == Given::InPieces) {
                (void)b.append_text("dropped", 100);
                b.drop_text();
                const std::string_view text = c.text;
                const std::size_t half = text.size() / 2;
                if (auto r = b.append_text(text.substr(0, half), text.size()); !r)
                    return std::unexpected(r.error());
                if (auto r = b.append_text(text.substr(half), text.size()); !r)
                    return std::unexpected(r.error());
                if (auto r = b.text_cell(c.column, c.repeat); !r)
                    return std::unexpected(r.error());
                continue;
            }
            if (auto r = b.cell(c.column, c.text, c.repeat); !r)
                return std::unexpected(r.error());
        }
        if (auto r = b.end_row(); !r)
            return std::unexpected(r.error());
    }
    return b.finish();
}

TEST(SheetBuilder, CellsLandInTheirColumnsWithinTheUsedArea)
{
    struct Case {
        const char* name;
        std::vector<Row> rows;
        ImportTable expected;
    };
    const Case cases[] = {
        {"in order from the first column",
         {{{0, "A"}, {1, "B"}}, {{0, "1"}, {1, "2"}}},
         {{"A", "B"}, {{"1", "2"}}}},
        {"a row given right to left",
         {{{0, "A"}, {1, "B"}, {2, "C"}}, {{2, "3"}, {0, "1"}}},
         {{"A", "B", "C"}, {{"1", "", "3"}}}},
        {"a data row left of the header",
         {{{3, "A"}, {4, "B"}}, {{1, "x"}, {4, "2"}}},
         {{"Column 1", "", "A", "B"}, {{"x", "", "", "2"}}}},
        {"a repeated cell and a later value in the same column",
         {{{5, "H", 3}}, {{5, "r", 2}, {6, "s"}, {5, "t"}}},
         {{"H", "H_2", "H_3"}, {{"t", "s", ""}}}},
        // Enough text given again to the same cells that the row packs its
        // texts; cells that share a repeated text keep it.
        {"texts given again and again",
         {{{0, "A"}, {1, "B"}, {2, "C"}},
          {{0, std::string(40'000, 'x'), 3}, {1, std::string(40'000, 'y')}, {1, std::string(40'000, 'z')},
           {1, "b"}, {0, "a"}}},
         {{"A", "B", "C"}, {{"a", "b", std::string(40'000, 'x')}}}},
        {"a short row keeps the table's width",
         {{{0, "A"}, {1, "B"}, {2, "C"}}, {{0, "1"}}, {{1, "2"}}},
         {{"A", "B", "C"}, {{"1", "", ""}, {"", "2", ""}}}},
    };
    for (const auto& c : cases) {
        for (const Given given : {Given::Whole, Given::InPieces}) {
            SCOPED_TRACE(std::string(c.name) + (given == Given::Whole ? ", whole" : ", in pieces"));
            auto t = build(c.rows, given);
            ASSERT_TRUE(t) << t.error().detail;
            EXPECT_EQ(t->rows, c.expected.rows);
            EXPECT_EQ(t->headers.size(), c.expected.headers.size());
        }
    }
}

// A reader may meet a row's end, or give another cell, while a cell's text
// is half written (a row or cell nested in a cell): that text stays whole
// and apart from the row it began in; its cap holds over all its pieces.
TEST(SheetBuilder, TextBeingWrittenOutlastsWhatHappensMeanwhile)
{
    const ReadLimits limits{};
    SheetBuilder b(limits);
    ASSERT_TRUE(b.cell(0, "A"));
    ASSERT_TRUE(b.cell(1, "B"));
    ASSERT_TRUE(b.end_row());
    ASSERT_TRUE(b.cell(0, "1"));
    ASSERT_TRUE(b.append_text("ca", 10));
    ASSERT_TRUE(b.cell(1, "2"));
    ASSERT_TRUE(b.end_row());
    ASSERT_TRUE(b.append_text("rry", 10));
    EXPECT_EQ(b.text_size(), 5u);
    ASSERT_TRUE(b.text_cell(1));
    ASSERT_TRUE(b.cell(0, "3"));
    ASSERT_TRUE(b.end_row());
    auto t = b.finish();
    ASSERT_TRUE(t) << t.error().detail;
    EXPECT_EQ(t->rows, (ImportRows{{"1", "2"}, {"3", "carry"}}));

    SheetBuilder capped(limits);
    ASSERT_TRUE(capped.append_text("abc", 5));
    EXPECT_FALSE(capped.append_text("def", 5));
    EXPECT_FALSE(capped.append_text(3, ' ', 5));
    EXPECT_TRUE(capped.append_text(2, ' ', 5));
}

}  // namespace
}  // namespace pelvo
