/*
 * Reads the first table of an OpenDocument spreadsheet out of the package's content.xml. The part
 * arrives in chunks that go through an XML stream, whose events drive a handler; the handler
 * tracks the table, cell, paragraph and note it is in and passes cells and rows to a SheetBuilder.
 * Shown text gathers in the builder as it arrives, while a value stored in the cell's attributes
 * is held until the cell ends and then takes its place. When the first table ends, the handler
 * stops the stream and ignores later events.
 */
#include "table_import/ods_reader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "table_import/sheet_builder.h"
#include "table_import/table_text.h"
#include "table_import/xml_stream.h"
#include "table_import/zip_package.h"

namespace pelvo {

namespace {

constexpr std::string_view kTableNs = "urn:oasis:names:tc:opendocument:xmlns:table:1.0|";
constexpr std::string_view kOfficeNs = "urn:oasis:names:tc:opendocument:xmlns:office:1.0|";
constexpr std::string_view kTextNs = "urn:oasis:names:tc:opendocument:xmlns:text:1.0|";
constexpr std::string_view kCalcExtNs = "urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0|";
// Caps the shown text of one cell. Text beyond it fails the read; it is not cut short. Values
// taken from attributes do not pass through this check.
constexpr std::size_t kMaxCellBytes = 1024 * 1024;

// The elements and attributes the content is read by, each named once per
// event.
enum class Name : std::uint8_t {
    Other,
    Table,
    TableRow,
    TableCell,
    CoveredTableCell,
    Annotation,
    P,
    H,
    S,
    Tab,
    LineBreak,
    Note,
    RubyText,
};

enum class Attribute : std::uint8_t {
    Other,
    RowsRepeated,
    ColumnsRepeated,
    ValueType,
    Value,
    DateValue,
    TimeValue,
    BooleanValue,
    StringValue,
    CalcValueType,
    Spaces,
};

// Full names ("uri|local") of one kind of thing, found by their length and
// then compared whole.
template <class Kind>
class NameTable {
public:
    struct Entry {
        std::string_view ns;
        std::string_view local;
        Kind kind;
    };
    explicit NameTable(std::initializer_list<Entry> entries)
    {
        for (const auto& e : entries) {
            // Each name has a heap string of its own because Known keeps a view of it. Strings
            // held directly in the vector would move as it grows, and views of short ones would
            // dangle.
            auto& full = *m_names.emplace_back(std::make_unique<std::string>(e.ns));
            full += e.local;
            // The length picks the bucket, modulo 128, so names of 5 and 133 bytes would share
            // one; the whole comparison in the lookup tells them apart.
            m_by_size[full.size() % kSizes].push_back({full, e.kind});
        }
    }
    Kind operator()(std::string_view name) const
    {
        for (const Known& k : m_by_size[name.size() % kSizes])
            if (name == k.full)
                return k.kind;
        return Kind::Other;
    }

private:
    static constexpr std::size_t kSizes = 128;
    struct Known {
        std::string_view full;  // into m_names
        Kind kind;
    };
    std::vector<std::unique_ptr<std::string>> m_names;
    std::array<std::vector<Known>, kSizes> m_by_size;
};

const NameTable<Name> name_of{
    {kTableNs, "table", Name::Table},
    {kTableNs, "table-row", Name::TableRow},
    {kTableNs, "table-cell", Name::TableCell},
    {kTableNs, "covered-table-cell", Name::CoveredTableCell},
    {kOfficeNs, "annotation", Name::Annotation},
    {kTextNs, "p", Name::P},
    {kTextNs, "h", Name::H},
    {kTextNs, "s", Name::S},
    {kTextNs, "tab", Name::Tab},
    {kTextNs, "line-break", Name::LineBreak},
    {kTextNs, "note", Name::Note},
    {kTextNs, "ruby-text", Name::RubyText},
};

const NameTable<Attribute> attribute_of{
    {kTableNs, "number-rows-repeated", Attribute::RowsRepeated},
    {kTableNs, "number-columns-repeated", Attribute::ColumnsRepeated},
    {kOfficeNs, "value-type", Attribute::ValueType},
    {kOfficeNs, "value", Attribute::Value},
    {kOfficeNs, "date-value", Attribute::DateValue},
    {kOfficeNs, "time-value", Attribute::TimeValue},
    {kOfficeNs, "boolean-value", Attribute::BooleanValue},
    {kOfficeNs, "string-value", Attribute::StringValue},
    {kCalcExtNs, "value-type", Attribute::CalcValueType},
    {kTextNs, "c", Attribute::Spaces},
};

// The value of the first attribute of this kind.
std::optional<std::string_view> find(const XmlAttributes& a, Attribute kind)
{
    for (const auto& [n, v] : a)
        if (attribute_of(n) == kind)
            return v;
    return std::nullopt;
}

// A repeat count: 1 when absent; saturates instead of overflowing.
std::uint64_t repeat_count(std::optional<std::string_view> v)
{
    if (!v)
        return 1;
    const std::string_view s = *v;
    std::uint64_t n = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    // This test has to come before the general one below, or a count too large for 64 bits would
    // turn into 1.
    if (ec == std::errc::result_out_of_range)
        return UINT32_MAX;
    // An empty text, a negative number, a word or a zero counts as 1. Digits followed by something
    // else keep their number: "12x" gives 12.
    if (ec != std::errc{} || n == 0)
        return 1;
    // The cap keeps later 64-bit column sums far from overflow: 5000000000 becomes 4294967295.
    return std::min<std::uint64_t>(n, UINT32_MAX);
}

class ContentHandler final : public XmlHandler {
public:
    explicit ContentHandler(SheetBuilder& builder) : m_builder(builder) {}
    // The stream that reads the content: stopped after the first table.
    void read_by(XmlStream& xml) { m_xml = &xml; }
    [[nodiscard]] bool seen_table() const { return m_seen_table; }

