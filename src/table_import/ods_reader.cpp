#include "table_import/ods_reader.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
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
constexpr std::size_t kMaxCellBytes = 1024 * 1024;

bool is(std::string_view name, std::string_view ns, std::string_view local)
{
    // The local part first: it tells names apart sooner.
    return name.size() == ns.size() + local.size() && name.ends_with(local) && name.starts_with(ns);
}

std::string attr_name(std::string_view ns, std::string_view local)
{
    std::string s(ns);
    s += local;
    return s;
}

// The attribute names a cell is read by, made once rather than per cell.
const std::string kRowsRepeated = attr_name(kTableNs, "number-rows-repeated");
const std::string kColumnsRepeated = attr_name(kTableNs, "number-columns-repeated");
const std::string kValueType = attr_name(kOfficeNs, "value-type");
const std::string kValue = attr_name(kOfficeNs, "value");
const std::string kDateValue = attr_name(kOfficeNs, "date-value");
const std::string kTimeValue = attr_name(kOfficeNs, "time-value");
const std::string kBooleanValue = attr_name(kOfficeNs, "boolean-value");
const std::string kStringValue = attr_name(kOfficeNs, "string-value");
const std::string kCalcValueType = attr_name(kCalcExtNs, "value-type");
const std::string kSpaces = attr_name(kTextNs, "c");

// A repeat count: 1 when absent; saturates instead of overflowing.
std::uint64_t repeat_count(std::optional<std::string_view> v)
{
    if (!v)
        return 1;
    const std::string_view s = *v;
    std::uint64_t n = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    if (ec == std::errc::result_out_of_range)
        return UINT32_MAX;
    if (ec != std::errc{} || n == 0)
        return 1;
    return std::min<std::uint64_t>(n, UINT32_MAX);
}

class ContentHandler final : public XmlHandler {
public:
    explicit ContentHandler(SheetBuilder& builder, XmlStream*& stream) : m_builder(builder), m_stream(stream) {}
    [[nodiscard]] bool seen_table() const { return m_seen_table; }

    TableResult<void> start(std::string_view name, const XmlAttributes& a) override
    {
        if (m_finished)
            return {};
        if (is(name, kTableNs, "table")) {
            if (m_table_depth == 0 && !m_seen_table) {
                m_seen_table = true;
                m_table_depth = 1;
            } else if (m_table_depth > 0) {
                ++m_table_depth;  // a table inside a cell: not part of the sheet
            }
            return {};
        }
        if (m_table_depth != 1)
            return {};
        if (m_cell) {
            return start_in_cell(name, a);
        }
        if (is(name, kTableNs, "table-row")) {
            m_row_repeat = repeat_count(a.find(kRowsRepeated));
            m_column = 0;
            return {};
        }
        if (is(name, kTableNs, "table-cell") || is(name, kTableNs, "covered-table-cell")) {
            m_cell = true;
            m_cell_repeat = repeat_count(a.find(kColumnsRepeated));
            m_text.clear();
            m_paragraphs = 0;
            m_value.reset();
            const std::string_view t = a.find(kValueType).value_or("");
            auto stored = [&](const std::string& attribute) -> std::optional<std::string> {
                const auto v = a.find(attribute);
                return v ? std::optional<std::string>(*v) : std::nullopt;
            };
            if (t == "float" || t == "percentage" || t == "currency") {
                if (auto v = stored(kValue))
                    m_value = stored_number_text(*v).value_or(*v);
            } else if (t == "date") {
                m_value = stored(kDateValue);
            } else if (t == "time") {
                m_value = stored(kTimeValue);
            } else if (t == "boolean") {
                if (auto v = stored(kBooleanValue))
                    m_value = (*v == "true" || *v == "1") ? "true" : (*v == "false" || *v == "0") ? "false" : *v;
            } else if (t == "string") {
                m_value = stored(kStringValue);
                m_string_cell = true;
            }
            // An error result is stored as an empty string value; the code
            // is the cell's shown text.
            if (a.find(kCalcValueType) == "error") {
                m_value.reset();
                m_string_cell = true;
            }
            return {};
        }
        return {};
    }

    TableResult<void> end(std::string_view name) override
    {
        if (m_finished)
            return {};
        if (is(name, kTableNs, "table")) {
            if (m_table_depth == 1) {
                m_table_depth = 0;
                m_finished = true;
                // The first table is all we read.
                if (m_stream)
                    m_stream->stop();
            } else if (m_table_depth > 1) {
                --m_table_depth;
            }
            return {};
        }
        if (m_table_depth != 1)
            return {};
        if (m_cell) {
            if (is(name, kTableNs, "table-cell") || is(name, kTableNs, "covered-table-cell"))
                return end_cell();
            return end_in_cell(name);
        }
        if (is(name, kTableNs, "table-row"))
            return m_builder.end_row(m_row_repeat);
        return {};
    }

