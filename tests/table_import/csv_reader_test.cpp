#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "table_import/csv_reader.h"

namespace pelvo {
namespace {

using Rows = std::vector<std::vector<std::string>>;

TEST(DelimitedTable, ReadsRecordsByTheReaderRules)
{
    struct Case {
        const char* name;
        std::string bytes;
        char delimiter;
        std::vector<std::string> headers;
        Rows rows;
    };
    const Case cases[] = {
        {"plain", "Name,IP\nweb,192.0.2.1\n", ',', {"Name", "IP"}, {{"web", "192.0.2.1"}}},
        {"no final line break", "a,b\n1,2", ',', {"a", "b"}, {{"1", "2"}}},
        {"CR LF, CR and LF all end records", "a,b\r\n1,2\r3,4\n5,6", ',', {"a", "b"}, {{"1", "2"}, {"3", "4"}, {"5", "6"}}},
        {"byte-order mark skipped", "\xEF\xBB\xBFName,b\nx,y\n", ',', {"Name", "b"}, {{"x", "y"}}},
        {"quoted delimiter, line break and doubled quote", "a,b\n\"1,2\",\"x\ny \"\"q\"\"\"\n", ',', {"a", "b"},
         {{"1,2", "x\ny \"q\""}}},
        {"nothing trimmed", "a,b\n  x , y\t\n", ',', {"a", "b"}, {{"  x ", " y\t"}}},
        {"short record padded, long one cut", "a,b,c\n1\n1,2,3,4\n", ',', {"a", "b", "c"}, {{"1", "", ""}, {"1", "2", "3"}}},
        {"a line of commas is a row of empty texts", "a,b,c\n,,\n", ',', {"a", "b", "c"}, {{"", "", ""}}},
        {"blank lines hold no record", "a,b\n\n1,2\n\r\n", ',', {"a", "b"}, {{"1", "2"}}},
        {"tab separated keeps commas", "a\tb\n1,5\t2\n", '\t', {"a", "b"}, {{"1,5", "2"}}},
        {"header rules", "  ,Name , name,NAME,Tags,Tags (2),Tags\n1\n", ',',
         {"Column 1", "Name", "name (2)", "NAME (3)", "Tags", "Tags (2)", "Tags (3)"},
         {{"1", "", "", "", "", "", ""}}},
        {"text after a closing quote", "a\n\"x\"y\n", ',', {"a"}, {{"xy"}}},
        {"unterminated quote runs to the end", "a\n\"x,y\n", ',', {"a"}, {{"x,y\n"}}},
        {"unterminated quote after a doubled one", "a\n\"x\"\"y", ',', {"a"}, {{"x\"y"}}},
        {"quoted fields end the file", "a,b\n1,\"2\"\n3,\"\"", ',', {"a", "b"}, {{"1", "2"}, {"3", ""}}},
        {"rewritten texts among plain ones, in rows cut and padded",
         "a,b\n\"p\"\"q\",plain\n\"x\"y,\"z\"\"\",\"cut\"\"\"\n\"1\"\"2\"\n", ',', {"a", "b"},
         {{"p\"q", "plain"}, {"xy", "z\""}, {"1\"2", ""}}},
        {"fields across 64-byte blocks",
         "a,b,c\n" + std::string(70, 'x') + "," + std::string(57, 'y') + ",z\n1," + std::string(63, 'w') + ",\n", ',',
         {"a", "b", "c"}, {{std::string(70, 'x'), std::string(57, 'y'), "z"}, {"1", std::string(63, 'w'), ""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto t = parse_delimited_table(c.bytes, c.delimiter, ReadLimits{});
        ASSERT_TRUE(t) << t.error().message();
        EXPECT_EQ(t->headers, c.headers);
        EXPECT_EQ(t->rows, c.rows);
    }
}

std::string rows_of(std::size_t n, const std::string& header = "a,b\n")
{
    std::string s = header;
    for (std::size_t i = 0; i < n; ++i)
        s += "x,y\n";
    return s;
}

std::string header_of(std::size_t n)
{
    std::string s;
    for (std::size_t i = 0; i < n; ++i)
        s += (i ? ",c" : "c") + std::to_string(i);
    return s + "\n";
}

TEST(DelimitedTable, RefusesWithTheMessageOfWhatItMeetsFirst)
{
    struct Case {
        const char* name;
        std::string bytes;
        ImportFileErrorKind kind;
    };
    const Case cases[] = {
        {"empty file", "", ImportFileErrorKind::MissingData},
        {"only a byte-order mark", "\xEF\xBB\xBF", ImportFileErrorKind::MissingData},
        {"header only", "Name,IP\n", ImportFileErrorKind::MissingData},
        {"header not UTF-8", "N\xE4me\nx\n", ImportFileErrorKind::Csv},
        {"record not UTF-8", "Name\nM\xFCller\n", ImportFileErrorKind::Csv},
        {"overlong UTF-8", "Name\n\xC0\xAF\n", ImportFileErrorKind::Csv},
        {"101 columns", header_of(101) + "x\n", ImportFileErrorKind::TooManyColumns},
        {"10,001 rows", rows_of(10'001), ImportFileErrorKind::TooManyRows},
        {"bad bytes after 10,000 rows report the row limit", rows_of(10'000) + "\xFF\n", ImportFileErrorKind::TooManyRows},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto t = parse_delimited_table(c.bytes, ',', ReadLimits{});
        ASSERT_FALSE(t);
        EXPECT_EQ(t.error().kind, c.kind);
    }
}

TEST(DelimitedTable, AcceptsEachLimitExactly)
{
    auto columns = parse_delimited_table(header_of(100) + "x\n", ',', ReadLimits{});
    ASSERT_TRUE(columns);
    EXPECT_EQ(columns->headers.size(), 100u);
    auto rows = parse_delimited_table(rows_of(10'000), ',', ReadLimits{});
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->rows.size(), 10'000u);
}

// A header of many equal long texts, in any case and beside a name that
// looks numbered already: each name once, numbered in order; and the naming
// ends when the read is asked to stop.
TEST(DelimitedTable, EqualLongHeadersAreNumberedAndAStopEndsTheNaming)
{
    const std::string text(200 * 1024, 'h');
    const std::string upper(200 * 1024, 'H');
    std::vector<std::string> cells = {text, upper, text + " (3)"};
    cells.resize(100, text);
    std::string bytes;
    for (const auto& c : cells)
        bytes += (bytes.empty() ? "" : ",") + c;
    bytes += "\nx\n";
    std::vector<std::string> expected = {text, upper + " (2)", text + " (3)"};
    for (int n = 4; n <= 100; ++n)
        expected.push_back(text + " (" + std::to_string(n) + ")");

    auto named = parse_delimited_table(bytes, ',', ReadLimits{});
    ASSERT_TRUE(named) << named.error().detail;
    EXPECT_TRUE(named->headers == expected);

    ImportProgress stopped;
    stopped.cancel = true;
    ReadLimits limits;
    limits.progress = &stopped;
    auto none = parse_delimited_table(bytes, ',', limits);
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error().kind, ImportFileErrorKind::Cancelled);
}

}  // namespace
}  // namespace pelvo
