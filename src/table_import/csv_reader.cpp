#include "table_import/csv_reader.h"

#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "table_import/file_bytes.h"
#include "table_import/table_text.h"

namespace pelvo {

namespace {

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

    // Reads the next record into `fields`; false at the end of the input.
    // Blank lines hold no record and are passed over. `valid` tells whether
    // the record's bytes are UTF-8.
    bool next(std::vector<std::string>& fields, bool& valid)
    {
        fields.clear();
        while (m_pos < m_in.size() && (m_in[m_pos] == '\r' || m_in[m_pos] == '\n'))
            ++m_pos;
        if (m_pos >= m_in.size())
            return false;
        const std::size_t start = m_pos;
        for (;;) {
            if (m_pos < m_in.size() && m_in[m_pos] == '"') {
                std::string& field = fields.emplace_back();
                ++m_pos;
                for (;;) {
                    const char* base = m_in.data() + m_pos;
                    const void* q = std::memchr(base, '"', m_in.size() - m_pos);
                    if (!q) {  // unterminated: the field runs to the end
                        field.append(base, m_in.size() - m_pos);
                        m_pos = m_in.size();
                        break;
                    }
                    const std::size_t n = static_cast<const char*>(q) - base;
                    field.append(base, n);
                    m_pos += n + 1;
                    if (m_pos < m_in.size() && m_in[m_pos] == '"') {
                        field.push_back('"');
                        ++m_pos;
                        continue;
                    }
                    break;
                }
                // What follows a closing quote, up to the end of the field.
                const std::size_t end = field_end(m_pos);
                field.append(m_in.data() + m_pos, end - m_pos);
                m_pos = end;
            } else {
                // Unquoted: the field is made once, at its full size.
                const std::size_t end = field_end(m_pos);
                fields.emplace_back(m_in.data() + m_pos, end - m_pos);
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
    // The first delimiter, CR or LF from `pos`, sixteen (or eight) bytes at
    // a time.
    [[nodiscard]] std::size_t field_end(std::size_t pos) const
    {
#if defined(__SSE2__)
        const __m128i delim = _mm_set1_epi8(m_delim);
        const __m128i cr = _mm_set1_epi8('\r');
        const __m128i lf = _mm_set1_epi8('\n');
        while (m_in.size() - pos >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m_in.data() + pos));
            const __m128i m = _mm_or_si128(_mm_cmpeq_epi8(v, delim), _mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)));
            if (const int bits = _mm_movemask_epi8(m))
                return pos + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(bits)));
            pos += 16;
        }
#endif
        constexpr std::uint64_t ones = 0x0101010101010101ull;
        constexpr std::uint64_t highs = 0x8080808080808080ull;
        const std::uint64_t delims = ones * static_cast<unsigned char>(m_delim);
        auto has_zero = [](std::uint64_t v) { return (v - ones) & ~v & highs; };
        while (m_in.size() - pos >= 8) {
            std::uint64_t w;
            std::memcpy(&w, m_in.data() + pos, 8);
            if (has_zero(w ^ delims) | has_zero(w ^ (ones * '\r')) | has_zero(w ^ (ones * '\n')))
                break;
            pos += 8;
        }
        while (pos < m_in.size()) {
            const char c = m_in[pos];
            if (c == m_delim || c == '\r' || c == '\n')
                break;
            ++pos;
        }
        return pos;
    }

    std::string_view m_in;
    char m_delim;
    bool m_checked;
    std::size_t m_pos = 0;
};

}  // namespace

TableResult<ImportTable> parse_delimited_table(std::string_view bytes, char delimiter, const ReadLimits& limits)
{
    RecordReader reader(bytes, delimiter, is_valid_utf8(bytes));
    std::vector<std::string> fields;
    bool valid = true;
    if (!reader.next(fields, valid))
        return table_error(ImportFileErrorKind::MissingData, "empty file");
    if (!valid)
        return table_error(ImportFileErrorKind::Csv, "header is not UTF-8");
    if (fields.size() > limits.max_columns)
        return table_error(ImportFileErrorKind::TooManyColumns);
    ImportTable table;
    table.headers = unique_headers(fields);
    const std::size_t width = table.headers.size();
    while (reader.next(fields, valid)) {
        if (table.rows.size() >= limits.max_rows)
            return table_error(ImportFileErrorKind::TooManyRows);
        if (!valid)
            return table_error(ImportFileErrorKind::Csv, "record is not UTF-8");
        fields.resize(width);
        table.rows.push_back(std::move(fields));
        fields = {};
        fields.reserve(width);
    }
    if (table.rows.empty())
        return table_error(ImportFileErrorKind::MissingData, "no data row");
    return table;
}

TableResult<ImportTable> read_csv_table(const std::filesystem::path& path, char delimiter, const ReadLimits& limits)
{
    auto bytes = read_file_bytes(path, limits.max_file_bytes);
    if (!bytes)
        return table_error(bytes.error().kind == ImportFileErrorKind::TooLarge ? ImportFileErrorKind::TooLarge
                                                                                 : ImportFileErrorKind::Csv,
                           bytes.error().detail);
    return parse_delimited_table(*bytes, delimiter, limits);
}

}  // namespace pelvo
