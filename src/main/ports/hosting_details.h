#pragma once

// The read-only text of the hosting server details dialog: one block per
// server that hosts a service or domain record, with its recent history.

#include <cstdint>
#include <string>
#include <vector>

#include "storage/app_error.h"
#include "storage/resource_history.h"

struct sqlite3;

namespace pelvo {

inline constexpr const char* kNoHostingServers = "No hosting servers assigned.";

struct HostingServerBlock {
    std::string name;
    std::string ip_address;
    std::string environment;
    std::string status;
    std::vector<std::string> tags;
    std::string notes;
    std::vector<HistoryLine> history;  // newest first
};

// The blocks joined by a rule of twenty hyphens; no block gives
// "No hosting servers assigned.".
std::string format_hosting_details(const std::vector<HostingServerBlock>& blocks);

// The dialog text of a record: its hosting servers in the record's order of
// ids, active and hidden servers alike. A record that is gone is refused with
// "Record no longer exists".
Result<std::string> build_hosting_details(sqlite3* db, std::int64_t record_id);

}  // namespace pelvo
