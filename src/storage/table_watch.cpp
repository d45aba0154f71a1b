#include "storage/table_watch.h"

#include <algorithm>
#include <cstdlib>

#include "storage/sqlite.h"

namespace pelvo {

namespace {

constexpr const char* kEvents[] = {"insert", "update", "delete"};

bool plain_name(std::string_view name)
{
    return !name.empty() &&
           std::all_of(name.begin(), name.end(), [](char c) { return (c >= 'a' && c <= 'z') || c == '_'; });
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

Status TableWatch::install(sqlite3* db)
{
    std::string sql = "CREATE TEMP TABLE IF NOT EXISTS pelvo_table_versions("
                      "name TEXT PRIMARY KEY, version INTEGER NOT NULL) WITHOUT ROWID;";
    for (const auto& t : m_tables) {
        sql += "INSERT OR IGNORE INTO temp.pelvo_table_versions VALUES('" + t + "',0);";
        for (const char* event : kEvents)
            sql += std::string("CREATE TEMP TRIGGER IF NOT EXISTS pelvo_watch_") + t + "_" + event + " AFTER " +
                   event + " ON main." + t + " BEGIN UPDATE pelvo_table_versions SET version=version+1 WHERE name='" +
                   t + "'; END;";
    }
    return db::exec(db, sql);
}

Result<TableStamp> TableWatch::read(sqlite3* db)
{
    TableStamp stamp;
    stamp.db = db;
    auto counters = db::Statement::prepare(
        db, "SELECT (SELECT data_version FROM pragma_data_version), total_changes(), "
            "(SELECT count(*) FROM temp.sqlite_master WHERE type='trigger' AND name GLOB 'pelvo_watch_*')");
    if (!counters)
        return fail(counters.error());
    auto row = counters->step();
    if (!row)
        return fail(row.error());
    stamp.data_version = counters->int64(0);
    const std::int64_t triggers = counters->int64(2);
    const auto expected = static_cast<std::int64_t>(m_tables.size() * std::size(kEvents));
    bool counting = triggers == expected;
    if (!counting && db != m_failed_on) {
        // A connection without the counting, or one whose triggers went with
        // their table: count afresh, and everything read before is suspect.
        ++m_epoch;
        counting = install(db).has_value();
        m_failed_on = counting ? nullptr : db;
    }
    stamp.epoch = m_epoch;
    if (!counting) {
        stamp.total_changes = counters->int64(1);
        return stamp;
    }
    auto versions = db::Statement::prepare(db, "SELECT name, version FROM temp.pelvo_table_versions");
    if (!versions)
        return fail(versions.error());
    stamp.versions.assign(m_tables.size(), 0);
    for (;;) {
        auto next = versions->step();
        if (!next)
            return fail(next.error());
        if (!*next)
            break;
        const std::size_t i = index_of(versions->text(0));
        if (i < m_tables.size())
            stamp.versions[i] = versions->int64(1);
    }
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

}  // namespace pelvo
