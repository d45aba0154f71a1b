#pragma once

// The demo workspace: an in-memory database with fictional data swapped in
// for the real workspace, which waits aside until the user returns.

#include <functional>

#include "main/servers/server_list.h"
#include "main/sites/sites_controller.h"
#include "main/window/workspace_cells.h"

namespace pelvo {

class AppWindowInterface;

// Fills a demo workspace with its fictional data; empty while no seed exists.
using DemoSeeder = std::function<Status(Workspace&)>;

struct DemoCells {
    WorkspaceDb db;
    StashedWorkspace stashed;
    ServerListStateCell servers;
    SiteListStateCell sites;
};

inline constexpr const char* kDemoUnavailable = "The demo workspace is not available in this version";

// Resets every selection, editor and dialog that may hold an id of the
// workspace being left, so nothing saved later lands on a record of the
// other database.
void clear_workspace_selection(AppWindowInterface& window);

// The real workspace is parked and the active one lives only in memory.
bool demo_is_open(const DemoCells& cells);

// Rebuilds the lists after a switch; a failed list stays as it was.
// `reload_other` rebuilds views built elsewhere and may be empty.
void reload_demo_views(AppWindowInterface& window, const DemoCells& cells,
                       const std::function<void(AppWindowInterface&)>& reload_other, bool with_choices);

}  // namespace pelvo
