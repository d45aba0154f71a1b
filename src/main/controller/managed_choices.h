#pragma once

// Managed vocabularies in the window: environment and status choices, tag
// suggestions, custom field names, priority and media values, and the
// settings handlers that add to them.

#include "main/controller/workspace_cells.h"

struct sqlite3;

namespace pelvo {

class AppWindowInterface;

// Loads choices, tag catalog and custom field names into the window and
// gives editors of new records the default environment and status. Stops at
// the first failed load; what was set before stays.
Status refresh_managed_choices(AppWindowInterface& window, sqlite3* db);

// Projects, operations, priority and media values into the window (start-up).
Status load_projects_and_options(AppWindowInterface& window, sqlite3* db);

// add-tag-suggestion, add-managed-choice, add-custom-field,
// add-priority-option, add-media-option, remove-priority-option,
// remove-media-option.
void install_managed_choice_handlers(AppWindowInterface& window, WorkspaceDb db);

}  // namespace pelvo
