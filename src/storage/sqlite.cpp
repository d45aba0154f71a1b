#include "storage/sqlite.h"

#include <algorithm>
#include <chrono>

namespace pelvo::db {

AppError error_of(sqlite3* db, int rc)
{
    int code = rc;
    std::string text = sqlite3_errstr(rc);
    if (db && sqlite3_errcode(db) == (rc & 0xff)) {
        code = sqlite3_extended_errcode(db);
        text = sqlite3_errmsg(db);
    }
    return AppError::database(code, std::move(text));
}

bool is_unique_violation(const AppError& e)
{
    return e.kind == ErrorKind::Database &&
           (e.sqlite_code == SQLITE_CONSTRAINT_UNIQUE || e.sqlite_code == SQLITE_CONSTRAINT_PRIMARYKEY);
}

AppError conflict_if_unique(AppError e) { return is_unique_violation(e) ? AppError::conflict() : std::move(e); }

Result<Statement> Statement::prepare(sqlite3* db, std::string_view sql)
{
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return fail(error_of(db, rc));
    }
    return Statement(db, stmt);
}

void Statement::note_bind(int rc)
{
    if (rc != SQLITE_OK && m_bind_error == SQLITE_OK)
        m_bind_error = rc;
}

Statement& Statement::bind(int index, std::int64_t v)
{
    note_bind(sqlite3_bind_int64(m_stmt.get(), index, v));
    return *this;
}

Statement& Statement::bind(int index, double v)
{
    note_bind(sqlite3_bind_double(m_stmt.get(), index, v));
    return *this;
}

Statement& Statement::bind(int index, std::string_view v)
{
    // A null pointer would bind SQL NULL; an empty view is the empty text.
    note_bind(sqlite3_bind_text64(m_stmt.get(), index, v.data() ? v.data() : "", v.size(), SQLITE_TRANSIENT,
                                  SQLITE_UTF8));
    return *this;
}

Statement& Statement::bind(int index, std::nullptr_t)
{
    note_bind(sqlite3_bind_null(m_stmt.get(), index));
    return *this;
}

Statement& Statement::bind_blob(int index, const void* data, int size)
{
    note_bind(sqlite3_bind_blob(m_stmt.get(), index, data, size, SQLITE_TRANSIENT));
    return *this;
}

Result<bool> Statement::step()
{
    if (m_bind_error != SQLITE_OK)
        return fail(AppError::database(m_bind_error, sqlite3_errstr(m_bind_error)));
    int rc = sqlite3_step(m_stmt.get());
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    return fail(error_of(m_db, rc));
}

Status Statement::run()
{
    for (;;) {
        auto r = step();
        if (!r)
            return fail(r.error());
        if (!*r)
            return {};
    }
}

Status Statement::reset()
{
    sqlite3_reset(m_stmt.get());
    sqlite3_clear_bindings(m_stmt.get());
    m_bind_error = SQLITE_OK;
    return {};
}

int Statement::column_count() const { return sqlite3_column_count(m_stmt.get()); }
bool Statement::is_null(int col) const { return sqlite3_column_type(m_stmt.get(), col) == SQLITE_NULL; }
int Statement::column_type(int col) const { return sqlite3_column_type(m_stmt.get(), col); }
std::int64_t Statement::int64(int col) const { return sqlite3_column_int64(m_stmt.get(), col); }
double Statement::real(int col) const { return sqlite3_column_double(m_stmt.get(), col); }

std::string Statement::text(int col) const
{
    auto p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt.get(), col));
    if (!p)
        return {};
    return std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(m_stmt.get(), col)));
}

std::optional<std::string> Statement::optional_text(int col) const
{
    if (is_null(col))
        return std::nullopt;
    return text(col);
}

std::optional<std::int64_t> Statement::optional_int64(int col) const
{
    if (is_null(col))
        return std::nullopt;
    return int64(col);
}

void configure_library()
{
    // By default every page cache starts with a 20-page block (~87 KB). A
    // CHECK with an IN list builds a throwaway index, and inside a trigger it
    // is rebuilt for every row: each row then took and returned that block,
    // and the C library handed it back to the system each time. Pages are
    // allocated as needed instead.
    static const bool done = [] {
        sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0);
        return true;
    }();
    (void)done;
}