    TableResult<void> start(std::string_view name, const XmlAttributes& a) override
    {
        if (m_finished)
            return {};
        const Name kind = name_of(name);
        if (kind == Name::Table)
            return start_table();
        // Only depth 1 is the sheet itself. Table elements are handled above this test because
        // they are what changes the depth.
        if (m_table_depth != 1)
            return {};
        if (m_cell) {
            // The first paragraph of a cell, or one inside an open paragraph, needs no line break
            // before it and is counted here. A later one goes on to start_in_cell, which adds the
            // break.
            if ((kind == Name::P || kind == Name::H) && m_annotation == 0
                && (m_paragraph_depth > 0 || m_paragraphs == 0)) {
                if (m_paragraph_depth == 0)
                    ++m_paragraphs;
                ++m_paragraph_depth;
                return {};
            }
            return start_in_cell(kind, a);
        }
        if (kind == Name::TableRow)
            return start_row(a);
        // A covered cell, hidden by a merged neighbour, still takes up its columns, so the cells
        // after it keep their positions.
        if (kind == Name::TableCell || kind == Name::CoveredTableCell)
            start_cell(a);
        return {};
    }

    TableResult<void> end(std::string_view name) override
    {
        if (m_finished)
            return {};
        const Name kind = name_of(name);
        if (kind == Name::Table)
            return end_table();
        if (m_table_depth != 1)
            return {};
        if (m_cell) {
            if (kind == Name::TableCell || kind == Name::CoveredTableCell)
                return end_cell();
            if ((kind == Name::P || kind == Name::H) && m_annotation == 0 && m_skipped_inside.empty()) {
                if (m_paragraph_depth > 0)
                    --m_paragraph_depth;
                return {};
            }
            return end_in_cell(kind);
        }
        // The builder takes the repeat count with the row. A row that gave it no cells leaves
        // nothing behind, however often it repeats.
        if (kind == Name::TableRow)
            return m_builder.end_row(m_row_repeat);
        return {};
    }

    TableResult<void> text(std::string_view s) override
    {
        // Text outside a paragraph, such as the white space between elements, is not part of the
        // cell.
        if (m_cell && m_paragraph_depth > 0 && m_annotation == 0)
            return add(s);
        return {};
    }

private:
    TableResult<void> start_table()
    {
        if (m_table_depth == 0 && !m_seen_table) {
            m_seen_table = true;
            m_table_depth = 1;
        } else if (m_table_depth > 0) {
            ++m_table_depth;  // a table inside a cell: not part of the sheet
        }
        return {};
    }

