/*
 * Turns the first sheet of a zipped XML workbook into an ImportTable. parse_xlsx_table parses the
 * workbook part to get the first sheet's relationship id, resolves it to a part, loads the shared
 * strings if there are any, and then parses the sheet. Each part has its own XmlHandler, whose
 * flags record which elements are open, so that text events are kept only where they belong to a
 * value. SharedStringsHandler and SheetHandler write to the same SheetBuilder, and the strings
 * come first because cells refer to them by index.
 */
#include "table_import/xlsx_reader.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <vector>

#include "table_import/package_parts.h"
#include "table_import/sheet_builder.h"
#include "table_import/table_text.h"
#include "table_import/xml_stream.h"
#include "table_import/zip_package.h"

namespace pelvo {

namespace {

// One cell's text may not grow past this (Excel itself stops at 32,767
// characters).
constexpr std::size_t kMaxCellBytes = 1024 * 1024;

// An element's text can arrive in several pieces, so the limit applies to the sum. It is checked
// before appending, which leaves the string as it was on failure; a total of exactly kMaxCellBytes
// still passes.
TableResult<void> append_text(std::string& to, std::string_view piece)
{
    if (to.size() + piece.size() > kMaxCellBytes)
        return table_error(ImportFileErrorKind::Spreadsheet, "cell text too long");
    to.append(piece);
    return {};
}

// The elements the sheet and shared strings are read by, by their local
// name (any namespace, as both the transitional and the strict one occur).
enum class Local : std::uint8_t { Other, SheetData, Row, C, V, T, Is, RPh, Si };

Local local_of(std::string_view name)
{
    const std::string_view local = local_name(name);
    if (local == "c")
        return Local::C;
    if (local == "v")
        return Local::V;
    if (local == "t")
        return Local::T;
    if (local == "is")
        return Local::Is;
    if (local == "si")
        return Local::Si;
    if (local == "row")
        return Local::Row;
    if (local == "rPh")
        return Local::RPh;
    if (local == "sheetData")
        return Local::SheetData;
    return Local::Other;
}

// The relationship id attribute of a <sheet>, in the transitional or the
// strict namespace.
std::optional<std::string_view> relationship_id(const XmlAttributes& a)
{
    // The attribute name must carry a namespace, set off by '|', that contains "relationships". A
    // plain "id" is therefore not taken for the relationship id.
    for (const auto& [n, v] : a)
        if (local_name(n) == "id" && n.find('|') != std::string_view::npos
            && n.find("relationships") != std::string_view::npos)
            return v;
    return std::nullopt;
}

// Counts all the sheets but takes the id of the first alone. A first sheet without an id leaves
// first_sheet_rel empty even if later sheets have one, so a later sheet never stands in for it.
class WorkbookHandler final : public XmlHandler {
public:
    std::size_t sheets = 0;
    std::optional<std::string> first_sheet_rel;

    TableResult<void> start(std::string_view name, const XmlAttributes& a) override
    {
        if (local_name(name) != "sheet")
            return {};
        if (++sheets == 1) {
            if (const auto id = relationship_id(a))
                first_sheet_rel = std::string(*id);
        }
        return {};
    }
    TableResult<void> end(std::string_view) override { return {}; }
};

// Each shared string goes to the builder, which keeps it once for all the
// cells that show it.
class SharedStringsHandler final : public XmlHandler {
public:
    explicit SharedStringsHandler(SheetBuilder& builder) : m_builder(builder) {}

    TableResult<void> start(std::string_view name, const XmlAttributes&) override
    {
        const Local local = local_of(name);
        if (local == Local::Si) {
            m_in_item = true;
            m_current.clear();
        } else if (local == Local::RPh) {
            // Phonetic runs hold "t" elements too. While the counter is above zero their text is
            // ignored, so reading aids do not mix with the string itself.
            ++m_in_phonetic;
        } else if (local == Local::T && m_in_item && m_in_phonetic == 0) {
            m_in_text = true;
        }
        return {};
    }
    TableResult<void> end(std::string_view name) override
    {
        const Local local = local_of(name);
        if (local == Local::Si) {
            m_in_item = false;
            // One item may hold several "t" elements, as rich text does; "ab" and "c" arrive here
            // joined as "abc". An item without text is added as an empty string, which keeps the
            // indexes of the later ones right.
            return m_builder.add_shared(m_current);
        } else if (local == Local::RPh) {
            if (m_in_phonetic > 0)
                --m_in_phonetic;
        } else if (local == Local::T) {
            m_in_text = false;
        }
        return {};
    }
    TableResult<void> text(std::string_view s) override
    {
        if (m_in_text)
            return append_text(m_current, s);
        return {};
    }

private:
    SheetBuilder& m_builder;
    bool m_in_item = false;
    bool m_in_text = false;
    int m_in_phonetic = 0;
    std::string m_current;
};

// "BC12" -> column 54 (from 0); nullopt without letters.
std::optional<std::uint64_t> column_of_reference(std::string_view ref)
{
    std::uint64_t col = 0;
    std::size_t i = 0;
    for (; i < ref.size(); ++i) {
        char c = ref[i];
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        if (c < 'A' || c > 'Z')
            break;
        // At most seven letters are accepted, which keeps the sum far below the 64-bit limit. An
        // eighth letter makes the reference invalid.
        if (i >= 7)
            return std::nullopt;
        // Letters count from 1, as base 26 without a zero: "BC" gives 2 * 26 + 3 = 55, and the
        // final subtraction makes it 54. In the same way "Z" becomes 25 and "AA" 26.
        col = col * 26 + static_cast<std::uint64_t>(c - 'A' + 1);
    }
    if (i == 0)
        return std::nullopt;
    return col - 1;
}

// Follows one cell at a time. start_cell fixes its type and column, text collects its value in
// m_value or in the builder, and the closing tag hands it over through add_cell. The type must be
// known before the first text event, because it decides where that text goes.
class SheetHandler final : public XmlHandler {
public:
    explicit SheetHandler(SheetBuilder& builder) : m_builder(builder) {}