Status exec(sqlite3* db, const std::string& sql)
{
    char* err = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        std::string text = err ? err : sqlite3_errstr(rc);
        sqlite3_free(err);
        return fail(AppError::database(sqlite3_extended_errcode(db), std::move(text)));
    }
    return {};
}

Result<Transaction> Transaction::begin(sqlite3* db)
{
    if (auto r = exec(db, "BEGIN DEFERRED"); !r)
        return fail(r.error());
    return Transaction(db);
}

Result<Transaction> Transaction::begin_immediate(sqlite3* db)
{
    if (auto r = exec(db, "BEGIN IMMEDIATE"); !r)
        return fail(r.error());
    return Transaction(db);
}

Transaction::~Transaction() { rollback(); }

void Transaction::rollback()
{
    if (m_db && !sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    m_db = nullptr;
}

Status Transaction::commit()
{
    if (!m_db)
        return fail(AppError::database(SQLITE_MISUSE, "transaction already finished"));
    auto r = exec(m_db, "COMMIT");
    if (!r) {
        rollback();
        return r;
    }
    m_db = nullptr;
    return {};
}

namespace {

// Every wait for a lock sleeps through SQLite's own file system layer
// (sqlite3_sleep), as its busy timeout does: one way to wait, whoever waits.

// SQLite's busy handler's steps, short enough that a stop is seen at once.
constexpr int kWaitStepMs = 10;

int wait_unless_stopped(void* stop, int calls)
{
    if (static_cast<const std::atomic<bool>*>(stop)->load() || calls * kWaitStepMs >= kBusyTimeoutMs)
        return 0;
    sqlite3_sleep(kWaitStepMs);
    return 1;
}

std::int64_t steady_ns()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

void set_lock_wait(sqlite3* db, LockWait wait, const std::atomic<bool>* stop)
{
    if (wait == LockWait::Never)
        sqlite3_busy_timeout(db, 0);
    else if (stop)
        sqlite3_busy_handler(db, wait_unless_stopped, const_cast<std::atomic<bool>*>(stop));
    else
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
}

bool pause_unless_stopped(const std::atomic<bool>& stop)
{
    // A lock that refuses an attempt before its wait began (the file's
    // opening, a transaction that cannot wait) would otherwise spin a core.
    constexpr int kPauseMs = 100;
    for (int waited = 0; waited < kPauseMs; waited += kWaitStepMs) {
        if (stop.load())
            return false;
        sqlite3_sleep(kWaitStepMs);
    }
    return !stop.load();
}

LockPatience::LockPatience() : m_deadline_ns(steady_ns() + std::int64_t{kBusyTimeoutMs} * 1'000'000) {}

bool LockPatience::pause_after(const AppError& e)
{
    // Short at first, as SQLite's own wait, so a lock that goes at once
    // costs little; never past the deadline.
    constexpr int kLongestPauseMs = 50;
    const std::int64_t left_ms = (m_deadline_ns - steady_ns()) / 1'000'000;
    if (!is_busy(e) || left_ms <= 0)
        return false;
    sqlite3_sleep(static_cast<int>(std::min<std::int64_t>(m_pause_ms, left_ms)));
    m_pause_ms = std::min(m_pause_ms * 2, kLongestPauseMs);
    return true;
}

bool is_busy(const AppError& e)
{
    return e.kind == ErrorKind::Database && ((e.sqlite_code & 0xff) == SQLITE_BUSY || (e.sqlite_code & 0xff) == SQLITE_LOCKED);
}

Status read_schema(sqlite3* db)
{
    auto looked = query_int64(db, "SELECT count(*) FROM sqlite_schema");
    if (!looked)
        return fail(looked.error());
    return {};
}

bool read_locked_out(sqlite3* db)
{
    auto read = read_schema(db);
    return !read && is_busy(read.error());
}

AppError no_row() { return AppError::database(SQLITE_NOTFOUND, "query returned no rows"); }

}  // namespace pelvo::db
