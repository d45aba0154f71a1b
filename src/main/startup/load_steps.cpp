/*
 * Runs the start-up load steps that open_session calls, each handing its work to the controller or
 * routine that owns the data. The two void steps have no way to stop start-up, while an error
 * returned as a Status ends it.
 */
#include "main/startup/load_steps.h"

#include "main/discovery/discovery_controller.h"

#include "main/window/app_cells.h"
#include "main/tables/column_widths.h"
#include "main/preferences/managed_choices.h"
#include "main/preferences/preferences.h"
#include "main/window/app_window.h"

namespace pelvo {

// Comes before the other steps, because open_session later asks the preferences for
// fitColumnsOnOpen to decide whether the columns are fitted.
void step_load_preferences(AppWindowInterface& window, sqlite3* db)
{
    window.preferences()->showStored(load_preferences(db));
}

Status step_load_server_column_widths(AppWindowInterface& window, sqlite3* db)
{
    window.servers()->applyColumnWidths(load_column_widths(db));
    return {};
}

Status step_refresh_work_list(AppWindowInterface& window) { return window.work()->refreshList(); }

Status step_refresh_server_list(AppWindowInterface& window, std::optional<EarlyServerList> early)
{
    return window.servers()->refreshFromEarlyRead(std::move(early));
}

Status step_refresh_managed_choices(AppWindowInterface& window, sqlite3* db) { return refresh_managed_choices(window, db); }

Status step_refresh_discovery_inbox(AppWindowInterface& window, sqlite3* /*db*/)
{
    return window.discovery()->refreshDiscoveryInbox();
}

// Runs after the stored widths are applied, so the fitted ones replace them in the window.
void step_fit_server_columns(AppWindowInterface& window, sqlite3* /*db*/)
{
    // Fitted for this run only; the stored widths stay as they are.
    window.servers()->applyColumnWidths(window.servers()->fitWidths());
}

}  // namespace pelvo