    TableResult<void> text(std::string_view s) override
    {
        if (m_cell && m_paragraph_depth > 0 && m_annotation == 0)
            return add(s);
        return {};
    }

private:
    TableResult<void> add(std::string_view s)
    {
        if (m_text.size() + s.size() > kMaxCellBytes)
            return table_error(ImportFileErrorKind::Spreadsheet, "cell text too long");
        m_text.append(s);
        return {};
    }

    TableResult<void> start_in_cell(std::string_view name, const XmlAttributes& a)
    {
        if (is(name, kOfficeNs, "annotation")) {
            ++m_annotation;
            return {};
        }
        if (m_annotation > 0)
            return {};
        if (is(name, kTextNs, "p") || is(name, kTextNs, "h")) {
            if (m_paragraph_depth == 0 && m_paragraphs++ > 0)
                if (auto r = add("\n"); !r)
                    return r;
            ++m_paragraph_depth;
            return {};
        }
        if (m_paragraph_depth == 0)
            return {};
        if (is(name, kTextNs, "s")) {
            const std::uint64_t n = repeat_count(a.find(kSpaces));
            if (m_text.size() + n > kMaxCellBytes)
                return table_error(ImportFileErrorKind::Spreadsheet, "cell text too long");
            m_text.append(static_cast<std::size_t>(n), ' ');
        } else if (is(name, kTextNs, "tab")) {
            return add("\t");
        } else if (is(name, kTextNs, "line-break")) {
            return add("\n");
        } else if (is(name, kTextNs, "note") || is(name, kTextNs, "ruby-text")) {
            ++m_annotation;  // footnotes and ruby annotations are not the cell's text
            m_skipped_inside.push_back(std::string(name));
        }
        return {};
    }

    TableResult<void> end_in_cell(std::string_view name)
    {
        if (is(name, kOfficeNs, "annotation")) {
            if (m_annotation > 0)
                --m_annotation;
            return {};
        }
        if (!m_skipped_inside.empty() && name == m_skipped_inside.back()) {
            m_skipped_inside.pop_back();
            if (m_annotation > 0)
                --m_annotation;
            return {};
        }
        if (m_annotation > 0)
            return {};
        if ((is(name, kTextNs, "p") || is(name, kTextNs, "h")) && m_paragraph_depth > 0)
            --m_paragraph_depth;
        return {};
    }

    TableResult<void> end_cell()
    {
        m_cell = false;
        const std::uint64_t column = m_column;
        m_column += m_cell_repeat;
        std::optional<std::string> value = std::move(m_value);
        m_value.reset();
        // A string cell's text is its paragraphs unless it stores the text in
        // an attribute; a cell without a value type has a value only when it
        // shows text.
        if (!value && (m_string_cell || m_paragraphs > 0))
            value = std::move(m_text);
        m_string_cell = false;
        if (!value)
            return {};
        return m_builder.cell(column, std::move(*value), m_cell_repeat);
    }

    SheetBuilder& m_builder;
    XmlStream*& m_stream;
    bool m_seen_table = false;
    bool m_finished = false;
    int m_table_depth = 0;
    std::uint64_t m_row_repeat = 1;
    std::uint64_t m_column = 0;
    bool m_cell = false;
    bool m_string_cell = false;
    std::uint64_t m_cell_repeat = 1;
    std::optional<std::string> m_value;
    std::string m_text;
    int m_paragraphs = 0;
    int m_paragraph_depth = 0;
    int m_annotation = 0;
    std::vector<std::string> m_skipped_inside;
};

}  // namespace

TableResult<ImportTable> parse_ods_table(std::string_view bytes, const ReadLimits& limits)
{
    auto package = ZipPackage::open(bytes, limits);
    if (!package)
        return std::unexpected(package.error());
    SheetBuilder builder(limits);
    XmlStream* stream = nullptr;
    ContentHandler handler(builder, stream);
    XmlStream xml(handler, limits);
    stream = &xml;
    auto r = package->stream("content.xml", [&](std::string_view chunk) -> TableResult<bool> {
        if (auto f = xml.feed(chunk); !f)
            return std::unexpected(f.error());
        return !xml.done();
    });
    if (!r)
        return std::unexpected(r.error());
    if (auto f = xml.finish(); !f)
        return std::unexpected(f.error());
    if (!handler.seen_table())
        return table_error(ImportFileErrorKind::MissingData, "no table");
    return builder.finish();
}

}  // namespace pelvo
