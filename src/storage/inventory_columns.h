#pragma once

#include "storage/app_error.h"

struct sqlite3;

namespace pelvo {

// True when `operational_inventory` already has its `created_at` column.
Result<bool> has_inventory_created_at_column(sqlite3* db);

}  // namespace pelvo
