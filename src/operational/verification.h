#pragma once

// Checks recorded by the user: marking a service or domain as checked.

#include <cstdint>

#include "storage/app_error.h"

struct sqlite3;

namespace pelvo {

// Marks the visible record checked today and confirms a pending service, in
// one transaction of its own.
Status mark_inventory_record_checked(sqlite3* db, std::int64_t record_id);

}  // namespace pelvo
