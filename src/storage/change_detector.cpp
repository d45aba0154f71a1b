#include "storage/change_detector.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <map>
#include <mutex>
#include <unordered_map>

#include "storage/sqlite.h"

namespace pelvo::db {

// The counting of one connection's writes per table, in the program's
// memory: the triggers call a function instead of updating a table, so a
// written row costs no write of its own. The commit and rollback hooks keep
// it with the transactions: a rollback puts back what the transaction
// counted. A rollback to a savepoint, or a failed statement's partial
// writes, stay counted: a table may then move without a change, never the
// other way. The authorizer names the tables each statement reads to the
// scopes open on the connection.
struct ReadCounting {
    sqlite3* db = nullptr;
    // Unique within the process, so a connection opened where a closed one
    // was never reads as the same counting; a new one when counting starts over.
    std::uint64_t epoch = 0;
    // Triggers could not be set up: stamps then follow every write.
    bool broken = false;
    std::vector<std::string> tables;     // by slot
    std::vector<std::int64_t> versions;  // by slot
    // The versions when the open transaction first counted a write.
    std::vector<std::int64_t> at_begin;
    bool counted_in_transaction = false;
    // A stamp took counts the open transaction made.
    bool read_in_transaction = false;
    // Names statements read that are no tables of the file: views (their
    // tables are named too) and table-valued functions.
    std::vector<std::string> ignored;
    std::vector<ReadScope*> scopes;  // open on the connection, innermost last