    TableResult<void> end_table()
    {
        if (m_table_depth == 1) {
            m_table_depth = 0;
            m_finished = true;
            // The first table is all we read.
            m_xml->stop();
        } else if (m_table_depth > 1) {
            --m_table_depth;
        }
        return {};
    }

    TableResult<void> start_row(const XmlAttributes& a)
    {
        // The end event carries no attributes, so the count is kept from here until the row ends.
        m_row_repeat = repeat_count(find(a, Attribute::RowsRepeated));
        m_column = 0;
        return {};
    }

    // The shown text goes straight into the builder's row.
    TableResult<void> add(std::string_view s) { return m_builder.append_text(s, kMaxCellBytes); }

    // The cell's attributes, each named once in a single pass.
    void start_cell(const XmlAttributes& a)
    {
        m_cell = true;
        // Pending text sits at the end of the builder's row text, and anything left there would
        // run into this cell's text.
        m_builder.drop_text();
        m_paragraphs = 0;
        m_value.reset();
        // These are views of this event's attributes. What has to last until end_cell is copied
        // into m_value.
        std::optional<std::string_view> repeat, type, value, date, time, boolean, string, calc_type;
        for (const auto& [n, v] : a) {
            std::optional<std::string_view>* to = nullptr;
            switch (attribute_of(n)) {
            case Attribute::ColumnsRepeated: to = &repeat; break;
            case Attribute::ValueType: to = &type; break;
            case Attribute::Value: to = &value; break;
            case Attribute::DateValue: to = &date; break;
            case Attribute::TimeValue: to = &time; break;
            case Attribute::BooleanValue: to = &boolean; break;
            case Attribute::StringValue: to = &string; break;
            case Attribute::CalcValueType: to = &calc_type; break;
            default: break;
            }
            // The first attribute of a kind wins, as in find.
            if (to && !*to)
                *to = v;
        }
        m_cell_repeat = repeat_count(repeat);
        const std::string_view t = type.value_or("");
        const auto stored = [](std::optional<std::string_view> v) {
            return v ? std::optional<std::string>(*v) : std::nullopt;
        };
        if (t == "float" || t == "percentage" || t == "currency") {
            // Without a value attribute m_value stays empty, and end_cell falls back to the shown
            // text. A value that stored_number_text gives no result for is kept as written.
            if (value)
                m_value = stored_number_text(*value).value_or(std::string(*value));
        } else if (t == "date") {
            m_value = stored(date);
        } else if (t == "time") {
            m_value = stored(time);
        } else if (t == "boolean") {
            if (boolean) {
                const std::string_view v = *boolean;
                // "1" becomes "true" and "0" becomes "false"; a text that is none of the four
                // known forms is kept unchanged.
                m_value = (v == "true" || v == "1") ? "true" : (v == "false" || v == "0") ? "false" : std::string(v);
            }
        } else if (t == "string") {
            m_value = stored(string);
            // Marks the cell as present even when it has no paragraph, so end_cell records an
            // empty text where it would otherwise skip the cell.
            m_string_cell = true;
        }
        // An error result is stored as an empty string value; the code is
        // the cell's shown text.
        if (calc_type == "error") {
            m_value.reset();
            m_string_cell = true;
        }
    }

    TableResult<void> start_in_cell(Name kind, const XmlAttributes& a)
    {
        if (kind == Name::Annotation) {
            ++m_annotation;
            return {};
        }
        if (m_annotation > 0)
            return {};
        if (kind == Name::P || kind == Name::H) {
            // Only outermost paragraphs count, and each one after the first starts a new line:
            // "a", an empty paragraph and "b" give "a", a blank line, then "b". The depth is
            // tested first so that a nested paragraph leaves the count alone.
            if (m_paragraph_depth == 0 && m_paragraphs++ > 0)
                if (auto r = add("\n"); !r)
                    return r;
            ++m_paragraph_depth;
            return {};
        }
        if (m_paragraph_depth == 0)
            return {};
        if (kind == Name::S) {
            // An absent count means one space. The builder compares the count with the cap before
            // it writes, so a count of 4294967295 fails without the spaces being built.
            const std::uint64_t n = repeat_count(find(a, Attribute::Spaces));
            return m_builder.append_text(static_cast<std::size_t>(n), ' ', kMaxCellBytes);
        } else if (kind == Name::Tab) {
            return add("\t");
        } else if (kind == Name::LineBreak) {
            return add("\n");
        } else if (kind == Name::Note || kind == Name::RubyText) {
            // Notes share the counter with annotations, so one test skips the text of both. The
            // kind is remembered as well, so that its end tag lowers the counter again.
            ++m_annotation;  // footnotes and ruby annotations are not the cell's text
            m_skipped_inside.push_back(kind);
        }
        return {};
    }

