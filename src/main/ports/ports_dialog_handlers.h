#pragma once

// The controller side of the ports dialog: loading a server's ports into the
// window, saving the port form and removing a port.

#include <functional>
#include <memory>

#include "main/controller/workspace_cells.h"
#include "storage/app_error.h"

struct sqlite3;

namespace pelvo {

class AppWindowInterface;

// Rebuilds the server list with its current state (search, filter, sort).
using RefreshServerList = std::function<Status(AppWindowInterface&)>;

// The text the ports dialog shows for an error: a refusal's own text, or the
// error's message.
std::string ports_dialog_error_text(const AppError& error);

// Reads the shown server's name, its ports text and its endpoints, and only
// when all of them have been read writes the dialog's title, its rows and,
// while the server editor shows the same server, the editor's ports text.
Status load_ports_dialog(AppWindowInterface& window, sqlite3* db, std::int64_t server_id);

// Installs the handlers of open-ports-dialog, save-endpoint and
// delete-endpoint. `workspace` is the shared active workspace.
void install_ports_dialog_handlers(AppWindowInterface& window, WorkspaceDb workspace,
                                 RefreshServerList refresh_server_list);

}  // namespace pelvo
