#include "main/controller/load_steps.h"

#include "main/controller/cells.h"
#include "main/controller/navigation.h"
#include "main/window/app_window.h"

namespace pelvo {

void step_load_preferences(AppWindowInterface& /*window*/, sqlite3* /*db*/) {}

Status step_load_server_column_widths(AppWindowInterface& /*window*/, sqlite3* /*db*/) { return {}; }

Status step_load_projects_and_options(AppWindowInterface& /*window*/, sqlite3* /*db*/) { return {}; }

Status step_refresh_work_list(AppWindowInterface& /*window*/, sqlite3* /*db*/, WorkListState& /*state*/) { return {}; }

Status step_refresh_server_list(AppWindowInterface& /*window*/, sqlite3* /*db*/, ServerListState& /*state*/)
{
    return {};
}

Status step_refresh_site_list(AppWindowInterface& /*window*/, sqlite3* /*db*/, SiteListState& /*state*/) { return {}; }

Status step_refresh_managed_choices(AppWindowInterface& /*window*/, sqlite3* /*db*/) { return {}; }

Status step_refresh_discovery_inbox(AppWindowInterface& /*window*/, sqlite3* /*db*/) { return {}; }

void step_fit_server_columns(AppWindowInterface& /*window*/, sqlite3* /*db*/) {}

void step_install_setters(AppWindowInterface& window, const AppCells& cells)
{
    install_navigation_setters(window, cells.workspace);
    // The other setters of the controller follow here, one line per group.
}

}  // namespace pelvo