    TableResult<void> start(std::string_view name, const XmlAttributes& a) override
    {
        const Local local = local_of(name);
        if (local == Local::SheetData) {
            m_in_data = true;
            return {};
        }
        // Elements outside the sheet data are skipped, so a name that also occurs elsewhere in the
        // part cannot start a row or a cell.
        if (!m_in_data)
            return {};
        switch (local) {
        case Local::Row:
            // Cells without a reference are placed by counting, and the count starts again in each
            // row.
            m_next_column = 0;
            break;
        case Local::C:
            return start_cell(a);
        case Local::V:
            if (m_in_cell) {
                m_in_value = true;
                // Set by the element itself and not by its text, so an empty "v" still yields a
                // cell with an empty value.
                m_has_value = true;
            }
            break;
        case Local::Is:
            if (m_in_cell) {
                m_in_inline = true;
                m_has_value = true;
            }
            break;
        case Local::RPh:
            if (m_in_inline)
                ++m_in_phonetic;
            break;
        case Local::T:
            // A "t" counts only within an inline string and outside its phonetic runs. It shares
            // m_in_value with "v", so text needs a single test for both.
            if (m_in_inline && m_in_phonetic == 0)
                m_in_value = true;
            break;
        default:
            break;
        }
        return {};
    }

    TableResult<void> end(std::string_view name) override
    {
        const Local local = local_of(name);
        if (local == Local::SheetData) {
            m_in_data = false;
            return {};
        }
        if (!m_in_data)
            return {};
        switch (local) {
        case Local::Row:
            return m_builder.end_row();
        case Local::C:
            m_in_cell = false;
            // A cell with neither "v" nor "is", such as one that only has formatting, is not
            // added. Its column was already counted in start_cell, so the cells after it keep
            // their places.
            if (!m_has_value)
                return {};
            return add_cell();
        case Local::V:
        case Local::T:
            m_in_value = false;
            break;
        case Local::Is:
            m_in_inline = false;
            break;
        case Local::RPh:
            if (m_in_phonetic > 0)
                --m_in_phonetic;
            break;
        default:
            break;
        }
        return {};
    }

    // Text read as stored goes straight into the builder's row; the rest is
    // kept to be read as a number, index or boolean.
    TableResult<void> text(std::string_view s) override
    {
        if (!m_in_value)
            return {};
        if (m_type == CellType::AsStored)
            return m_builder.append_text(s, kMaxCellBytes);
        return append_text(m_value, s);
    }

private:
    TableResult<void> start_cell(const XmlAttributes& a)
    {
        m_in_cell = true;
        m_has_value = false;
        m_value.clear();
        // Together with clearing m_value this empties both places where text collects, so nothing
        // from an earlier cell ends up in this one.
        m_builder.drop_text();
        // One pass for "r" and "t": a cell tag holds few attributes, and
        // names never repeat within a tag.
        std::string_view type = "n";
        // A pointer tells a missing reference from an empty one: without "r" the cell takes the
        // next column, while an empty "r" is an error.
        const std::string_view* reference = nullptr;
        for (const auto& item : a) {
            // Both names wanted are a single character, so the length test rules out longer ones
            // before the character is compared.
            if (item.name.size() != 1)
                continue;
            if (item.name[0] == 't')
                type = item.value;
            else if (item.name[0] == 'r')
                reference = &item.value;
        }
        // A cell without "t" keeps the preset "n" and is read as a number.
        m_type = type == "s" ? CellType::Shared : type == "b" ? CellType::Boolean
                 : type == "n"  ? CellType::Number : CellType::AsStored;
        m_column = m_next_column;
        if (reference) {
            auto col = column_of_reference(*reference);
            if (!col)
                return table_error(ImportFileErrorKind::Spreadsheet, "bad cell reference");
            m_column = *col;
        }
        // Counting goes on from a given reference: after a cell "C5" in column 2, one without a
        // reference lands in column 3.
        m_next_column = m_column + 1;
        return {};
    }