    [[nodiscard]] std::size_t slot_of(std::string_view table) const
    {
        return static_cast<std::size_t>(std::find(tables.begin(), tables.end(), table) - tables.begin());
    }
    void take_in_transaction() { read_in_transaction = read_in_transaction || counted_in_transaction; }
    // The scope's statements read `table`.
    static void note_read(ReadScope& scope, std::string_view table);
};

namespace {

constexpr const char* kEvents[] = {"insert", "update", "delete"};
// Called by the triggers with the table's slot.
constexpr const char* kCountFunction = "pelvo_table_written";
constexpr std::uint32_t kUncounted = std::numeric_limits<std::uint32_t>::max();

std::uint64_t next_epoch()
{
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

// The countings by connection; an entry goes when its connection closes.
std::mutex g_countings_mutex;
std::unordered_map<sqlite3*, ReadCounting*> g_countings;

ReadCounting* counting_of(sqlite3* db)
{
    std::lock_guard lock(g_countings_mutex);
    const auto found = g_countings.find(db);
    return found == g_countings.end() ? nullptr : found->second;
}

void count_write(sqlite3_context* ctx, int /*argc*/, sqlite3_value** argv)
{
    auto* c = static_cast<ReadCounting*>(sqlite3_user_data(ctx));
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
    auto* c = static_cast<ReadCounting*>(p);
    c->counted_in_transaction = false;
    c->read_in_transaction = false;
    return 0;
}

void on_rollback(void* p)
{
    auto* c = static_cast<ReadCounting*>(p);
    if (!c->counted_in_transaction)
        return;
    // Slots added meanwhile keep their counts: their triggers went with the
    // rollback, and the next reading starts the counting over for them.
    std::copy(c->at_begin.begin(), c->at_begin.end(), c->versions.begin());
    // A stamp of the undone counts would match the next writes' counts:
    // start over instead, so what it took is never taken as current.
    if (c->read_in_transaction)
        c->epoch = next_epoch();
    c->counted_in_transaction = false;
    c->read_in_transaction = false;
}

int authorize(void* p, int action, const char* table, const char* /*column*/, const char* /*schema*/,
              const char* /*trigger_or_view*/)
{
    auto* c = static_cast<ReadCounting*>(p);
    if (action != SQLITE_READ || !table || c->scopes.empty())
        return SQLITE_OK;
    const std::string_view name(table);
    // The schema tables: a page reads none of them.
    if (name.starts_with("sqlite_"))
        return SQLITE_OK;
    ReadCounting::note_read(*c->scopes.back(), name);
    return SQLITE_OK;
}

// The function's destructor: called when the connection closes.
void forget_counting(void* p)
{
    auto* c = static_cast<ReadCounting*>(p);
    {
        std::lock_guard lock(g_countings_mutex);
        g_countings.erase(c->db);
    }
    delete c;
}

// The connection's counting, set up on first use; null when the connection
// refuses the function.
ReadCounting* counting(sqlite3* db)
{
    if (ReadCounting* c = counting_of(db))
        return c;
    auto* c = new ReadCounting;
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
    sqlite3_set_authorizer(db, authorize, c);
    return c;
}

std::string triggers_sql(const std::string& t, std::size_t slot)
{
    std::string sql;
    for (const char* event : kEvents)
        sql += std::string("CREATE TEMP TRIGGER IF NOT EXISTS pelvo_watch_") + t + "_" + event + " AFTER " + event +
               " ON main." + t + " BEGIN SELECT " + kCountFunction + "(" + std::to_string(slot) + "); END;";
    return sql;
}

bool plain_name(std::string_view name)
{
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

struct Now {
    std::int64_t data_version = 0;
    std::int64_t total_changes = 0;
};

// Where the connection stands; triggers the counting lost (with their
// table, or with a rolled-back transaction) missed writes, so they are set
// up again and the counting starts over.
Result<Now> read_now(sqlite3* db, ReadCounting* c)
{
    auto st = Statement::prepare(db, "SELECT (SELECT data_version FROM pragma_data_version), total_changes(), "
                                     "(SELECT count(*) FROM temp.sqlite_master "
                                     "WHERE type='trigger' AND name GLOB 'pelvo_watch_*')");
    if (!st)
        return fail(st.error());
    auto row = st->step();
    if (!row)
        return fail(row.error());
    const Now now{st->int64(0), st->int64(1)};
    const auto triggers = st->int64(2);
    if (!c || c->broken || triggers == static_cast<std::int64_t>(c->tables.size() * std::size(kEvents)))
        return now;
    std::map<std::string, std::size_t, std::less<>> found;
    auto listed = Statement::prepare(db, "SELECT tbl_name FROM temp.sqlite_master "
                                         "WHERE type='trigger' AND name GLOB 'pelvo_watch_*'");
    if (!listed)
        return fail(listed.error());
    for (;;) {
        auto next = listed->step();
        if (!next)
            return fail(next.error());
        if (!*next)
            break;
        ++found[listed->text(0)];
    }
    std::string sql;
    for (std::size_t slot = 0; slot < c->tables.size(); ++slot)
        if (const auto f = found.find(c->tables[slot]); f == found.end() || f->second != std::size(kEvents))
            sql += triggers_sql(c->tables[slot], slot);
    if (auto made = exec(db, sql); !made) {
        // Another connection's lock: the next reading tries again.
        if (is_busy(made.error()))
            return fail(made.error());
        c->broken = true;
    }
    c->epoch = next_epoch();
    return now;
}

enum class TableKind { Counted, Ignored, Uncounted };

// What a name a statement read is: a table of the file gets its triggers
// (its slot comes last), a view or a table-valued function is left out, a
// table the triggers cannot watch is uncounted.
Result<TableKind> classify(sqlite3* db, ReadCounting& c, const std::string& name)
{
    auto kind = query_text(db,
                           "SELECT CASE WHEN type='view' THEN 'ignored' WHEN sql LIKE 'CREATE VIRTUAL%' THEN 'uncounted' "
                           "ELSE 'table' END FROM main.sqlite_master WHERE name=?1 AND type IN ('table','view') "
                           "UNION ALL SELECT 'uncounted' FROM temp.sqlite_master WHERE name=?1 AND type='table' "
                           "LIMIT 1",
                           name);
    if (!kind)
        return fail(kind.error());
    const std::string k = kind->value_or("ignored");
    if (k == "ignored") {
        c.ignored.push_back(name);
        return TableKind::Ignored;
    }
    if (k == "uncounted" || !plain_name(name))
        return TableKind::Uncounted;
    const std::size_t slot = c.tables.size();
    if (auto made = exec(db, triggers_sql(name, slot)); !made) {
        if (is_busy(made.error()))
            return fail(made.error());
        c.broken = true;
        c.epoch = next_epoch();
        return TableKind::Uncounted;
    }
    c.tables.push_back(name);
    c.versions.push_back(0);
    if (c.counted_in_transaction)
        c.at_begin.push_back(0);
    return TableKind::Counted;
}

// Adds the named tables to `stamp`; `version` gives a counted slot's
// version for the stamp.
template <class Version>
Status stamp_names(sqlite3* db, ReadCounting* c, std::vector<std::string> names, ReadStamp::Tables& out,
                   bool& uncounted, Version version)
{
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    // A read-only connection writes nothing of its own: other connections'
    // commits move its stamps, and its names stand for a read elsewhere.
    const bool read_only = sqlite3_db_readonly(db, "main") == 1;
    for (auto& name : names) {
        if (read_only) {
            out.push_back({std::move(name), kUncounted, 0});
            continue;
        }
        if (!c || c->broken) {
            uncounted = true;
            out.push_back({std::move(name), kUncounted, 0});
            continue;
        }
        if (std::find(c->ignored.begin(), c->ignored.end(), name) != c->ignored.end())
            continue;
        std::size_t slot = c->slot_of(name);
        if (slot == c->tables.size()) {
            auto kind = classify(db, *c, name);
            if (!kind)
                return fail(kind.error());
            if (*kind == TableKind::Ignored)
                continue;
            if (*kind == TableKind::Uncounted) {
                uncounted = true;
                out.push_back({std::move(name), kUncounted, 0});
                continue;
            }
        }
        out.push_back({std::move(name), static_cast<std::uint32_t>(slot), version(slot)});
    }
    return {};
}

}  // namespace

void ReadCounting::note_read(ReadScope& scope, std::string_view table)
{
    if (std::find(scope.m_names.begin(), scope.m_names.end(), table) == scope.m_names.end())
        scope.m_names.emplace_back(table);
}

std::vector<std::string> ReadStamp::tables() const
{
    std::vector<std::string> names;
    names.reserve(m_tables.size());
    for (const auto& t : m_tables)
        names.push_back(t.name);
    return names;
}

void ReadStamp::include(const ReadStamp& earlier)
{
    if (m_db != earlier.m_db || m_epoch != earlier.m_epoch || m_data_version != earlier.m_data_version)
        m_db = nullptr;  // never matches again
    if (earlier.m_total_changes && m_total_changes && *earlier.m_total_changes != *m_total_changes)
        m_db = nullptr;
    if (!m_total_changes)
        m_total_changes = earlier.m_total_changes;
    for (const Table& t : earlier.m_tables) {
        const auto at = std::lower_bound(m_tables.begin(), m_tables.end(), t.name,
                                         [](const Table& a, const std::string& n) { return a.name < n; });
        if (at == m_tables.end() || at->name != t.name)
            m_tables.insert(at, t);
        else if (at->version != t.version)
            at->version = -1;  // one of the two is older: never matches again
    }
}

Result<ChangeReading> ChangeReading::read(sqlite3* db)
{
    ReadCounting* c = counting_of(db);
    auto now = read_now(db, c);
    if (!now)
        return fail(now.error());
    ChangeReading reading;
    reading.m_db = db;
    reading.m_data_version = now->data_version;
    reading.m_total_changes = now->total_changes;
    if (c) {
        reading.m_epoch = c->epoch;
        reading.m_versions = c->versions;
    }
    return reading;
}

bool ChangeReading::moved(const ReadStamp& stamp) const
{
    if (stamp.m_db != m_db || stamp.m_epoch != m_epoch || stamp.m_data_version != m_data_version)
        return true;
    if (stamp.m_total_changes && *stamp.m_total_changes != m_total_changes)
        return true;
    return std::any_of(stamp.m_tables.begin(), stamp.m_tables.end(), [&](const ReadStamp::Table& t) {
        return t.slot != kUncounted && (t.slot >= m_versions.size() || m_versions[t.slot] != t.version);
    });
}

Result<bool> moved_since(sqlite3* db, const ReadStamp& stamp)
{
    auto reading = ChangeReading::read(db);
    if (!reading)
        return fail(reading.error());
    return reading->moved(stamp);
}

Result<ReadStamp> stamp_tables(sqlite3* db, const std::vector<std::string>& tables)
{
    ReadCounting* c = counting(db);
    auto now = read_now(db, c);
    if (!now)
        return fail(now.error());
    ReadStamp stamp;
    stamp.m_db = db;
    stamp.m_data_version = now->data_version;
    bool uncounted = false;
    if (c) {
        stamp.m_epoch = c->epoch;
        c->take_in_transaction();
    }
    if (auto r = stamp_names(db, c, tables, stamp.m_tables, uncounted, [c](std::size_t slot) { return c->versions[slot]; });
        !r)
        return fail(r.error());
    if (uncounted || !c || c->broken)
        stamp.m_total_changes = now->total_changes;
    if (c && stamp.m_epoch != c->epoch)
        stamp.m_db = nullptr;  // the counting started over meanwhile
    return stamp;
}

Result<ReadStamp> stamp_connection(sqlite3* db)
{
    ReadCounting* c = counting(db);
    auto now = read_now(db, c);
    if (!now)
        return fail(now.error());
    ReadStamp stamp;
    stamp.m_db = db;
    stamp.m_epoch = c ? c->epoch : 0;
    stamp.m_data_version = now->data_version;
    stamp.m_total_changes = now->total_changes;
    return stamp;
}

Result<ReadStamp> stamp_before_read_elsewhere(sqlite3* db)
{
    auto stamp = stamp_connection(db);
    if (!stamp && is_busy(stamp.error()))
        return ReadStamp{};
    return stamp;
}

ReadScope::ReadScope(sqlite3* db) : m_db(db), m_counting(counting(db))
{
    auto now = read_now(db, m_counting);
    if (!now) {
        m_error = now.error();
        return;
    }
    m_data_version = now->data_version;
    m_total_changes = now->total_changes;
    if (m_counting) {
        m_epoch = m_counting->epoch;
        m_versions = m_counting->versions;
        m_counting->take_in_transaction();
        m_counting->scopes.push_back(this);
        m_open = true;
    }
}

ReadScope::~ReadScope() { close(); }

void ReadScope::close()
{
    if (!m_open)
        return;
    m_open = false;
    auto& scopes = m_counting->scopes;
    scopes.erase(std::remove(scopes.begin(), scopes.end(), this), scopes.end());
    // What an inner read read, the enclosing one read as well.
    if (!scopes.empty())
        for (const auto& name : m_names)
            ReadCounting::note_read(*scopes.back(), name);
}

Result<ReadStamp> ReadScope::finish()
{
    close();
    if (m_error)
        return fail(*m_error);
    ReadCounting* c = m_counting;
    ReadStamp stamp;
    stamp.m_db = m_db;
    stamp.m_epoch = m_epoch;
    stamp.m_data_version = m_data_version;
    // A table counted only from now stands as it stood when the read began:
    // a read writes nothing.
    bool uncounted = false;
    auto version = [&](std::size_t slot) -> std::int64_t {
        return slot < m_versions.size() ? m_versions[slot] : c->versions[slot];
    };
    if (auto r = stamp_names(m_db, c, std::move(m_names), stamp.m_tables, uncounted, version); !r)
        return fail(r.error());
    if (uncounted || !c || c->broken)
        stamp.m_total_changes = m_total_changes;
    if (c)
        c->take_in_transaction();
    return stamp;
}

}  // namespace pelvo::db
