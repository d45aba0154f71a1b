#pragma once

#include "storage/app_error.h"

struct sqlite3;

namespace pelvo {

class AppWindowInterface;
struct AppCells;
struct WorkListState;
struct ServerListState;
struct SiteListState;
struct PlatformServices;

// Start-up load steps that belong to subsystems built elsewhere. Each one is
// a plug point: its owner replaces the body with the call to its routine.
// Until then a step leaves the window at its starting values. A failing step
// that returns an error stops start-up with that error.

// Step 7: the eight preference values into the window (never fails).
void step_load_preferences(AppWindowInterface& window, sqlite3* db);
// Step 8: stored server column widths.
Status step_load_server_column_widths(AppWindowInterface& window, sqlite3* db);
// Steps 9 and 12: projects, operations, priority and media values.
Status step_load_projects_and_options(AppWindowInterface& window, sqlite3* db);
// Step 10: the work list.
Status step_refresh_work_list(AppWindowInterface& window, sqlite3* db, WorkListState& state);
// Step 13: server list, site list, managed choices and tags.
Status step_refresh_server_list(AppWindowInterface& window);
Status step_refresh_site_list(AppWindowInterface& window);
Status step_refresh_managed_choices(AppWindowInterface& window, sqlite3* db);
// Step 13, and the open-page handler for the overview: the discovery inbox.
Status step_refresh_discovery_inbox(AppWindowInterface& window, sqlite3* db);
// Step 14: computed server column widths while fit-columns-on-open is on.
void step_fit_server_columns(AppWindowInterface& window, sqlite3* db);
// Step 17: the handlers installed through the window's setters.
void step_install_setters(AppWindowInterface& window, const AppCells& cells, const PlatformServices& services);

}  // namespace pelvo
