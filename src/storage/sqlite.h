#pragma once

// Small RAII layer over the SQLite C API. Only numbered parameters are bound;
// SQL text is never built from data.

#include <sqlite3.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "storage/app_error.h"

namespace pelvo::db {

struct ConnectionCloser {
    void operator()(sqlite3* db) const noexcept { sqlite3_close_v2(db); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;

struct StatementFinalizer {
    void operator()(sqlite3_stmt* s) const noexcept { sqlite3_finalize(s); }
};

// Library-wide settings; call before the first connection is opened (later
// calls do nothing).
void configure_library();

// The `Database` error for the connection's last failure.
AppError error_of(sqlite3* db, int rc);
// True when the error is a UNIQUE or PRIMARY KEY constraint failure.
bool is_unique_violation(const AppError& e);
// Database errors that are unique violations become `Conflict`; others pass.
AppError conflict_if_unique(AppError e);

class Statement {
public:
    static Result<Statement> prepare(sqlite3* db, std::string_view sql);

    Statement(Statement&&) noexcept = default;
    Statement& operator=(Statement&&) noexcept = default;

    Statement& bind(int index, std::int64_t v);
    Statement& bind(int index, int v) { return bind(index, static_cast<std::int64_t>(v)); }
    Statement& bind(int index, bool v) { return bind(index, static_cast<std::int64_t>(v ? 1 : 0)); }
    Statement& bind(int index, double v);
    Statement& bind(int index, std::string_view v);
    Statement& bind(int index, const std::string& v) { return bind(index, std::string_view(v)); }
    Statement& bind(int index, const char* v) { return bind(index, std::string_view(v)); }
    Statement& bind(int index, std::nullptr_t);
    Statement& bind_blob(int index, const void* data, int size);
    template <class T>
    Statement& bind(int index, const std::optional<T>& v)
    {
        return v ? bind(index, *v) : bind(index, nullptr);
    }

    // Binds the arguments to ?1, ?2, ... in order.
    template <class... A>
    Statement& bind_all(const A&... args)
    {
        int i = 0;
        (bind(++i, args), ...);
        return *this;
    }

    // Advances one row: true when a row is ready, false when done.
    Result<bool> step();
    // Runs to completion, ignoring any rows.
    Status run();
    Status reset();

    [[nodiscard]] int column_count() const;
    [[nodiscard]] bool is_null(int col) const;
    [[nodiscard]] std::int64_t int64(int col) const;
    [[nodiscard]] double real(int col) const;
    [[nodiscard]] std::string text(int col) const;
    [[nodiscard]] std::optional<std::string> optional_text(int col) const;
    [[nodiscard]] std::optional<std::int64_t> optional_int64(int col) const;
    [[nodiscard]] int column_type(int col) const;

    [[nodiscard]] sqlite3_stmt* get() const { return m_stmt.get(); }

private:
    Statement(sqlite3* db, sqlite3_stmt* stmt) : m_db(db), m_stmt(stmt) {}
    void note_bind(int rc);

    sqlite3* m_db = nullptr;
    std::unique_ptr<sqlite3_stmt, StatementFinalizer> m_stmt;
    int m_bind_error = SQLITE_OK;
};

// Runs a batch of statements without parameters (schema scripts, pragmas).
Status exec(sqlite3* db, const std::string& sql);

// Prepares, binds and runs one statement.
template <class... A>
Status execute(sqlite3* db, std::string_view sql, const A&... args)
{
    auto st = Statement::prepare(db, sql);
    if (!st)
        return fail(st.error());
    st->bind_all(args...);
    return st->run();
}

// The error of a read that found no row where one was expected.
AppError no_row();

// Prepares and binds one statement and steps to its first row; nothing
// when there is none.
template <class... A>
Result<std::optional<Statement>> first_row(sqlite3* db, std::string_view sql, const A&... args)
{
    auto st = Statement::prepare(db, sql);
    if (!st)
        return fail(st.error());
    st->bind_all(args...);
    auto row = st->step();
    if (!row)
        return fail(row.error());
    if (!*row)
        return std::optional<Statement>{};
    return std::optional<Statement>(std::move(*st));
}

// The same where a row must be there: `missing` when there is none.
template <class... A>
Result<Statement> query_row(sqlite3* db, std::string_view sql, AppError missing, const A&... args)
{
    auto row = first_row(db, sql, args...);
    if (!row)
        return fail(row.error());
    if (!*row)
        return fail(std::move(missing));
    return std::move(**row);
}

// First column of the first row, read by `read`; nullopt when there is no row.
template <class T, class Read, class... A>
Result<std::optional<T>> query_first(sqlite3* db, std::string_view sql, Read read, const A&... args)
{
    auto row = first_row(db, sql, args...);
    if (!row)
        return fail(row.error());
    if (!*row)
        return std::optional<T>{};
    return read(**row);
}

// First column of the first row as an integer; nullopt when there is no row
// or the value is NULL.
template <class... A>
Result<std::optional<std::int64_t>> query_int64(sqlite3* db, std::string_view sql, const A&... args)
{
    return query_first<std::int64_t>(db, sql, [](const Statement& s) { return s.optional_int64(0); }, args...);
}

template <class... A>
Result<std::optional<std::string>> query_text(sqlite3* db, std::string_view sql, const A&... args)
{
    return query_first<std::string>(db, sql, [](const Statement& s) { return s.optional_text(0); }, args...);
}

// A "BEGIN DEFERRED" transaction that rolls back unless committed.
class Transaction {
public:
    static Result<Transaction> begin(sqlite3* db);
    // "BEGIN IMMEDIATE": takes the write lock first, waiting for it as the
    // connection waits, so what the transaction reads first cannot change
    // before it writes. A deferred one that reads first is refused at once
    // when another connection holds the lock as it comes to write.
    static Result<Transaction> begin_immediate(sqlite3* db);
    Transaction(Transaction&& o) noexcept : m_db(o.m_db) { o.m_db = nullptr; }
    Transaction& operator=(Transaction&&) = delete;
    ~Transaction();

    Status commit();
    void rollback();

private:
    explicit Transaction(sqlite3* db) : m_db(db) {}
    sqlite3* m_db;
};

// How long a connection that waits for another connection's lock waits
// before its statement fails as busy.
inline constexpr int kBusyTimeoutMs = 5000;

// A connection's wait for another connection's lock, decided where it opens
// and set before its first statement; nothing changes it later.
enum class LockWait {
    // The window's: a statement that meets a lock fails at once (busy), so a
    // read nobody thought of says "busy", never freezes the window.
    Never,
    // Start-up's opening and upgrade, and the workers': each statement waits
    // up to the busy timeout.
    BusyTimeout,
};

// Sets `wait` on a connection just opened, before its first statement; for
// `BusyTimeout` with `stop`, the wait also ends as soon as `stop` is set.
// Only where a connection opens.
void set_lock_wait(sqlite3* db, LockWait wait, const std::atomic<bool>* stop = nullptr);

// A pause between a worker's attempts; false, at once, when `stop` is set.
bool pause_unless_stopped(const std::atomic<bool>& stop);

// True for a failure because another connection held a lock.
bool is_busy(const AppError& e);
// Whether another connection holds a lock that keeps this one from reading
// the file now (any read takes the file's shared lock).
bool read_locked_out(sqlite3* db);
// A read of the file's schema: busy while another connection's lock keeps
// this one from reading.
Status read_schema(sqlite3* db);

// The one wait of a user's save (or of start-up's reads before the window
// shows) on the window's connection, which never waits itself: an attempt
// that another connection's lock refused is made again after a short pause,
// until the busy timeout has passed since this began. The connection's own
// setting is left as it is, so what follows the attempts (a save's re-read)
// meets a lock at once.
class LockPatience {
public:
    LockPatience();

    // `make` returns a Result; a refused attempt must leave nothing behind
    // (one transaction, with the reads that decide it).
    template <class Make>
    auto attempt(Make&& make)
    {
        auto made = make();
        while (!made && pause_after(made.error()))
            made = make();
        return made;
    }

private:
    // Pauses and says to try again when `e` is another connection's lock and
    // time is left.
    bool pause_after(const AppError& e);

    std::int64_t m_deadline_ns;
    int m_pause_ms = 1;
};

// A user's save: its write (the function holding its transaction) waits
// for another connection's lock once, at most the busy timeout, and the
// wait ends with its commit.
template <class Write>
auto save_when_unlocked(Write&& write)
{
    return LockPatience{}.attempt(std::forward<Write>(write));
}

// A worker's read that waits out another program's lock: `attempt` (whose
// connection waits the busy timeout) is made again, after a pause, while
// the lock refuses it, until `stop` says a newer read or the window's end
// wants it no more.
template <class Attempt>
auto attempt_until_unlocked(const std::atomic<bool>& stop, Attempt attempt)
{
    auto made = attempt();
    while (!made && is_busy(made.error()) && pause_unless_stopped(stop))
        made = attempt();
    return made;
}

}  // namespace pelvo::db
