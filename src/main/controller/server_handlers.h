#pragma once

// The server list in the window and the handlers of the servers page, the
// server editor, its hide confirmation and the server cell editor.

#include <memory>

#include "main/controller/server_list.h"
#include "main/controller/workspace_cells.h"

struct sqlite3;

namespace pelvo {

class AppWindowInterface;

using ServerListStateCell = std::shared_ptr<ServerListState>;

// Loads the servers again and hands the window new rows, counts, tag chips,
// custom column titles and normalised column widths. On a failed load the
// window keeps what it showed.
Status refresh_server_list(AppWindowInterface& window, sqlite3* db, const ServerListState& state);

// The editor back to a new server: empty fields, "production", "active".
void reset_server_form(AppWindowInterface& window);

// save-server, hide-server, restore-server, save-server-cell, search-servers,
// filter-servers-by-tag, sort-servers, set-show-hidden-servers,
// load-server-context.
void install_server_handlers(AppWindowInterface& window, WorkspaceDb db, ServerListStateCell state);

}  // namespace pelvo
