#include "storage/table_watch.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <map>
#include <mutex>
#include <unordered_map>

#include "storage/sqlite.h"

namespace pelvo {

namespace {

constexpr const char* kEvents[] = {"insert", "update", "delete"};
// Called by the triggers with the table's slot.
constexpr const char* kCountFunction = "pelvo_table_written";

bool plain_name(std::string_view name)
{
    return !name.empty() &&
           std::all_of(name.begin(), name.end(), [](char c) { return (c >= 'a' && c <= 'z') || c == '_'; });
}

// Unique within the process, so a connection opened where a closed one was
// never reads as the same counting.
std::uint64_t next_epoch()
{
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

// The counting of one connection, in the program's memory: the triggers
// call a function instead of updating a table, so a written row costs no
// write of its own. The connection's commit and rollback hooks keep it
// with the transactions: a rollback puts back what the transaction counted.
// A rollback to a savepoint, or a failed statement's partial writes, stay
// counted: a table may then move without a change, never the other way.
struct Counting {
    sqlite3* db = nullptr;
    std::uint64_t epoch = 0;
    std::vector<std::string> tables;     // by slot
    std::vector<std::int64_t> versions;  // by slot
    // The versions when the open transaction first counted a write.
    std::vector<std::int64_t> at_begin;
    bool counted_in_transaction = false;
    // A reading saw counts the open transaction made.
    bool read_in_transaction = false;

    std::size_t slot_of(std::string_view table) const
    {
        return static_cast<std::size_t>(std::find(tables.begin(), tables.end(), table) - tables.begin());
    }
};

// The countings by connection; an entry goes when its connection closes.
std::mutex g_countings_mutex;
std::unordered_map<sqlite3*, Counting*> g_countings;

Counting* counting_of(sqlite3* db)
{
    std::lock_guard lock(g_countings_mutex);
    const auto found = g_countings.find(db);
    return found == g_countings.end() ? nullptr : found->second;
}

void count_write(sqlite3_context* ctx, int /*argc*/, sqlite3_value** argv)
{
    auto* c = static_cast<Counting*>(sqlite3_user_data(ctx));
    const std::int64_t slot = sqlite3_value_int64(argv[0]);
    if (slot < 0 || static_cast<std::size_t>(slot) >= c->versions.size())
        return;
    if (!c->counted_in_transaction) {
        c->at_begin = c->versions;
        c->counted_in_transaction = true;
    }
    ++c->versions[static_cast<std::size_t>(slot)];
}

int on_commit(void* p)
{
    auto* c = static_cast<Counting*>(p);
    c->counted_in_transaction = false;
    c->read_in_transaction = false;
    return 0;
}

void on_rollback(void* p)
{
    auto* c = static_cast<Counting*>(p);
    if (!c->counted_in_transaction)
        return;
    // Slots added meanwhile keep their counts: their triggers went with the
    // rollback, and the next reading starts the counting over for them.
    std::copy(c->at_begin.begin(), c->at_begin.end(), c->versions.begin());
    // A reading of the undone counts would match the next writes' counts:
    // start over instead, so what it saw is never taken as current.
    if (c->read_in_transaction)
        c->epoch = next_epoch();
    c->counted_in_transaction = false;
    c->read_in_transaction = false;
}

// The function's destructor: called when the connection closes.
void forget_counting(void* p)
{
    auto* c = static_cast<Counting*>(p);
    {
        std::lock_guard lock(g_countings_mutex);
        g_countings.erase(c->db);
    }
    delete c;
}

// Sets the counting up on a connection without one; null when the
// connection refuses the function.
Counting* start_counting(sqlite3* db)
{
    auto* c = new Counting;
    c->db = db;
    c->epoch = next_epoch();
    // Direct only: no trigger or view of a workspace file may call it; the
    // connection's own temporary triggers may.
    if (sqlite3_create_function_v2(db, kCountFunction, 1, SQLITE_UTF8 | SQLITE_DIRECTONLY, c, count_write, nullptr,
                                   nullptr, forget_counting) != SQLITE_OK)
        return nullptr;  // the destructor has run
    {
        std::lock_guard lock(g_countings_mutex);
        g_countings[db] = c;
    }
    sqlite3_commit_hook(db, on_commit, c);
    sqlite3_rollback_hook(db, on_rollback, c);
    return c;
}

// How many of the counting's triggers each table has.
Result<std::map<std::string, int, std::less<>>> read_triggers(sqlite3* db)
{
    std::map<std::string, int, std::less<>> triggers;
    auto schema = db::Statement::prepare(db, "SELECT tbl_name FROM temp.sqlite_master "
                                             "WHERE type='trigger' AND name GLOB 'pelvo_watch_*'");
    if (!schema)
        return fail(schema.error());
    for (;;) {
        auto next = schema->step();
        if (!next)
            return fail(next.error());
        if (!*next)
            break;
        ++triggers[std::string(schema->text(0))];
    }
    return triggers;
}

std::string triggers_sql(const std::string& t, std::size_t slot)
{
    std::string sql;
    for (const char* event : kEvents)
        sql += std::string("CREATE TEMP TRIGGER IF NOT EXISTS pelvo_watch_") + t + "_" + event + " AFTER " + event +
               " ON main." + t + " BEGIN SELECT " + kCountFunction + "(" + std::to_string(slot) + "); END;";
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
    const auto counting_failed = [&] {
        m_failed_on = db;
        stamp.total_changes = total_changes;
        return stamp;
    };
    if (db == m_failed_on) {
        stamp.total_changes = total_changes;
        return stamp;
    }

    auto triggers = read_triggers(db);
    if (!triggers)
        return fail(triggers.error());
    Counting* c = counting_of(db);
    if (!c) {
        c = start_counting(db);
        if (!c)
            return counting_failed();
    }
    // What this watch's tables lack: a table never counted is added; a
    // table whose triggers went (with their table, or with a rolled-back
    // transaction) missed writes, so everything read before is suspect.
    std::string sql;
    bool restart = false;
    for (const auto& t : m_tables) {
        std::size_t slot = c->slot_of(t);
        const auto found = triggers->find(t);
        if (found != triggers->end() && found->second == static_cast<int>(std::size(kEvents)))
            continue;
        if (slot < c->tables.size()) {
            restart = true;
        } else {
            c->tables.push_back(t);
            c->versions.push_back(0);
            if (c->counted_in_transaction)
                c->at_begin.push_back(0);
        }
        sql += triggers_sql(t, slot);
    }
    if (!sql.empty() && !db::exec(db, sql))
        return counting_failed();
    if (restart)
        c->epoch = next_epoch();
    c->read_in_transaction = c->read_in_transaction || c->counted_in_transaction;
    stamp.epoch = c->epoch;
    stamp.versions.reserve(m_tables.size());
    for (const auto& t : m_tables)
        stamp.versions.push_back(c->versions[c->slot_of(t)]);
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
