#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "storage/app_error.h"

struct sqlite3;

namespace pelvo::schema {

// A server whose port text held entries the upgrade to version 18 could not
// turn into endpoints; they stay in its port text.
struct UnreadPorts {
    std::string server;
    std::vector<std::string> entries;

    bool operator==(const UnreadPorts&) const = default;
};

// What a climb tells the user afterwards.
struct StepReport {
    // Ports of the upgrade to version 19 left without a pending service
    // record because the inventory was full.
    std::int64_t ports_without_service = 0;
    std::vector<UnreadPorts> unread_ports;
};

// The ports of a port text as the upgrade to version 18 reads it: blanks
// ignored, entries split at commas, each a whole number from 1 to 65535
// taken once in the order given; anything else is returned as unread.
struct PortTextReading {
    std::vector<int> ports;
    std::vector<std::string> unread;
};
PortTextReading read_port_text(const std::string& text);

// The work of the ladder step `from` to `from + 1`, run inside the caller's
// transaction; the caller writes the new version and commits.
Status run_step(sqlite3* db, std::int64_t from, StepReport* report = nullptr);

// The three sample projects and their assets.
Status insert_first_run_data(sqlite3* db);

// [w0, w1, w2, w3, ...] becomes [160, w1, w2, 130, 110, 220, w0, w3, ...];
// none for anything that is not an array of at least three numbers.
std::optional<std::string> rewritten_column_widths(const std::string& stored);

}  // namespace pelvo::schema
