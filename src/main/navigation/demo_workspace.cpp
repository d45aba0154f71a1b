#include "main/navigation/demo_workspace.h"

#include "main/preferences/managed_choices.h"
#include "main/startup/load_steps.h"
#include "main/window/app_cells.h"
#include "main/window/app_window.h"
#include "main/window/status_line.h"
#include "topology/demo_seed.h"
#include "workspace/calendar_clock.h"

namespace pelvo {

DemoSeeder sample_data_seeder(std::shared_ptr<const CalendarClock> clock)
{
    if (!clock)
        clock = std::make_shared<SystemCalendarClock>();
    return [clock = std::move(clock)](Workspace& ws) -> Status { return seed_demo_workspace(ws.db(), *clock); };
}

bool demo_is_open(const DemoCells& cells) { return cells.stashed->has_value() && !cells.db->path.has_value(); }

void reload_workspace_views(AppWindowInterface& w, const DemoCells& cells,
                            const std::function<void(AppWindowInterface&)>& reload_other)
{
    sqlite3* db = cells.db->db();
    // A failed read leaves its view as it was; the switch itself stands.
    w.directory()->refreshAssetDirectory();
    w.directory()->checkWorkspaceHasAssets();
    w.map()->reloadMap();
    (void)w.servers()->refreshIfRead(ServersController::ListChange::NewView);
    (void)w.sites()->refreshIfRead(SitesController::ListChange::NewView);
    // The seed rebuilds the custom columns, so the choices follow on a reset too.
    (void)refresh_managed_choices(w, db);
    (void)load_projects_and_options(w, db);
    (void)step_refresh_work_list(w);
    w.records()->resetRecordForm(0);
    w.records()->refreshRecords();
    w.discovery()->refreshDiscovery();
    if (reload_other)
        reload_other(w);
}

void clear_workspace_selection(AppWindowInterface& window)
{
    window.directory()->resetTransientState();
    window.search()->reset();
    window.expiry()->setExpiryReviewKey({});

    window.map()->resetViewState();

    // Editors and dialogs that carry a record id of the other database.
    window.servers()->resetServerForm();
    window.servers()->setServerEditorOpen(false);
    window.servers()->setHideServerId(0);
    auto* s = window.sites();
    s->setEditingSiteId(0);
    s->setSiteEditorOpen(false);
    s->setHideSiteId(0);
    s->setSiteName({});
    s->setSiteUrl({});
    s->setSitePurpose({});
    s->setSiteTags({});
    auto* cell = window.cellEdit();
    cell->setEditCellColumn(-1);
    cell->setEditCellRecordId(0);
    cell->setEditCellValue({});
    auto* ports = window.ports();
    ports->setPortsDialogOpen(false);
    ports->setPortsDialogServerId(0);
    ports->setEditingEndpointId(0);
    auto* records = window.records();
    records->setRecordEditorOpen(false);
    records->setHostingServerDialogOpen(false);
    records->setRecordServerFilter(0);
    records->recordContext()->assign(ResponsibilityInfo{});
    // The last run's line belongs to the other workspace; a run still going
    // reports on.
    auto* discovery = window.discovery();
    if (!discovery->discoveryRunning()) {
        discovery->setDiscoveryStatusMessage({});
        discovery->setDiscoveryProgress(0);
    }
    auto* work = window.work();
    work->setSelectedWorkId(0);
    window.checklist()->setChecklistDialogOpen(false);
    work->workRows().clear();
    work->workGridRows().clear();
    work->refreshWork();
    // The rows of the workspace now active; a failed read leaves the list empty.
    (void)work->refreshList();
}

}  // namespace pelvo