    // The cell's value to the builder.
    TableResult<void> add_cell()
    {
        // "str" (a formula's text), "inlineStr", "e" (an error code), "d"
        // (an ISO date text) and any other type: the text as stored.
        if (m_type == CellType::AsStored)
            return m_builder.text_cell(m_column);
        if (m_type == CellType::Shared) {
            std::uint64_t index = 0;
            const auto* b = m_value.data();
            const auto* e = b + m_value.size();
            auto [p, ec] = std::from_chars(b, e, index);
            // The whole value must be one unsigned number that fits. An empty value, a sign, a
            // space or trailing characters give an error here instead of a wrong string.
            if (ec != std::errc{} || p != e)
                return table_error(ImportFileErrorKind::Spreadsheet, "shared string out of range");
            return m_builder.shared_cell(m_column, index);
        }
        // Both spellings of a boolean become the same word. Another value falls through to the end
        // and is stored unchanged, as does a number that stored_number_text cannot read.
        if (m_type == CellType::Boolean) {
            if (m_value == "1" || m_value == "true")
                return m_builder.cell(m_column, "true");
            if (m_value == "0" || m_value == "false")
                return m_builder.cell(m_column, "false");
        } else if (m_type == CellType::Number) {
            if (auto n = stored_number_text(m_value))
                return m_builder.cell(m_column, std::move(*n));
        }
        // What the rules above leave: as stored.
        auto r = m_builder.cell(m_column, m_value);
        m_value.clear();
        return r;
    }

    SheetBuilder& m_builder;
    bool m_in_data = false;
    bool m_in_cell = false;
    bool m_in_value = false;
    bool m_in_inline = false;
    bool m_has_value = false;
    // Raised only inside an inline string. The end handler does not go below zero, since it also
    // sees the closing tags of runs that were not counted.
    int m_in_phonetic = 0;
    // The cell's "t": a shared string, a boolean, a number, or text read as
    // stored ("str", "inlineStr", "e", "d" and any other).
    enum class CellType { Shared, Boolean, Number, AsStored } m_type = CellType::Number;
    std::string m_value;
    std::uint64_t m_column = 0;
    std::uint64_t m_next_column = 0;
};

}  // namespace

TableResult<ImportTable> parse_xlsx_table(std::string_view bytes, const ReadLimits& limits)
{
    auto package = ZipPackage::open(bytes, limits);
    if (!package)
        return std::unexpected(package.error());
    auto workbook = workbook_part(*package, "xl/workbook.xml", limits);
    if (!workbook)
        return std::unexpected(workbook.error());
    if (workbook->empty())
        return table_error(ImportFileErrorKind::Spreadsheet, "workbook outside the package");
    WorkbookHandler book;
    if (auto r = parse_xml_part(*package, *workbook, book, limits); !r)
        return std::unexpected(r.error());
    if (book.sheets == 0)
        return table_error(ImportFileErrorKind::MissingData, "no sheet");
    // Reached only if a sheet exists, so this error means that the first one has no usable id, not
    // that the workbook is empty.
    if (!book.first_sheet_rel)
        return table_error(ImportFileErrorKind::Spreadsheet, "sheet without relationship");
    auto rels = read_relationships(*package, *workbook, limits);
    if (!rels)
        return std::unexpected(rels.error());
    const auto* sheet = find_relationship_id(*rels, *book.first_sheet_rel);
    if (!sheet || sheet->target.empty() || sheet->target == *workbook)
        return table_error(ImportFileErrorKind::Spreadsheet, "first sheet not found");

    SheetBuilder builder(limits);
    // Shared strings are optional: a workbook may keep its texts inline or hold only numbers.
    // Without the relationship the sheet is read with no strings loaded.
    if (const auto* strings = find_relationship(*rels, "sharedStrings")) {
        if (strings->target.empty())
            return table_error(ImportFileErrorKind::Spreadsheet, "shared strings outside the package");
        SharedStringsHandler handler(builder);
        if (auto r = parse_xml_part(*package, strings->target, handler, limits); !r)
            return std::unexpected(r.error());
    }

    SheetHandler handler(builder);
    if (auto r = parse_xml_part(*package, sheet->target, handler, limits); !r)
        return std::unexpected(r.error());
    // Reached only after the sheet part has been parsed without an error; a failure in an earlier
    // step returns its error and no partial table.
    return builder.finish();
}

}  // namespace pelvo
