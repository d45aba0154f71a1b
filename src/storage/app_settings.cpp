/*
 * Reads and writes text settings by key. Both writers run the same upsert, so a key holds one
 * value, and both single-key readers go through try_read_setting and differ only in whether a
 * failed read is reported.
 */
#include "storage/app_settings.h"

#include "storage/sqlite.h"

namespace pelvo {

namespace {

// CURRENT_TIMESTAMP is UTC. It is set again on conflict, or a replaced value would keep its first
// timestamp.
constexpr std::string_view kUpsert =
    "INSERT INTO app_settings(key,value,updated_at) VALUES(?1,?2,CURRENT_TIMESTAMP) "
    "ON CONFLICT(key) DO UPDATE SET value=excluded.value,updated_at=CURRENT_TIMESTAMP";

}  // namespace

Result<std::optional<std::string>> try_read_setting(sqlite3* db, std::string_view key)
{
    auto st = db::Statement::prepare(db, "SELECT value FROM app_settings WHERE key=?1");
    if (!st)
        return fail(st.error());
    st->bind(1, key);
    auto row = st->step();
    if (!row)
        return fail(row.error());
    // SQLite types belong to values, not columns, so a number or blob can turn up here; it counts
    // as a missing setting.
    if (!*row || st->column_type(0) != SQLITE_TEXT)
        return std::optional<std::string>();
    return std::optional<std::string>(st->text(0));
}

std::optional<std::string> read_setting(sqlite3* db, std::string_view key)
{
    auto read = try_read_setting(db, key);
    return read ? std::move(*read) : std::nullopt;
}

Result<std::map<std::string, std::string, std::less<>>> read_settings(sqlite3* db)
{
    std::map<std::string, std::string, std::less<>> out;
    auto st = db::Statement::prepare(db, "SELECT key,value FROM app_settings");
    if (!st)
        return fail(st.error());
    for (;;) {
        auto row = st->step();
        if (!row)
            return fail(row.error());
        if (!*row)
            return out;
        if (st->column_type(0) == SQLITE_TEXT && st->column_type(1) == SQLITE_TEXT)
            out.emplace(st->text(0), st->text(1));
    }
}

Status write_setting(sqlite3* db, std::string_view key, std::string_view value)
{
    return db::execute(db, kUpsert, key, value);
}

Status write_settings(sqlite3* db, std::span<const std::pair<std::string_view, std::string>> settings)
{
    auto tx = db::Transaction::begin(db);
    if (!tx)
        return fail(tx.error());
    auto st = db::Statement::prepare(db, kUpsert);
    if (!st)
        return fail(st.error());
    for (const auto& [key, value] : settings) {
        // SQLite refuses to bind to a statement that has been stepped and not reset, so the reset
        // must come before the next pair.
        if (auto r = st->reset(); !r)
            return r;
        st->bind_all(key, value);
        if (auto r = st->run(); !r)
            return r;
    }
    // An early return above leaves without reaching this commit.
    return tx->commit();
}

}  // namespace pelvo
