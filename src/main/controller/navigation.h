#pragma once

#include "main/controller/workspace_cells.h"

namespace pelvo {

class AppWindowInterface;

// Handlers that move the user between pages or open a dialog from a link,
// a search result or a cell. Each is installed once at start-up.

// Installed through the setters: open-page, show-records, refresh-work,
// edit-server-cell, edit-site-cell.
void install_navigation_setters(AppWindowInterface& window, WorkspaceDb workspace);


// Installed by the update wiring: open-update-dialog.
void install_update_dialog_opener(AppWindowInterface& window);

// The work editor's empty state (a new item, nothing in scope).
void reset_work_form(AppWindowInterface& window);

}  // namespace pelvo
