#pragma once

// Stored values the program cannot read: a BLOB where text belongs, text
// where a number belongs, or a responsibility context or service or domain
// document that is not a valid record. Another tool, or a hand-edited backup, can leave such values.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "storage/app_error.h"

struct sqlite3;

namespace pelvo {

struct UnreadableValue {
    std::string table;
    std::string column;
    std::int64_t row_id = 0;
    std::string expected;  // "text", "an integer", "a context record", "a service record", ...

    bool operator==(const UnreadableValue&) const = default;
};

// "server_records.name of row 3 cannot be read as text"
std::string describe(const UnreadableValue& value);

// Scans every table of this build's schema, column by declared type, every
// stored context and every service and domain document; stops after `limit` findings. The database must have
// this build's tables (a validated backup or a migrated workspace).
Result<std::vector<UnreadableValue>> find_unreadable_values(sqlite3* db, std::size_t limit);

}  // namespace pelvo
