#include "table_import/csv_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "table_import/file_bytes.h"
#include "table_import/table_text.h"

namespace pelvo {

namespace {

struct Field {
    std::size_t offset;
    std::size_t size;
    bool extra;  // in the rewritten texts rather than the input
};

class RecordReader {
public:
    // `checked`: the whole input is known to be UTF-8, so no record needs
    // its own check.
    RecordReader(std::string_view bytes, char delimiter, bool checked)
        : m_in(bytes), m_delim(delimiter), m_checked(checked)
    {
        if (m_in.starts_with("\xEF\xBB\xBF"))
            m_pos = 3;
    }

    // Reads the next record's fields: spans of the input, or, for a
    // field whose text differs from its bytes (doubled quotes, text after
    // the closing quote), of `extra`. False
    // at the end of the input. Blank lines hold no record and are passed
    // over. `valid` tells whether the record's bytes are UTF-8.
    // `add` takes each field as it is met.
    template <class Add>
    bool next(const Add& add, std::string& extra, bool& valid)
    {
        while (m_pos < m_in.size() && (m_in[m_pos] == '\r' || m_in[m_pos] == '\n'))
            ++m_pos;
        if (m_pos >= m_in.size())
            return false;
        const std::size_t start = m_pos;
        for (;;) {
            if (m_pos < m_in.size() && m_in[m_pos] == '"') {
                ++m_pos;
                const std::size_t body = m_pos;
                std::size_t held = std::string::npos;  // where in `extra`, once copied
                for (;;) {
                    const char* base = m_in.data() + m_pos;
                    const void* q = std::memchr(base, '"', m_in.size() - m_pos);
                    if (!q) {  // unterminated: the field runs to the end
                        if (held != std::string::npos)
                            extra.append(base, m_in.size() - m_pos);
                        m_pos = m_in.size();
                        break;
                    }
                    const std::size_t n = static_cast<std::size_t>(static_cast<const char*>(q) - base);
                    if (held != std::string::npos)
                        extra.append(base, n);
                    m_pos += n + 1;
                    if (m_pos < m_in.size() && m_in[m_pos] == '"') {
                        if (held == std::string::npos) {
                            held = extra.size();
                            extra.append(m_in.data() + body, m_pos - 1 - body);
                        }
                        extra.push_back('"');
                        ++m_pos;
                        continue;
                    }
                    break;
                }
                const std::size_t closed = m_pos;  // after the closing quote (or the end)
                // What follows a closing quote, up to the end of the field.
                const std::size_t end = field_end(m_pos);
                if (end != closed && held == std::string::npos) {
                    held = extra.size();
                    extra.append(m_in.data() + body, closed - 1 - body);
                }
                if (held != std::string::npos) {
                    extra.append(m_in.data() + closed, end - closed);
                    add(Field{held, extra.size() - held, true});
                } else {
                    // The quoted text as it stands: up to the closing quote,
                    // or to the end when none came.
                    const std::size_t stop = closed == m_in.size() && (closed == body || m_in[closed - 1] != '"')
                                                 ? closed
                                                 : closed - 1;
                    add(Field{body, stop - body, false});
                }
                m_pos = end;
            } else {
                const std::size_t end = field_end(m_pos);
                add(Field{m_pos, end - m_pos, false});
                m_pos = end;
            }
            if (m_pos < m_in.size() && m_in[m_pos] == m_delim) {
                ++m_pos;
                continue;
            }
            break;
        }
        const std::size_t stop = m_pos;
        if (m_pos < m_in.size() && m_in[m_pos] == '\r')
            ++m_pos;
        if (m_pos < m_in.size() && m_in[m_pos] == '\n')
            ++m_pos;
        valid = m_checked || is_valid_utf8(m_in.substr(start, stop - start));
        return true;
    }

private:
    // The first delimiter, CR or LF from `pos`.
    [[nodiscard]] std::size_t field_end(std::size_t pos) const
    {
        while (pos < m_in.size() && m_in[pos] != m_delim && m_in[pos] != '\r' && m_in[pos] != '\n')
            ++pos;
        return pos;
    }

    std::string_view m_in;
    char m_delim;
    bool m_checked;
    std::size_t m_pos = 0;
};

}  // namespace

TableResult<ImportTable> parse_delimited_table(std::string&& bytes, char delimiter, const ReadLimits& limits)
{
    // Cells are 32-bit spans of the bytes and their rewritten texts, which
    // are never longer than the bytes.
    if (bytes.size() > UINT32_MAX / 2)
        return table_error(ImportFileErrorKind::TooLarge);
    RecordReader reader(bytes, delimiter, is_valid_utf8(bytes));
    std::string extra;
    bool valid = true;
    const auto text_of = [&](const Field& f) {
        return std::string_view(f.extra ? extra : bytes).substr(f.offset, f.size);
    };
    std::vector<std::string> header;
    if (!reader.next([&](const Field& f) { header.emplace_back(text_of(f)); }, extra, valid))
        return table_error(ImportFileErrorKind::MissingData, "empty file");
    if (!valid)
        return table_error(ImportFileErrorKind::Csv, "header is not UTF-8");
    if (header.size() > limits.max_columns)
        return table_error(ImportFileErrorKind::TooManyColumns);
    ImportTable table;
    auto names = unique_headers(std::move(header), limits.progress);
    if (!names)
        return std::unexpected(names.error());
    table.headers = std::move(*names);
    const std::size_t width = table.headers.size();
    // The cells are spans of the input itself, which the table keeps; the
    // few rewritten texts follow it.
    ImportRows& rows = table.rows;
    std::vector<ImportCellSpan> cells;
    std::vector<std::size_t> rewritten;  // cells whose span is in `extra`
    cells.reserve(width * std::min<std::size_t>(limits.max_rows, bytes.size() / (2 * width) + 1));
    std::size_t count = 0;
    std::size_t row_start = 0;
    const auto add = [&](const Field& f) {
        if (cells.size() - row_start >= width)
            return;  // a ragged record is cut to the header's width
        if (f.extra)
            rewritten.push_back(cells.size());
        cells.push_back({static_cast<std::uint32_t>(f.offset), static_cast<std::uint32_t>(f.size)});
    };
    for (;;) {
        row_start = cells.size();
        if (!reader.next(add, extra, valid))
            break;
        if (count >= limits.max_rows)
            return table_error(ImportFileErrorKind::TooManyRows);
        if (!valid)
            return table_error(ImportFileErrorKind::Csv, "record is not UTF-8");
        ++count;
        cells.resize(row_start + width);  // a short one is padded
    }
    if (count == 0)
        return table_error(ImportFileErrorKind::MissingData, "no data row");
    const auto base = static_cast<std::uint32_t>(bytes.size());
    for (const std::size_t i : rewritten)
        cells[i].offset += base;
    bytes.append(extra);
    rows.text() = std::move(bytes);
    rows.adopt_cells(std::move(cells), width);
    return table;
}

TableResult<ImportTable> parse_delimited_table(std::string_view bytes, char delimiter, const ReadLimits& limits)
{
    return parse_delimited_table(std::string(bytes), delimiter, limits);
}

TableResult<ImportTable> read_csv_table(const std::filesystem::path& path, char delimiter, const ReadLimits& limits)
{
    auto bytes = read_file_bytes(path, limits.max_file_bytes);
    if (!bytes)
        return table_error(bytes.error().kind == ImportFileErrorKind::TooLarge ? ImportFileErrorKind::TooLarge
                                                                                 : ImportFileErrorKind::Csv,
                           bytes.error().detail);
    return parse_delimited_table(std::move(*bytes), delimiter, limits);
}

}  // namespace pelvo
