/*
 * Checks the plain text made when part of a table is copied. A call names either a row by its id
 * or a column by its index, with -1 for the other; a row becomes cells joined by tabs, a column
 * its header followed by the rows' cells on separate lines. The headers set the shape: short rows
 * are padded to them, and a column past them gives no text.
 */
#include <gtest/gtest.h>

#include "main/tables/copied_text.h"

using namespace pelvo;

TEST(CopiedText, RowsAndColumns)
{
    const auto site_headers = copy_table_headers(CopyTable::Sites);
    const std::vector<GridRowData> sites{
        GridRowData{{"Docs", "https://docs.example", "production", "active", "", "a, b"}, 3},
        GridRowData{{"Wiki", "https://wiki.example", "", "", "", ""}, 1},
        GridRowData{{"Mail", "https://mail.example"}, 2},
    };
    const std::vector<GridRowData> short_row{GridRowData{{"a", "b", "c", "d", "e"}, 9}};
    const auto seven = copy_table_headers(CopyTable::Services);
    struct Case {
        const char* name;
        const std::vector<GridRowData>& rows;
        const std::vector<std::string>& headers;
        std::int64_t row;
        std::int64_t column;
        std::optional<std::string> expected;
    };
    // Mail has only two cells, so column 4 gives the header and two empty lines, one each for Docs
    // and Wiki. Rows are found by id: 9 matches the single short row.
    const Case cases[] = {
        {"row copy", sites, site_headers, 1, -1, "Wiki\thttps://wiki.example\t\t\t\t"},
        {"short row padded to headers", short_row, seven, 9, -1, "a\tb\tc\td\te\t\t"},
        {"column in list order", sites, site_headers, -1, 1,
         "URL\nhttps://docs.example\nhttps://wiki.example\nhttps://mail.example"},
        {"rows without the cell skipped", sites, site_headers, -1, 4, "Purpose\n\n"},
        {"column beyond headers", sites, site_headers, -1, 6, std::nullopt},
        {"unknown row id", sites, site_headers, 42, -1, std::nullopt},
        {"empty table column", {}, site_headers, -1, 0, "Name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(build_copied_table_text(c.rows, c.headers, c.row, c.column), c.expected);
    }
}

TEST(CopiedText, CellsLoseTabsAndLineBreaks)
{
    // The carriage return and the line feed each become a space, hence the two spaces before the
    // last word.
    EXPECT_EQ(clean_copied_cell("two\twords\r\nnext"), "two words  next");
    std::vector<GridRowData> rows{GridRowData{{"a\tb", "c\nd"}, 1}};
    EXPECT_EQ(build_copied_table_text(rows, {"x", "y"}, 1, -1), "a b\tc d");
    // A column keeps one line per row, whatever the values hold.
    EXPECT_EQ(build_copied_table_text(rows, {"x", "y"}, -1, 1), "y\nc d");
    EXPECT_EQ(build_copied_table_text(rows, {"x", "y"}, -1, 0), "x\na b");
}

TEST(CopiedText, TablesAndHeaders)
{
    EXPECT_EQ(copy_table_from_int(7), std::nullopt);
    EXPECT_EQ(copy_table_from_int(-1), std::nullopt);
    EXPECT_EQ(copy_table_from_int(5), CopyTable::Servers);
    // Ports has no copied header, so Environment is column 2 here although it is index 3 in the
    // server width list.
    EXPECT_EQ(copy_table_headers(CopyTable::Servers, {"Rack"}),
              (std::vector<std::string>{"Name", "IP address", "Environment", "Status", "Purpose", "Tags", "Rack"}));
}
