#include "storage/table_watch.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <map>

#include "storage/sqlite.h"

namespace pelvo {

namespace {

constexpr const char* kEvents[] = {"insert", "update", "delete"};
// The row of the counting's epoch; no table has an empty name.
constexpr const char* kEpochRow = "";

bool plain_name(std::string_view name)
{
    return !name.empty() &&
           std::all_of(name.begin(), name.end(), [](char c) { return (c >= 'a' && c <= 'z') || c == '_'; });
}

// Unique within the process, so a connection opened where a closed one was
// never reads as the same counting.
std::int64_t next_epoch()
{
    static std::atomic<std::int64_t> last{0};
    return ++last;
}

// What the connection's temporary schema holds of the counting.
struct Counting {
    bool exists = false;  // the versions table
    std::map<std::string, int, std::less<>> triggers;  // per table
    std::map<std::string, std::int64_t, std::less<>> versions;  // per table, and the epoch row
};

Result<Counting> read_counting(sqlite3* db)
{
    Counting c;
    auto schema = db::Statement::prepare(db, "SELECT type, tbl_name FROM temp.sqlite_master "
                                             "WHERE name GLOB 'pelvo_watch_*' OR name='pelvo_table_versions'");
    if (!schema)
        return fail(schema.error());
    for (;;) {
        auto next = schema->step();
        if (!next)
            return fail(next.error());
        if (!*next)
            break;
        if (schema->text(0) == "table")
            c.exists = true;
        else
            ++c.triggers[std::string(schema->text(1))];
    }
    if (!c.exists)
        return c;
    auto versions = db::Statement::prepare(db, "SELECT name, version FROM temp.pelvo_table_versions");
    if (!versions)
        return fail(versions.error());
    for (;;) {
        auto next = versions->step();
        if (!next)
            return fail(next.error());
        if (!*next)
            break;
        c.versions[std::string(versions->text(0))] = versions->int64(1);
    }
    return c;
}

std::string triggers_sql(const std::string& t)
{
    std::string sql;
    for (const char* event : kEvents)
        sql += std::string("CREATE TEMP TRIGGER IF NOT EXISTS pelvo_watch_") + t + "_" + event + " AFTER " + event +
               " ON main." + t + " BEGIN UPDATE pelvo_table_versions SET version=version+1 WHERE name='" + t +
               "'; END;";
    return sql;
}

}  // namespace

TableWatch::TableWatch(std::vector<std::string> tables) : m_tables(std::move(tables))
{
    // The names go into trigger text: only the program's own plain names.
    for (const auto& t : m_tables)
        if (!plain_name(t))
            std::abort();
}

std::size_t TableWatch::index_of(std::string_view table) const
{
    const auto at = std::find(m_tables.begin(), m_tables.end(), table);
    return static_cast<std::size_t>(at - m_tables.begin());
}

Result<TableStamp> TableWatch::read(sqlite3* db)
{
    TableStamp stamp;
    stamp.db = db;
    std::int64_t total_changes = 0;
    {
        auto counters =
            db::Statement::prepare(db, "SELECT (SELECT data_version FROM pragma_data_version), total_changes()");
        if (!counters)
            return fail(counters.error());
        auto row = counters->step();
        if (!row)
            return fail(row.error());
        stamp.data_version = counters->int64(0);
        total_changes = counters->int64(1);
    }
    if (db == m_failed_on) {
        stamp.total_changes = total_changes;
        return stamp;
    }

    auto counting = read_counting(db);
    if (!counting)
        return fail(counting.error());
    // What this watch's tables lack: a new connection gets a counting of its
    // own; a table never counted is added; a table whose triggers went (with
    // their table) missed writes, so everything read before is suspect.
    std::string sql;
    bool restart = !counting->exists || !counting->versions.contains(kEpochRow);
    if (!counting->exists)
        sql += "CREATE TEMP TABLE pelvo_table_versions(name TEXT PRIMARY KEY, version INTEGER NOT NULL) WITHOUT ROWID;";
    for (const auto& t : m_tables) {
        const auto found = counting->triggers.find(t);
        if (found != counting->triggers.end() && found->second == static_cast<int>(std::size(kEvents)))
            continue;
        if (counting->versions.contains(t))
            restart = true;
        sql += "INSERT OR IGNORE INTO temp.pelvo_table_versions VALUES('" + t + "',0);" + triggers_sql(t);
    }
    if (restart)
        sql += "INSERT OR REPLACE INTO temp.pelvo_table_versions VALUES('', " + std::to_string(next_epoch()) + ");";
    if (!sql.empty()) {
        if (!db::exec(db, sql)) {
            m_failed_on = db;
            stamp.total_changes = total_changes;
            return stamp;
        }
        counting = read_counting(db);
        if (!counting)
            return fail(counting.error());
    }
    const auto epoch = counting->versions.find(kEpochRow);
    stamp.epoch = epoch == counting->versions.end() ? 0 : static_cast<std::uint64_t>(epoch->second);
    stamp.versions.assign(m_tables.size(), 0);
    for (std::size_t i = 0; i < m_tables.size(); ++i)
        if (const auto v = counting->versions.find(m_tables[i]); v != counting->versions.end())
            stamp.versions[i] = v->second;
    return stamp;
}

bool tables_moved(const TableStamp& before, const TableStamp& now, const std::vector<std::size_t>& tables)
{
    if (before.db != now.db || before.epoch != now.epoch || before.data_version != now.data_version ||
        before.total_changes != now.total_changes || before.versions.size() != now.versions.size())
        return true;
    return std::any_of(tables.begin(), tables.end(), [&](std::size_t i) {
        return i >= now.versions.size() || before.versions[i] != now.versions[i];
    });
}

bool any_table_moved(const TableStamp& before, const TableStamp& now) { return before != now; }

}  // namespace pelvo