    TableResult<void> end_in_cell(Name kind)
    {
        if (kind == Name::Annotation) {
            if (m_annotation > 0)
                --m_annotation;
            return {};
        }
        if (!m_skipped_inside.empty() && kind == m_skipped_inside.back()) {
            m_skipped_inside.pop_back();
            if (m_annotation > 0)
                --m_annotation;
            return {};
        }
        // Paragraphs inside an annotation or note were not counted when they opened, so their ends
        // must not close the paragraph around them.
        if (m_annotation > 0)
            return {};
        if ((kind == Name::P || kind == Name::H) && m_paragraph_depth > 0)
            --m_paragraph_depth;
        return {};
    }

    TableResult<void> end_cell()
    {
        m_cell = false;
        const std::uint64_t column = m_column;
        // The column advances whether or not the cell holds anything, so gaps keep their width: a
        // cell at column 2 repeated 3 times covers 2 to 4, and the next starts at 5.
        m_column += m_cell_repeat;
        const bool string_cell = m_string_cell;
        m_string_cell = false;
        // The stored value wins over the paragraphs: a boolean stored as true is kept as "true"
        // even where the sheet shows another word for it.
        if (m_value) {
            m_builder.drop_text();
            auto r = m_builder.cell(column, *m_value, m_cell_repeat);
            m_value.reset();
            return r;
        }
        // A string cell's text is its paragraphs unless it stores the text in
        // an attribute; a cell without a value type has a value only when it
        // shows text.
        if (string_cell || m_paragraphs > 0)
            return m_builder.text_cell(column, m_cell_repeat);
        // A cell without a value or shown text is not passed on, so a long run of them neither
        // widens the used area nor counts against the column limit.
        m_builder.drop_text();
        return {};
    }

    SheetBuilder& m_builder;
    // Set through read_by before the first event, as end_table uses it without a null check.
    XmlStream* m_xml = nullptr;
    bool m_seen_table = false;
    bool m_finished = false;
    // 0 outside the table, 1 in the sheet's own rows and cells, more inside a table nested in a
    // cell.
    int m_table_depth = 0;
    std::uint64_t m_row_repeat = 1;
    // Zero-based column at which the row's next cell starts, repeats included.
    std::uint64_t m_column = 0;
    bool m_cell = false;
    bool m_string_cell = false;
    std::uint64_t m_cell_repeat = 1;
    std::optional<std::string> m_value;
    int m_paragraphs = 0;
    int m_paragraph_depth = 0;
    // Open annotations, notes and ruby texts together; shown text is dropped while this is above
    // 0.
    int m_annotation = 0;
    // The notes and ruby texts open inside the cell: each of these kinds is
    // one name, so its kind finds its end.
    std::vector<Name> m_skipped_inside;
};

}  // namespace

TableResult<ImportTable> parse_ods_table(std::string_view bytes, const ReadLimits& limits)
{
    auto package = ZipPackage::open(bytes, limits);
    if (!package)
        return std::unexpected(package.error());
    SheetBuilder builder(limits);
    ContentHandler handler(builder);
    XmlStream xml(handler, limits);
    handler.read_by(xml);
    auto r = package->stream("content.xml", [&](std::string_view chunk) -> TableResult<bool> {
        if (auto f = xml.feed(chunk); !f)
            return std::unexpected(f.error());
        // Becomes false once the handler has stopped the stream at the end of the first table,
        // which tells the package that no more of the part is wanted.
        return !xml.done();
    });
    if (!r)
        return std::unexpected(r.error());
    if (auto f = xml.finish(); !f)
        return std::unexpected(f.error());
    // Tells content without any table from a table without cells, which the builder's finish
    // reports under the same error kind but with another detail.
    if (!handler.seen_table())
        return table_error(ImportFileErrorKind::MissingData, "no table");
    return builder.finish();
}

}  // namespace pelvo
