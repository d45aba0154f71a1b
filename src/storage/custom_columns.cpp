/*
 * Lists and adds the custom columns of the server table and decides whether a text fits a column's
 * value type. Values stay text throughout: a check parses them only to accept or refuse, and hands
 * back no converted form. `validate_custom_value` trims and measures the value, then leaves the
 * type's own rule to `accepts`, which uses `parse_decimal_number` for numbers.
 */
#include "storage/custom_columns.h"

#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "storage/row_reader.h"
#include "storage/sqlite.h"
#include "storage/text.h"
#include "storage/validation.h"

namespace pelvo {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Tests the shape only: ten characters, dashes at indexes 4 and 7, digits elsewhere, as in
// 2024-05-31. The length test comes first, so the fixed indexes stay in range.
bool is_date(std::string_view v)
{
    if (v.size() != 10 || v[4] != '-' || v[7] != '-')
        return false;
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (!is_digit(v[i]))
            return false;
    return true;
}

}  // namespace

// Works in two passes: a scan of the grammar, then `std::from_chars` for the value. The scan keeps
// out words such as "inf" and "nan", which `from_chars` would take. "5.", ".5" and "+1e3" pass;
// ".", "1e" and "1 " do not.
std::optional<double> parse_decimal_number(std::string_view v)
{
    std::size_t i = 0;
    if (i < v.size() && (v[i] == '+' || v[i] == '-'))
        ++i;
    std::size_t int_start = i;
    while (i < v.size() && is_digit(v[i]))
        ++i;
    std::size_t int_digits = i - int_start;
    std::size_t frac_digits = 0;
    if (i < v.size() && v[i] == '.') {
        ++i;
        std::size_t f = i;
        while (i < v.size() && is_digit(v[i]))
            ++i;
        frac_digits = i - f;
    }
    // Digits on either side of the point are enough, but one is required. This also turns away
    // empty text, so `body.front()` below always has a character.
    if (int_digits + frac_digits == 0)
        return std::nullopt;
    if (i < v.size() && (v[i] == 'e' || v[i] == 'E')) {
        ++i;
        if (i < v.size() && (v[i] == '+' || v[i] == '-'))
            ++i;
        std::size_t e = i;
        while (i < v.size() && is_digit(v[i]))
            ++i;
        if (i == e)
            return std::nullopt;
    }
    if (i != v.size())
        return std::nullopt;

    // `from_chars` does not accept a leading plus, so it is dropped here and again for the
    // exponent below. A minus stays, and the signed zero further down relies on it.
    std::string_view body = v;
    if (body.front() == '+')
        body.remove_prefix(1);
    double value = 0;
    auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
    // `from_chars` reports overflow and underflow with the same code and leaves `value` untouched,
    // so the text itself has to tell them apart.
    if (ec == std::errc::result_out_of_range) {
        // Too small to represent is a number that rounds to zero; too large is
        // refused. Decide by the decimal magnitude of the text.
        auto mantissa_end = body.find_first_of("eE");
        std::string_view mantissa = body.substr(0, mantissa_end);
        long long exponent = 0;
        if (mantissa_end != std::string_view::npos) {
            std::string_view e = body.substr(mantissa_end + 1);
            if (!e.empty() && e.front() == '+')
                e.remove_prefix(1);
            auto r = std::from_chars(e.data(), e.data() + e.size(), exponent);
            // An exponent too long even for `long long` is replaced by a billion of the same sign,
            // which outweighs the digit count while the sum below stays far from overflowing.
            if (r.ec == std::errc::result_out_of_range)
                exponent = e.starts_with('-') ? -1'000'000'000LL : 1'000'000'000LL;
        }
        auto point = mantissa.find('.');
        std::string_view whole = mantissa.substr(0, point);
        auto first = whole.find_first_not_of("+-0");
        // The power of ten just above the mantissa: digits before the point without leading zeros,
        // or minus the zeros that follow the point. 123 gives 3 and 0.001 gives -2.
        long long magnitude = 0;
        if (first != std::string_view::npos) {
            magnitude = static_cast<long long>(whole.size() - first);
        } else if (point != std::string_view::npos) {
            std::string_view frac = mantissa.substr(point + 1);
            auto nz = frac.find_first_not_of('0');
            magnitude = nz == std::string_view::npos ? -1'000'000'000LL : -static_cast<long long>(nz);
        }
        // 123e400 gives 3+400 = 403 and is refused; 0.001e-400 gives -2-400 = -402 and becomes
        // zero.
        if (magnitude + exponent > 0)
            return std::nullopt;
        return body.front() == '-' ? -0.0 : 0.0;
    }
    if (ec != std::errc() || end != body.data() + body.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

namespace {

// Type names are matched exactly, and an unknown type accepts nothing. URL schemes must be lower
// case, while "TRUE" and "False" both pass as booleans.
bool accepts(std::string_view type, std::string_view v)
{
    if (type == "text")
        return true;
    if (type == "url")
        return v.starts_with("https://") || v.starts_with("http://");
    if (type == "date")
        return is_date(v);
    if (type == "number")
        return parse_decimal_number(v).has_value();
    if (type == "boolean")
        return text::ascii_iequal(v, "true") || text::ascii_iequal(v, "false");
    return false;
}

}  // namespace

Result<std::vector<CustomColumn>> list_custom_columns(sqlite3* db)
{
    auto st = db::Statement::prepare(db,
                                     "SELECT id,name,value_type,default_value,0\n"
                                     "             FROM server_custom_columns WHERE hidden_at IS NULL ORDER BY position,id");
    if (!st)
        return fail(st.error());
    return db::collect<CustomColumn>(*st, [](const db::Statement& row) -> Result<CustomColumn> {
        CustomColumn c;
        if (auto r = db::read_row(row, c.id, c.name, c.value_type, c.default_value); !r)
            return fail(r.error());
        return c;
    });
}

Status validate_custom_value(std::string_view value_type, std::string_view value)
{
    auto v = text::trim(value);
    // An empty or blank value means no value and passes for every type, even an unknown one.
    if (v.empty())
        return {};
    // Measured in characters after trimming. Coming before the type check, it also bounds the
    // value quoted in that check's message.
    if (text::char_count(v) > kMaxCustomValueChars)
        return fail(AppError::refused("Custom values must be 2,048 characters or fewer"));
    if (!accepts(value_type, v))
        return fail(AppError::refused(fmt::format("{} is not a valid {} value", v, value_type)));
    return {};
}

Result<std::int64_t> save_custom_column(sqlite3* db, std::string_view name, std::string_view value_type)
{
    auto trimmed = checked_name(name, 64);
    if (!trimmed)
        return fail(AppError::invalid(trimmed.error()));
    // Hidden columns count towards the limit, although `list_custom_columns` leaves them out.
    auto count = db::query_int64(db, "SELECT COUNT(*) FROM server_custom_columns");
    if (!count)
        return fail(count.error());
    if (count->value_or(0) >= kMaxCustomColumns)
        return fail(AppError::refused(
            fmt::format("A server table can have at most {} custom columns", kMaxCustomColumns)));
    // The default value starts as empty text, and the first column gets position 0. Hidden columns
    // keep their positions, so a new one goes after them too.
    auto r = db::execute(db,
                         "INSERT INTO server_custom_columns(name,value_type,default_value,position)\n"
                         "                 VALUES(?1,?2,?3,(SELECT COALESCE(MAX(position),-1)+1 FROM server_custom_columns))",
                         *trimmed, value_type, std::string_view{});
    if (!r)
        return fail(db::conflict_if_unique(r.error()));
    return sqlite3_last_insert_rowid(db);
}

}  // namespace pelvo
