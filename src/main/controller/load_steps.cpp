/*
 * Runs the start-up steps as thin calls into the window's sub-controllers and the loaders and
 * installers of other modules. Steps that can fail pass their Status straight back to the caller,
 * while the void ones have nothing to report.
 */
#include "main/controller/load_steps.h"

#include "main/controller/cells.h"
#include "main/controller/column_widths.h"
#include "main/controller/copy_handlers.h"
#include "main/controller/demo_workspace.h"
#include "main/controller/link_handlers.h"
#include "main/controller/managed_choices.h"
#include "main/controller/navigation.h"
#include "main/controller/platform_services.h"
#include "main/controller/preference_handlers.h"
#include "main/controller/preferences.h"
#include "main/controller/work_choice_handlers.h"
#include "main/window/app_window.h"

namespace pelvo {

void step_load_preferences(AppWindowInterface& window, sqlite3* db)
{
    // Takes the same path into the window as a successful save in the settings, so both fill the
    // same properties.
    apply_preferences_to_window(window, load_preferences(db));
}

Status step_load_server_column_widths(AppWindowInterface& window, sqlite3* db)
{
    window.servers()->applyColumnWidths(load_column_widths(db));
    return {};
}

Status step_load_projects_and_options(AppWindowInterface& window, sqlite3* db)
{
    return load_projects_and_options(window, db);
}

Status step_refresh_work_list(AppWindowInterface& /*window*/, sqlite3* /*db*/, WorkListState& /*state*/) { return {}; }

Status step_refresh_server_list(AppWindowInterface& window)
{
    // Asks for a new view rather than a change within the one on show, as the site list step does.
    return window.servers()->refresh(ServersController::ListChange::NewView);
}

Status step_refresh_site_list(AppWindowInterface& window)
{
    return window.sites()->refresh(SitesController::ListChange::NewView);
}

Status step_refresh_managed_choices(AppWindowInterface& window, sqlite3* db) { return refresh_managed_choices(window, db); }

// open_page also calls this for page 8, where a returned error would stay on the status line after
// the page change.
Status step_refresh_discovery_inbox(AppWindowInterface& /*window*/, sqlite3* /*db*/) { return {}; }

// Has to run after the stored widths are applied, because otherwise those would take the place of
// the fitted ones.
void step_fit_server_columns(AppWindowInterface& window, sqlite3* /*db*/)
{
    // Fitted for this run only; the stored widths stay as they are.
    window.servers()->applyColumnWidths(window.servers()->fitWidths());
}

// Each installer gets its own workspace handle from cells, which its handlers can keep after this
// step has returned.
void step_install_setters(AppWindowInterface& window, const AppCells& cells, const PlatformServices& services)
{
    install_navigation_setters(window, cells.workspace);
    install_preference_handlers(window, cells.workspace);
    install_copy_handlers(window, services);
    install_work_choice_handlers(window);
    install_create_backup_handler(window, cells.workspace);
    install_open_documentation_handler(window, services);
    install_managed_choice_handlers(window, cells.workspace);
    // No demo seed exists yet: opening the demo says so on the status line.
    install_demo_handlers(window, DemoCells{cells.workspace, cells.stashed, cells.server_list, cells.site_list}, {});
}

}  // namespace pelvo
