#pragma once

// Hiding a business from the map and its lists, and bringing it back.

#include <cstdint>

#include "storage/app_error.h"

struct sqlite3;

namespace pelvo {

// Restores business `id` when `restore`, else hides it from now on. False
// when no business has that id.
Result<bool> set_business_hidden(sqlite3* db, std::int64_t id, bool restore);

}  // namespace pelvo
