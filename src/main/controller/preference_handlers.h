#pragma once

// Handlers of the settings page that change preferences or act on one.

#include "main/controller/preferences.h"
#include "main/controller/workspace_cells.h"

namespace pelvo {

class AppWindowInterface;

// The eight preferences the window shows, written into its properties.
void apply_preferences_to_window(AppWindowInterface& window, const Preferences& prefs);

// save-preferences, set-font-size-step, set-fit-columns-on-open.
void install_preference_handlers(AppWindowInterface& window, WorkspaceDb db);
// create-backup-now: an automatic backup with the retention the window shows.
void install_create_backup_handler(AppWindowInterface& window, WorkspaceDb db);

}  // namespace pelvo
