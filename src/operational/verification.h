#pragma once

// Checks recorded by the user: marking a service or domain as checked, and
// storing the responsibility context of any resource.

#include <cstdint>
#include <optional>
#include <string_view>

#include "storage/app_error.h"
#include "workspace/asset_context.h"

struct sqlite3;

namespace pelvo {

// Marks the visible record checked today and confirms a pending service, in
// one transaction of its own.
Status mark_inventory_record_checked(sqlite3* db, std::int64_t record_id);

// Stores the context of a business, server, service or domain inside the
// caller's transaction (it opens none). Without a context it does nothing.
Status save_asset_context(sqlite3* db, std::string_view resource_type, std::int64_t resource_id,
                          const std::optional<ResponsibilityInfo>& info);

}  // namespace pelvo
