// The sheet and content parts' elements as the readers know them: by their
// namespace and local name whatever prefix writes them, with the parts of a
// cell that are not its shown text (notes, ruby annotations, phonetic runs)
// left out.
#include <gtest/gtest.h>

#include <zip.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "support/temp_dir.h"
#include "table_import/table_file.h"

namespace pelvo {
namespace {

using Rows = std::vector<std::vector<std::string>>;
using Parts = std::vector<std::pair<std::string, std::string>>;

// Writes the parts to a real archive in a temporary directory and hands back its bytes, which the
// tests pass to parse_table_bytes as if they were an uploaded book. The parts go in as given, in
// their order. If the archive can't be opened, the failure is recorded and an empty string comes
// back, so the calling test goes on to its own checks.
std::string zipped(const Parts& parts)
{
    test::TempDir dir;
    const auto path = dir.path() / "book.zip";
    int err = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    EXPECT_NE(z, nullptr);
    if (!z)
        return {};
    for (const auto& [name, body] : parts) {
        // libzip does not copy this buffer: it reads it when the archive is closed and, because
        // the last argument of zip_source_buffer is 1, releases it with free(). So it must come
        // from malloc and must outlive this loop step; passing body.data() or memory from new
        // would break that. The extra byte keeps the request above zero for an empty body.
        auto* copy = static_cast<char*>(std::malloc(body.size() + 1));
        std::memcpy(copy, body.data(), body.size());
        zip_source_t* src = zip_source_buffer(z, copy, body.size(), 1);
        // A negative index means the part was not added. With the overwrite flag, a name given
        // twice leaves only the later body in the archive.
        EXPECT_GE(zip_file_add(z, name.c_str(), src, ZIP_FL_OVERWRITE), 0);
    }
    // The entries are written out only here, so the file must be closed before its bytes are read.
    EXPECT_EQ(zip_close(z), 0);
    return test::bytes_of(path);
}

// The namespaces are constants because the cases need them too: a case binds the same namespace to
// another prefix to show that the prefix does not matter.
constexpr const char* kSheetNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr const char* kTextNs = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";

// A workbook of one sheet; with `shared_items`, the <si> elements of its
// shared strings part.
std::string xlsx(const std::string& sheet_data, const std::string& shared_items = "")
{
    const std::string rels = "http://schemas.openxmlformats.org/package/2006/relationships";
    const std::string doc = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    // Left without its closing tag, so the shared strings relationship can still be appended; the
    // tag is added where the part goes into the list.
    std::string book_rels = "<Relationships xmlns=\"" + rels + "\"><Relationship Id=\"rId1\" Type=\"" + doc
                            + "/worksheet\" Target=\"worksheets/sheet1.xml\"/>";
    if (!shared_items.empty())
        book_rels += "<Relationship Id=\"rId2\" Type=\"" + doc + "/sharedStrings\" Target=\"sharedStrings.xml\"/>";
    Parts parts = {
        {"_rels/.rels", "<Relationships xmlns=\"" + rels + "\"><Relationship Id=\"rId1\" Type=\"" + doc
                            + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml", std::string("<workbook xmlns=\"") + kSheetNs + "\" xmlns:r=\"" + doc
                                + "\"><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels", book_rels + "</Relationships>"},
        {"xl/worksheets/sheet1.xml", std::string("<worksheet xmlns=\"") + kSheetNs + "\"><sheetData>" + sheet_data
                                         + "</sheetData></worksheet>"},
    };
    // Must follow the same condition as the relationship above, so that the book never points to a
    // part it lacks or holds one that nothing points to.
    if (!shared_items.empty())
        parts.emplace_back("xl/sharedStrings.xml", std::string("<sst xmlns=\"") + kSheetNs + "\">" + shared_items + "</sst>");
    return zipped(parts);
}

// The rows are raw markup placed inside the one table. The office, table and text prefixes are
// bound on the root, so a case can use them freely or rebind them on an element of its own.
std::string ods(const std::string& rows)
{
    return zipped({
        {"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
        {"content.xml",
         std::string("<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                     "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" xmlns:text=\"")
             + kTextNs + "\"><office:body><office:spreadsheet><table:table table:name=\"S\">" + rows
             + "</table:table></office:spreadsheet></office:body></office:document-content>"},
    });
}

// Each cell is markup, not plain text: nothing is escaped, which lets a case put several
// paragraphs, notes or foreign elements into one cell.
std::string ods_row(const std::vector<std::string>& cells)
{
    std::string row = "<table:table-row>";
    for (const auto& c : cells)
        row += "<table:table-cell office:value-type=\"string\">" + c + "</table:table-cell>";
    return row + "</table:table-row>";
}

TEST(WorkbookNames, CellsHoldOnlyTheirShownText)
{
    struct Case {
        const char* what;
        TableFormat format;
        std::string bytes;
        Rows rows;
    };
    // The first row of every book here is taken as the header, so the expected rows start with the
    // second.
    const std::string header = ods_row({"<text:p>A</text:p>", "<text:p>B</text:p>"});
    // Some cases traced: the note drops out of "a", note, "b" to leave "ab", and only the ruby
    // base "kan" joins "ji". Paragraphs and headings of one cell are joined by a line feed, and a
    // text:s with a count of 2 gives two spaces. The number 1.50 is shown as 1.5 and the boolean 1
    // as true. The reference C3 puts its value in the third column and leaves the second empty.
    const Case cases[] = {
        {"a note and a ruby annotation inside a paragraph", TableFormat::Ods,
         ods(header
             + ods_row({"<text:p>a<text:note><text:note-citation>1</text:note-citation><text:note-body><text:p>foot"
                        "</text:p></text:note-body></text:note>b</text:p>",
                        "<text:p><text:ruby><text:ruby-base>kan</text:ruby-base><text:ruby-text>KAN</text:ruby-text>"
                        "</text:ruby>ji</text:p>"})),
         {{"ab", "kanji"}}},
        // A paragraph is one by its namespace: another namespace under the
        // usual prefix is not one, the text namespace under another prefix
        // is.
        {"paragraphs by namespace, not by prefix", TableFormat::Ods,
         ods(header
             + ods_row({"<text:h>head</text:h><x:p xmlns:x=\"urn:example:x\">not</x:p><text:p>tail</text:p>",
                        "<text:p xmlns:text=\"urn:example:other\">other</text:p><t:p xmlns:t=\""
                            + std::string(kTextNs) + "\">same<t:s t:c=\"2\"/>ns</t:p>"})),
         {{"head\ntail", "same  ns"}}},
        {"rich text runs without their phonetic run, numbers, booleans, a prefixed cell", TableFormat::Xlsx,
         xlsx("<row r=\"1\"><c t=\"inlineStr\"><is><t>A</t></is></c><c t=\"inlineStr\"><is><t>B</t></is></c>"
              "<c t=\"inlineStr\"><is><t>C</t></is></c></row>"
              "<row r=\"2\"><c t=\"inlineStr\"><is><r><t>web</t></r><r><rPr/><t>-02</t></r>"
              "<rPh sb=\"0\" eb=\"1\"><t>WEB</t></rPh></is></c><c><v>1.50</v></c><c t=\"b\"><v>1</v></c></row>"
              "<row r=\"3\"><s:c xmlns:s=\"" + std::string(kSheetNs)
              + "\" t=\"inlineStr\"><s:is><s:t>pre</s:t></s:is></s:c><c r=\"C3\" t=\"str\"><f>1+1</f><v>2</v></c>"
                "</row>"),
         {{"web-02", "1.5", "true"}, {"pre", "", "2"}}},
        // A cell's text is written into the row as it is read: a row that
        // ends inside the cell leaves it whole for the row after, and a
        // repeated cell repeats all of it.
        {"a row ending inside a cell's text", TableFormat::Xlsx,
         xlsx("<row r=\"1\"><c t=\"inlineStr\"><is><t>A</t></is></c><c t=\"inlineStr\"><is><t>B</t></is></c></row>"
              "<row r=\"2\"><c t=\"inlineStr\"><is><t>x</t></is></c><c t=\"inlineStr\"><is><t>car</t><row/>"
              "<t>ry</t></is></c></row>"),
         {{"x", ""}, {"", "carry"}}},
        {"a repeated cell of several paragraphs", TableFormat::Ods,
         ods(header
             + "<table:table-row><table:table-cell office:value-type=\"string\" table:number-columns-repeated=\"2\">"
               "<text:p>one</text:p><text:p>two</text:p></table:table-cell></table:table-row>"),
         {{"one\ntwo", "one\ntwo"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto t = parse_table_bytes(c.bytes, c.format, ReadLimits{});
        // A failed parse ends the whole test here, since the rows can't be read from an error; the
        // trace names the case that failed.
        ASSERT_TRUE(t) << t.error().detail;
        EXPECT_EQ(t->rows, c.rows);
    }
}

// The cap is inclusive: 1048576 bytes are read whole and 1048577 are refused, so both sides of the
// edge are pinned.
TEST(WorkbookNames, OneSharedStringHoldsAtMostOneMebibyte)
{
    // The text comes in two runs, so the cap counts the whole item.
    const auto book = [](std::size_t bytes) {
        // An odd byte goes to the second run: 1048577 splits into 524288 and 524289. Either run
        // alone is far below the cap, so a count kept per run would let the longer book through.
        const std::size_t half = bytes / 2;
        // The header is an inline string, so the shared part holds just the one item under test,
        // and the value 0 is its zero-based index.
        return xlsx("<row r=\"1\"><c t=\"inlineStr\"><is><t>A</t></is></c></row>"
                    "<row r=\"2\"><c t=\"s\"><v>0</v></c></row>",
                    "<si><r><t>" + std::string(half, 'x') + "</t></r><r><t>" + std::string(bytes - half, 'y')
                        + "</t></r></si>");
    };
    constexpr std::size_t kMebibyte = 1024 * 1024;
    const auto whole = parse_table_bytes(book(kMebibyte), TableFormat::Xlsx, ReadLimits{});
    ASSERT_TRUE(whole) << whole.error().detail;
    // Checked with an assertion because the next line indexes the first row.
    ASSERT_EQ(whole->rows.size(), 1u);
    EXPECT_EQ(whole->rows[0][0], std::string(kMebibyte / 2, 'x') + std::string(kMebibyte / 2, 'y'));

    const auto over = parse_table_bytes(book(kMebibyte + 1), TableFormat::Xlsx, ReadLimits{});
    ASSERT_FALSE(over);
    EXPECT_EQ(over.error().message(), "Cannot parse the spreadsheet");
}

}  // namespace
}  // namespace pelvo
