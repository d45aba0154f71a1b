#pragma once

// One edited cell of the server table.

#include <cstdint>
#include <string_view>

#include "storage/app_error.h"

struct sqlite3;

namespace pelvo {

// Columns 0 name, 1 IP address, 2 ports, 3 environment, 4 status, 5 purpose,
// 6 tags; 7 + k the visible custom column at offset k. Standard columns re-save
// the whole server; custom columns are type-checked and upserted.
Status update_server_cell(sqlite3* db, std::int64_t server_id, unsigned column, std::string_view value);

}  // namespace pelvo
