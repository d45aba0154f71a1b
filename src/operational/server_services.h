#pragma once

#include <cstdint>

#include "storage/app_error.h"

struct sqlite3;

namespace pelvo {

inline constexpr const char* kInventoryLimitText =
    "Inventory is limited to 5000 records; no server or port changes were saved";

// Adds a pending service record, hosted on the server, for every endpoint of
// the server that none of its services covers yet. With `ensure_ssh` a server
// without port 22 is treated as having 22/TCP SSH (no endpoint is written).
// Runs inside the caller's transaction and opens none of its own.
Status sync_server_services(sqlite3* db, std::int64_t server_id, bool ensure_ssh);

}  // namespace pelvo
