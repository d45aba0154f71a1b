#pragma once

// The fictional data of the demo workspace, written through the program's own
// storage operations so every rule, trigger and history row applies.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "storage/app_error.h"
#include "storage/server_record.h"

struct sqlite3;

namespace pelvo {

class CalendarClock;

inline constexpr const char* kDemoHostMissingText = "Demo host missing";
inline constexpr const char* kDemoNeedsMemoryText = "The sample data only fills the in-memory demo workspace";

// Replaces the servers, custom columns and bookmarks with the demo's, in one
// transaction.
Status seed_demo_base_data(sqlite3* db);

// Clears the topology and fills the demo workspace. Refuses a connection
// whose main database is a file: only the in-memory demo may be wiped.
Status seed_demo_workspace(sqlite3* db, const CalendarClock& clock);

// The id of the server named exactly `name`.
Result<std::int64_t> find_demo_server_id(const ServerList& servers, std::string_view name);

// Today (by `clock`) plus 12 days, YYYY-MM-DD.
Result<std::string> demo_expiry_date(sqlite3* db, const CalendarClock& clock);

}  // namespace pelvo
