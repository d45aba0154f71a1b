#pragma once

#include <optional>

#include "main/servers/server_list_fetch.h"
#include "storage/app_error.h"

struct sqlite3;

namespace pelvo {

class AppWindowInterface;
struct AppCells;
struct ServerListState;
struct SiteListState;

// Start-up load steps that belong to subsystems built elsewhere. Each one is
// a plug point: its owner replaces the body with the call to its routine.
// Until then a step leaves the window at its starting values. A failing step
// that returns an error stops start-up with that error.

// The stored preferences into the window (never fails).
void step_load_preferences(AppWindowInterface& window, sqlite3* db);
// The stored server column widths.
Status step_load_server_column_widths(AppWindowInterface& window, sqlite3* db);
// The work list, as its list state asks.
Status step_refresh_work_list(AppWindowInterface& window);
// The server list (from a read made beside the session, when there is one and
// it still stands for the workspace), managed choices and tags.
Status step_refresh_server_list(AppWindowInterface& window, std::optional<EarlyServerList> early = std::nullopt);
Status step_refresh_managed_choices(AppWindowInterface& window, sqlite3* db);
// The discovery inbox, when the overview opens.
Status step_refresh_discovery_inbox(AppWindowInterface& window, sqlite3* db);
// Computed server column widths while fitColumnsOnOpen is on.
void step_fit_server_columns(AppWindowInterface& window, sqlite3* db);

}  // namespace pelvo
