// libFuzzer target: the csv reader on arbitrary bytes, beside a plain
// byte-at-a-time reading of the same rules; any difference in the table or
// the error aborts. Built with -DPELVO_FUZZ=ON under clang; seeded from
// tests/table_import/fixtures.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "table_import/table_file.h"
#include "table_import/table_text.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// `kind` has meaning only while `ok` is false; headers and rows are compared only when both
// readers succeed.
struct Reference {
    bool ok = false;
    pelvo::ImportFileErrorKind kind{};
    std::vector<std::string> headers;
    Rows rows;
};

// The order of the checks decides which error is reported when several apply, so it must agree
// with the order in parse_table_bytes.
Reference read_plainly(std::string_view in, char delim, const pelvo::ReadLimits& limits)
{
    Reference out;
    std::size_t pos = in.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    const auto stop_byte = [&](char c) { return c == delim || c == '\r' || c == '\n'; };
    // One record: its fields and whether its bytes are UTF-8; false at the end.
    const auto record = [&](std::vector<std::string>& fields, bool& valid) {
        fields.clear();
        // Skips empty lines, so they never form a record.
        while (pos < in.size() && (in[pos] == '\r' || in[pos] == '\n'))
            ++pos;
        if (pos >= in.size())
            return false;
        const std::size_t start = pos;
        for (;;) {
            // The field is added before its bytes are read, so "a," gives two fields, the second
            // one empty.
            std::string& f = fields.emplace_back();
            // A quote is special only at the start of a field. Inside, a doubled quote stands for
            // one, and delimiters and line breaks are plain data. An unclosed quote runs to the
            // end of the input.
            if (pos < in.size() && in[pos] == '"') {
                ++pos;
                while (pos < in.size()) {
                    if (in[pos] != '"') {
                        f.push_back(in[pos++]);
                    } else if (pos + 1 < in.size() && in[pos + 1] == '"') {
                        f.push_back('"');
                        pos += 2;
                    } else {
                        ++pos;
                        break;
                    }
                }
            }
            // Also takes what follows a closing quote, so "a"b reads as ab.
            while (pos < in.size() && !stop_byte(in[pos]))
                f.push_back(in[pos++]);
            if (pos < in.size() && in[pos] == delim) {
                ++pos;
                continue;
            }
            break;
        }
        // Checks the raw bytes of the record, quotes included and line end excluded.
        valid = pelvo::is_valid_utf8(in.substr(start, pos - start));
        if (pos < in.size() && in[pos] == '\r')
            ++pos;
        if (pos < in.size() && in[pos] == '\n')
            ++pos;
        return true;
    };
    const auto fail = [&](pelvo::ImportFileErrorKind kind) {
        out.kind = kind;
        return out;
    };
    std::vector<std::string> fields;
    bool valid = true;
    if (!record(fields, valid))
        return fail(pelvo::ImportFileErrorKind::MissingData);
    if (!valid)
        return fail(pelvo::ImportFileErrorKind::Csv);
    if (fields.size() > limits.max_columns)
        return fail(pelvo::ImportFileErrorKind::TooManyColumns);
    out.headers = *pelvo::unique_headers(fields);
    while (record(fields, valid)) {
        // Tested before the UTF-8 result: with 50 rows stored, a 51st record gives TooManyRows
        // even if its bytes are invalid.
        if (out.rows.size() >= limits.max_rows)
            return fail(pelvo::ImportFileErrorKind::TooManyRows);
        if (!valid)
            return fail(pelvo::ImportFileErrorKind::Csv);
        // Short rows are filled up with empty fields and long ones are cut to the header width.
        fields.resize(out.headers.size());
        out.rows.push_back(fields);
    }
    // A header without any data row counts as missing data.
    if (out.rows.empty())
        return fail(pelvo::ImportFileErrorKind::MissingData);
    out.ok = true;
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Smaller caps than the program's keep each run short; the code paths
    // are the same.
    pelvo::ReadLimits limits;
    limits.max_entry_bytes = 16u << 20;
    limits.max_total_bytes = 32u << 20;
    limits.max_rows = 50;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The same bytes go through both formats, so one input tests the comma and the tab as
    // delimiter.
    for (const auto [format, delim] : {std::pair{pelvo::TableFormat::Csv, ','}, std::pair{pelvo::TableFormat::Tsv, '\t'}}) {
        const auto got = pelvo::parse_table_bytes(bytes, format, limits);
        const Reference want = read_plainly(bytes, delim, limits);
        if (got.has_value() != want.ok)
            std::abort();
        // Only the error kind is compared.
        if (!got && got.error().kind != want.kind)
            std::abort();
        if (got && (got->headers != want.headers || !(got->rows == want.rows)))
            std::abort();
    }
    return 0;
}
