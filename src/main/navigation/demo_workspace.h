#pragma once

// The demo workspace: an in-memory database with fictional data swapped in
// for the real workspace, which waits aside until the user returns.

#include <functional>
#include <memory>

#include "main/servers/server_list.h"
#include "main/sites/sites_controller.h"
#include "main/window/workspace_cells.h"

namespace pelvo {

class AppWindowInterface;
class CalendarClock;

// Fills a demo workspace with its fictional data; empty while no seed exists.
using DemoSeeder = std::function<Status(Workspace&)>;

// The sample data, dated by `clock` (the wall clock when null).
DemoSeeder sample_data_seeder(std::shared_ptr<const CalendarClock> clock = {});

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

// Reads every view of workspace data again from the active workspace after
// it was swapped or refilled; a view whose read fails stays as it was.
// `reload_other` rebuilds views built elsewhere and may be empty.
void reload_workspace_views(AppWindowInterface& window, const DemoCells& cells,
                            const std::function<void(AppWindowInterface&)>& reload_other);

}  // namespace pelvo
