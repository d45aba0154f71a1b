#pragma once

// Every stored row of a workspace file, value by value with its type, read
// through a read-only connection of its own (as any other reader of the
// file sees it): two dumps are equal only if every row is byte-identical.
// Header-only: the QML tests share it.

#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <vector>

namespace pelvo::test {

namespace stored_rows_detail {

inline std::vector<std::string> select(sqlite3* db, const std::string& sql)
{
    std::vector<std::string> rows;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        rows.push_back(std::string("error: ") + sqlite3_errmsg(db));
        return rows;
    }
    while (sqlite3_step(st) == SQLITE_ROW) {
        std::string row;
        for (int i = 0, n = sqlite3_column_count(st); i < n; ++i) {
            const int type = sqlite3_column_type(st, i);
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(st, i));
            const std::string value(bytes ? bytes : "", static_cast<std::size_t>(sqlite3_column_bytes(st, i)));
            if (i)
                row += '|';
            // The type and the exact bytes: a text and a number that print alike differ here.
            switch (type) {
            case SQLITE_NULL: row += "null"; break;
            case SQLITE_TEXT: row += "'" + value + "'"; break;
            case SQLITE_BLOB: {
                static constexpr char kHex[] = "0123456789abcdef";
                row += 'x';
                for (unsigned char c : value) {
                    row += kHex[c >> 4];
                    row += kHex[c & 15];
                }
                break;
            }
            default: row += std::to_string(type) + ":" + value; break;
            }
        }
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(st);
    return rows;
}

}  // namespace stored_rows_detail

// Every row of the named tables (all but the settings when none are named),
// one line per row under a "== <table>" line.
inline std::string stored_rows(const std::string& path, std::vector<std::string> tables = {})
{
    using stored_rows_detail::select;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return "cannot open " + path;
    }
    if (tables.empty()) {
        for (const std::string& row : select(db, "SELECT name FROM sqlite_master WHERE type='table' AND "
                                                 "name NOT IN ('app_settings','sqlite_sequence') ORDER BY name"))
            tables.push_back(row.substr(1, row.size() - 2));
    }
    std::string out;
    for (const std::string& name : tables) {
        out += "== " + name + "\n";
        for (const std::string& row : select(db, "SELECT * FROM \"" + name + "\" ORDER BY 1, 2"))
            out += row + "\n";
    }
    sqlite3_close(db);
    return out;
}

// The lines of one dump missing from the other, each way: empty when the
// dumps are equal.
inline std::string row_changes(const std::string& before, const std::string& after)
{
    if (before == after)
        return {};
    const auto lines = [](const std::string& text) {
        std::vector<std::string> out;
        std::size_t at = 0;
        for (std::size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
            out.push_back(text.substr(at, end - at));
        return out;
    };
    const auto missing = [](const std::vector<std::string>& from, const std::vector<std::string>& in) {
        std::string out;
        for (const std::string& line : from)
            if (std::find(in.begin(), in.end(), line) == in.end())
                out += "\n  " + line;
        return out;
    };
    const auto b = lines(before), a = lines(after);
    return "before:" + missing(b, a) + "\nafter:" + missing(a, b);
}

}  // namespace pelvo::test
