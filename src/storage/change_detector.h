#pragma once

// The one change detector: which tables a read read, and whether any of
// them moved since on the connection.

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "storage/app_error.h"

namespace pelvo::db {

struct ReadCounting;

// What a read read, and whether any of it moved since. A read made inside a
// `ReadScope` is stamped with the tables its statements read, as SQLite
// names them while each statement is prepared: the SQL is the only list of
// them. Each connection counts the writes to those tables in the program's
// memory (triggers in its temporary schema call a function of the program;
// nothing is stored in the file; a rolled-back transaction leaves no count
// behind). A commit by another connection, a restore among them, moves
// every table; so does another connection (a workspace switch) or the
// counting starting over (triggers lost with their table).
class ReadStamp {
public:
    // Taken by nothing: moved on every check.
    ReadStamp() = default;

    // The tables read, in name order.
    [[nodiscard]] std::vector<std::string> tables() const;
    // Adds what an earlier read read, as it stood then: the stamp then moves
    // when either would have.
    void include(const ReadStamp& earlier);
    bool operator==(const ReadStamp&) const = default;

private:
    friend class ReadScope;
    friend class ChangeReading;
    friend Result<ReadStamp> stamp_tables(sqlite3* db, const std::vector<std::string>& tables);
    friend Result<ReadStamp> stamp_connection(sqlite3* db);

public:
    struct Table {
        std::string name;
        std::uint32_t slot = 0;  // in the connection's counting
        std::int64_t version = 0;  // -1 never matches
        bool operator==(const Table&) const = default;
    };
    using Tables = std::vector<Table>;

private:
    sqlite3* m_db = nullptr;  // null never matches
    std::uint64_t m_epoch = 0;  // of the counting
    std::int64_t m_data_version = 0;
    // Set when any write on the connection moves the stamp (the counting
    // could not be set up, or the stamp stands for every table).
    std::optional<std::int64_t> m_total_changes;
    Tables m_tables;  // by name
};

// Where a connection's counting stands: one statement, then any number of
// stamps compared against it.
class ChangeReading {
public:
    static Result<ChangeReading> read(sqlite3* db);
    // Whether anything the stamp covers moved between its read and this reading.
    [[nodiscard]] bool moved(const ReadStamp& stamp) const;

private:
    sqlite3* m_db = nullptr;
    std::uint64_t m_epoch = 0;
    std::int64_t m_data_version = 0;
    std::int64_t m_total_changes = 0;
    std::vector<std::int64_t> m_versions;  // by slot
};

// Whether anything the stamp covers moved on `db` since its read.
Result<bool> moved_since(sqlite3* db, const ReadStamp& stamp);

// The named tables as they stand now: for a read made on another connection
// that stands for one made here.
Result<ReadStamp> stamp_tables(sqlite3* db, const std::vector<std::string>& tables);
// Every table of the connection as it stands: any write moves it.
Result<ReadStamp> stamp_connection(sqlite3* db);
// The stamp a read made on another connection is taken against: the read
// stands for one made here only while nothing moved here since. Asked
// without waiting; under another program's lock it is the empty stamp,
// which moves on every check, so what the read brings is read once more.
Result<ReadStamp> stamp_before_read_elsewhere(sqlite3* db);

// Collects the tables read on `db` from construction to `finish`: every
// statement prepared meanwhile on the connection, also by nested scopes,
// whose tables count for the enclosing one too. The statements only read:
// a table first counted at the end stands as the read began. One thread,
// as the connection.
class ReadScope {
public:
    explicit ReadScope(sqlite3* db);
    ~ReadScope();
    ReadScope(const ReadScope&) = delete;
    ReadScope& operator=(const ReadScope&) = delete;

    // Ends the scope: what was read, as it stood when the scope began.
    Result<ReadStamp> finish();

private:
    friend struct ReadCounting;
    void close();

    sqlite3* m_db;
    ReadCounting* m_counting = nullptr;
    std::optional<AppError> m_error;
    std::uint64_t m_epoch = 0;
    std::int64_t m_data_version = 0;
    std::int64_t m_total_changes = 0;
    std::vector<std::int64_t> m_versions;  // by slot, at the start
    std::vector<std::string> m_names;      // as the statements named them
    bool m_open = false;
};

}  // namespace pelvo::db
