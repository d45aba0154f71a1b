#pragma once

// Typed reads of one column of the current row. A number of another storage
// type, a NULL where a value is required, or a number out of the target's
// range is a `Database` error. Text is read leniently: a BLOB that another
// tool left where text belongs reads as empty text (no text for an optional
// one), so one such value never keeps a list from loading; opening the
// workspace names it (stored_values.h).

#include <sqlite3.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <fmt/format.h>

#include "storage/sqlite.h"

namespace pelvo::db {

inline AppError column_error(int col, const char* what)
{
    return AppError::database(SQLITE_MISMATCH, fmt::format("column {} cannot be read as {}", col, what));
}

// The column's value, fetched once; none past the last column. Read through
// it directly: each connection serves one thread.
inline sqlite3_value* column_value(const Statement& st, int col)
{
    return col >= 0 && col < sqlite3_column_count(st.get()) ? sqlite3_column_value(st.get(), col) : nullptr;
}

inline Result<std::string> get_text(const Statement& st, int col)
{
    if (col < st.column_count() && st.column_type(col) == SQLITE_BLOB)
        return std::string();
    if (col >= st.column_count() || st.column_type(col) != SQLITE_TEXT)
        return fail(column_error(col, "text"));
    return st.text(col);
}

inline Result<std::optional<std::string>> get_optional_text(const Statement& st, int col)
{
    if (col < st.column_count() && (st.column_type(col) == SQLITE_NULL || st.column_type(col) == SQLITE_BLOB))
        return std::optional<std::string>{};
    auto t = get_text(st, col);
    if (!t)
        return fail(t.error());
    return std::optional<std::string>(std::move(*t));
}

inline Result<std::int64_t> get_int64(const Statement& st, int col)
{
    sqlite3_value* v = column_value(st, col);
    if (!v || sqlite3_value_type(v) != SQLITE_INTEGER)
        return fail(column_error(col, "an integer"));
    return sqlite3_value_int64(v);
}

inline Result<std::optional<std::int64_t>> get_optional_int64(const Statement& st, int col)
{
    if (col < st.column_count() && st.column_type(col) == SQLITE_NULL)
        return std::optional<std::int64_t>{};
    auto v = get_int64(st, col);
    if (!v)
        return fail(v.error());
    return std::optional<std::int64_t>(*v);
}

// Integers of a narrower type; values outside its range fail.
template <class T>
Result<T> get_int(const Statement& st, int col)
{
    auto v = get_int64(st, col);
    if (!v)
        return fail(v.error());
    if constexpr (std::numeric_limits<T>::is_signed) {
        if (*v < std::numeric_limits<T>::min() || *v > std::numeric_limits<T>::max())
            return fail(column_error(col, "an integer in range"));
    } else {
        if (*v < 0 || static_cast<std::uint64_t>(*v) > std::numeric_limits<T>::max())
            return fail(column_error(col, "an integer in range"));
    }
    return static_cast<T>(*v);
}

inline Result<bool> get_bool(const Statement& st, int col)
{
    auto v = get_int64(st, col);
    if (!v)
        return fail(v.error());
    return *v != 0;
}

// Column `col` into `out`, by the type of `out`.
// Text as a view into the current row, by the rules of `get_text`: valid
// until the statement steps on, for lists read in bulk without copies.
inline Status read_column(const Statement& st, int col, std::string_view& out)
{
    sqlite3_value* v = column_value(st, col);
    const int type = v ? sqlite3_value_type(v) : SQLITE_NULL;
    if (type == SQLITE_BLOB) {
        out = {};
        return {};
    }
    if (type != SQLITE_TEXT)
        return fail(column_error(col, "text"));
    out = {reinterpret_cast<const char*>(sqlite3_value_text(v)), static_cast<std::size_t>(sqlite3_value_bytes(v))};
    return {};
}
// None for NULL, or a BLOB as `get_optional_text` reads it.
inline Status read_column(const Statement& st, int col, std::optional<std::string_view>& out)
{
    sqlite3_value* v = column_value(st, col);
    const int type = v ? sqlite3_value_type(v) : SQLITE_NULL;
    if (v && (type == SQLITE_NULL || type == SQLITE_BLOB)) {
        out.reset();
        return {};
    }
    std::string_view text;
    if (auto s = read_column(st, col, text); !s)
        return s;
    out = text;
    return {};
}
inline Status read_column(const Statement& st, int col, std::string& out)
{
    auto v = get_text(st, col);
    if (!v)
        return fail(v.error());
    out = std::move(*v);
    return {};
}
inline Status read_column(const Statement& st, int col, std::optional<std::string>& out)
{
    auto v = get_optional_text(st, col);
    if (!v)
        return fail(v.error());
    out = std::move(*v);
    return {};
}
inline Status read_column(const Statement& st, int col, std::optional<std::int64_t>& out)
{
    auto v = get_optional_int64(st, col);
    if (!v)
        return fail(v.error());
    out = *v;
    return {};
}
inline Status read_column(const Statement& st, int col, bool& out)
{
    auto v = get_bool(st, col);
    if (!v)
        return fail(v.error());
    out = *v;
    return {};
}
template <class T>
    requires std::is_integral_v<T>
Status read_column(const Statement& st, int col, T& out)
{
    auto v = get_int<T>(st, col);
    if (!v)
        return fail(v.error());
    out = *v;
    return {};
}

// Reads the row's columns 0, 1, ... into the targets in order; the first
// column that cannot be read ends it.
template <class... T>
Status read_row(const Statement& st, T&... targets)
{
    Status result;
    int col = 0;
    // Stops at the first failure without copying the status on the way.
    (void)((result = read_column(st, col++, targets)).has_value() && ...);
    return result;
}

// What a row visitor tells `for_each_row`: go on to the next row or stop.
enum class Walk { next, stop };

// Steps `st` through its rows and calls `visit(st)` on each, with the
// statement on that row. `visit` returns void, Status, Walk or Result<Walk>.
// The walk ends at the last row, at `Walk::stop` (no error), or at the first
// error, which is returned as it is, whether a step or `visit` failed.
template <class Visit>
Status for_each_row(Statement& st, Visit&& visit)
{
    using R = std::invoke_result_t<Visit&, Statement&>;
    static_assert(std::is_void_v<R> || std::is_same_v<R, Status> || std::is_same_v<R, Walk>
                      || std::is_same_v<R, Result<Walk>>,
                  "a row visitor returns void, Status, Walk or Result<Walk>");
    for (;;) {
        auto row = st.step();
        if (!row)
            return fail(row.error());
        if (!*row)
            return {};
        if constexpr (std::is_void_v<R>) {
            visit(st);
        } else if constexpr (std::is_same_v<R, Status>) {
            if (auto r = visit(st); !r)
                return r;
        } else if constexpr (std::is_same_v<R, Walk>) {
            if (visit(st) == Walk::stop)
                return {};
        } else {
            auto r = visit(st);
            if (!r)
                return fail(r.error());
            if (*r == Walk::stop)
                return {};
        }
    }
}

// Runs the prepared statement and maps every row with `map`, which returns
// Result<Record>; stops at the first error.
template <class Record, class Map>
Result<std::vector<Record>> collect(Statement& st, Map&& map)
{
    std::vector<Record> out;
    auto walked = for_each_row(st, [&](Statement& row) -> Status {
        auto rec = map(row);
        if (!rec)
            return fail(rec.error());
        out.push_back(std::move(*rec));
        return {};
    });
    if (!walked)
        return fail(walked.error());
    return out;
}

}  // namespace pelvo::db
