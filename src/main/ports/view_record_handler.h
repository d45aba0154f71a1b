#pragma once

// view-record: shows the hosting servers of a service or domain record in the
// hosting server details dialog.

#include <memory>

#include "main/controller/workspace_cells.h"

namespace pelvo {

class AppWindowInterface;

// Sets the dialog text first and opens the dialog after it; a missing record
// or a database error goes to the status line and opens nothing.
void install_view_record_handler(AppWindowInterface& window, WorkspaceDb workspace);

}  // namespace pelvo
