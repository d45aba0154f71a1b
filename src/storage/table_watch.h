#pragma once

// Which tables moved since a reading, on one connection: triggers in the
// connection's own temporary schema count the writes to each watched table
// in the program's memory, so nothing is stored in the workspace file. A
// commit by another connection is seen only as a whole (the data version),
// and so is a new connection. The counting takes the connection's commit
// and rollback hooks: a rolled-back transaction leaves no count behind.
//
// The counting lives in the connection, one for all watches on it: each
// watch adds the tables it needs, and readings of watches over the same
// tables compare alike. Adding a table moves nothing; triggers lost from a
// table counted before (gone with their table) start the counting over for
// every watch.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "storage/app_error.h"

struct sqlite3;

namespace pelvo {

// One reading of the watched tables.
struct TableStamp {
    sqlite3* db = nullptr;
    // The counting's start on its connection: a new connection, or counting
    // started over, gives a new one (unique within the process).
    std::uint64_t epoch = 0;
    std::int64_t data_version = 0;
    // Set when the counting could not be set up: then any write counts.
    std::int64_t total_changes = 0;
    std::vector<std::int64_t> versions;  // one per watched table
    bool operator==(const TableStamp&) const = default;
};

class TableWatch {
public:
    // Table names are fixed by the program (they become trigger names).
    explicit TableWatch(std::vector<std::string> tables);

    // Sets the counting of this watch's tables up on a connection that lacks
    // it, then reads it.
    Result<TableStamp> read(sqlite3* db);

    [[nodiscard]] const std::vector<std::string>& tables() const { return m_tables; }
    // Index of a watched table.
    [[nodiscard]] std::size_t index_of(std::string_view table) const;

private:
    std::vector<std::string> m_tables;
    // The connection the counting could not be set up on: not tried again.
    sqlite3* m_failed_on = nullptr;
};

// Whether anything of `tables` (indices of the watch) moved between the two
// readings: another connection's commit, another connection or epoch moves
// all of them.
bool tables_moved(const TableStamp& before, const TableStamp& now, const std::vector<std::size_t>& tables);
// Whether any table of the watch moved.
bool any_table_moved(const TableStamp& before, const TableStamp& now);

}  // namespace pelvo
