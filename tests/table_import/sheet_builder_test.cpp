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

// The rows kept so far are counted as each ends (a repeated row as all its
// copies, the header and blank rows not at all); a stop asked for ends the
// read at the next row's end.
TEST(SheetBuilder, EndedRowsAreCountedAndAStopEndsTheRead)
{
    ImportProgress progress;
    ReadLimits limits;
    limits.progress = &progress;
    SheetBuilder b(limits);
    ASSERT_TRUE(b.cell(0, "A"));
    ASSERT_TRUE(b.end_row());
    EXPECT_EQ(progress.done.load(), 0u);
    ASSERT_TRUE(b.cell(0, "1"));
    ASSERT_TRUE(b.end_row(3));
    ASSERT_TRUE(b.cell(0, " "));
    ASSERT_TRUE(b.end_row());
    EXPECT_EQ(progress.done.load(), 3u);
    progress.cancel = true;
    ASSERT_TRUE(b.cell(0, "2"));
    auto stopped = b.end_row();
    ASSERT_FALSE(stopped);
    EXPECT_EQ(stopped.error().kind, ImportFileErrorKind::Cancelled);
}

// A shared text is kept once however many cells show it, also while a
// cell's text is being written around it.
TEST(SheetBuilder, SharedTextIsKeptOnceForAllItsCells)
{
    const ReadLimits limits{};
    SheetBuilder b(limits);
    const std::string big(100'000, 'x');
    ASSERT_TRUE(b.add_shared("Name"));
    ASSERT_TRUE(b.add_shared(big));
    ASSERT_TRUE(b.add_shared("   "));
    ASSERT_TRUE(b.shared_cell(0, 0));
    ASSERT_TRUE(b.cell(1, "IP"));
    ASSERT_TRUE(b.cell(2, "Notes"));
    ASSERT_TRUE(b.end_row());
    for (int r = 0; r < 1000; ++r) {
        ASSERT_TRUE(b.shared_cell(0, 1));
        ASSERT_TRUE(b.shared_cell(1, 1));
        ASSERT_TRUE(b.end_row());
    }
    // Blank shared texts only: dropped like any blank row.
    ASSERT_TRUE(b.shared_cell(1, 2));
    ASSERT_TRUE(b.end_row());
    ASSERT_TRUE(b.cell(0, "a"));
    ASSERT_TRUE(b.append_text("car", 10));
    ASSERT_TRUE(b.shared_cell(1, 1));
    ASSERT_TRUE(b.append_text("ry", 10));
    ASSERT_TRUE(b.text_cell(2));
    ASSERT_TRUE(b.end_row());
    EXPECT_FALSE(b.shared_cell(0, 3));
    auto t = b.finish();
    ASSERT_TRUE(t) << t.error().detail;
    EXPECT_EQ(t->headers, (std::vector<std::string>{"Name", "IP", "Notes"}));
    ASSERT_EQ(t->rows.size(), 1001u);
    EXPECT_EQ(t->rows[0], (std::vector<std::string>{big, big, ""}));
    EXPECT_EQ(t->rows[999], (std::vector<std::string>{big, big, ""}));
    EXPECT_EQ(t->rows[1000], (std::vector<std::string>{"a", big, "carry"}));
    // 200 MB of cells in about 100 kB.
    EXPECT_LT(t->rows.text().size(), 2 * big.size());
}

// The table's text is capped as the cells arrive, every cell counted: a
// shared text, a repeated cell or a repeated row as often as it is shown.
TEST(SheetBuilder, CellTextIsCappedAsCellsArriveEveryCellCounted)
{
    struct Op {
        enum Kind { Cell, Shared, EndRow } kind;
        std::uint64_t column = 0;
        std::string text;          // Cell
        std::uint64_t repeat = 1;  // Cell, EndRow
        std::uint64_t index = 0;   // Shared
    };
    const std::string ten(10, 'x');
    const auto header = std::vector<Op>{{Op::Cell, 0, "H"}, {Op::EndRow}};
    auto row_of = [](std::vector<Op> cells) {
        cells.push_back({Op::EndRow});
        return cells;
    };
    std::vector<Op> ten_cells;
    std::vector<Op> ten_shared;
    for (std::uint64_t c = 0; c < 10; ++c) {
        ten_cells.push_back({Op::Cell, c, ten});
        ten_shared.push_back({Op::Shared, c, {}, 1, 0});
    }
    auto eleven_shared = ten_shared;
    eleven_shared.push_back({Op::Shared, 10, {}, 1, 0});
    std::vector<Op> blanks;
    for (int r = 0; r < 20; ++r) {
        blanks.push_back({Op::Cell, 0, std::string(10, ' ')});
        blanks.push_back({Op::EndRow});
    }
    struct Case {
        const char* name;
        std::vector<std::vector<Op>> rows;
        bool read;
    };
    const Case cases[] = {
        {"text up to the cap", {header, row_of(ten_cells)}, true},
        {"a byte past it", {header, row_of(ten_cells), row_of({{Op::Cell, 0, "y"}})}, false},
        {"a shared text shown ten times", {header, row_of(ten_shared)}, true},
        {"and eleven times", {header, row_of(eleven_shared)}, false},
        {"a cell repeated eleven times", {header, row_of({{Op::Cell, 0, ten, 11}})}, false},
        {"a row repeated eleven times", {header, {{Op::Cell, 0, ten}, {Op::EndRow, 0, {}, 11}}}, false},
        {"repeated rows each under the cap, past it together",
         {header, {{Op::Cell, 0, ten}, {Op::EndRow, 0, {}, 5}}, {{Op::Cell, 0, ten}, {Op::EndRow, 0, {}, 6}}}, false},
        {"and up to it", {header, {{Op::Cell, 0, ten}, {Op::EndRow, 0, {}, 5}}, {{Op::Cell, 0, ten}, {Op::EndRow, 0, {}, 5}}},
         true},
        {"a cell given again gives its text back",
         {header, row_of({{Op::Cell, 0, std::string(60, 'a')}, {Op::Cell, 0, std::string(50, 'b')}}),
          row_of({{Op::Cell, 0, std::string(50, 'c')}})},
         true},
        {"blank rows are neither kept nor counted", {header, blanks, row_of(ten_cells)}, true},
        {"the header is not a data row", {row_of({{Op::Cell, 0, std::string(90, 'h')}}), row_of(ten_cells)}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReadLimits limits;
        limits.max_table_text_bytes = 100;
        SheetBuilder b(limits);
        ASSERT_TRUE(b.add_shared(ten));
        TableResult<void> fed;
        for (const auto& row : c.rows) {
            for (const auto& op : row) {
                fed = op.kind == Op::Cell     ? b.cell(op.column, op.text, op.repeat)
                      : op.kind == Op::Shared ? b.shared_cell(op.column, op.index)
                                              : b.end_row(op.repeat);
                if (!fed)
                    break;
            }
            if (!fed)
                break;
        }
        if (c.read) {
            ASSERT_TRUE(fed) << fed.error().detail;
            auto t = b.finish();
            EXPECT_TRUE(t) << t.error().detail;
        } else {
            // Refused at the cell or row that goes past the cap.
            ASSERT_FALSE(fed);
            EXPECT_EQ(fed.error().message(), "Cannot parse the spreadsheet");
        }
    }
}

}  // namespace
}  // namespace pelvo
