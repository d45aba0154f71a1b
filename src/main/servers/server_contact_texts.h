#pragma once

// The responsibility contexts of servers as the server search reads them.

#include <string>

#include "main/servers/server_list.h"
#include "storage/app_error.h"
#include "storage/asset_context.h"

struct sqlite3;

namespace pelvo {

// The search text of every server that has a stored context. A stored
// context that cannot be read fails the whole load.
Result<ServerContactTexts> load_server_contact_texts(sqlite3* db);

}  // namespace pelvo
