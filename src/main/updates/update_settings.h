#pragma once

// The update switches of the settings page and the running version.

#include "main/window/workspace_cells.h"

struct sqlite3;

namespace pelvo {

class AppWindowInterface;

// Sets the running version once and the two switches from the stored
// settings (on only when stored as '1').
void load_update_settings(AppWindowInterface& window, sqlite3* db);

// Stores both switches (not in the demo workspace); a failed write is shown
// and the switches go back to what is stored.
void save_update_settings(AppWindowInterface& window, sqlite3* db);

}  // namespace pelvo
