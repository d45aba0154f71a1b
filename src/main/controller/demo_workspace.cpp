/*
 * Switches the window between the real workspace and an in-memory demo. The handlers share the
 * same two cells, one for the active workspace and one for the parked real one; a filled stash
 * means a demo is open. Opening and returning first swap the databases, then clear what the window
 * still holds from the other one, and then reload the views. This order matters, because the
 * reloads work on whichever workspace is active by then.
 */
#include "main/controller/demo_workspace.h"

#include "main/controller/managed_choices.h"
#include "main/controller/preference_handlers.h"
#include "main/controller/status_line.h"
#include "main/window/app_window.h"

namespace pelvo {

namespace {

// The real workspace is parked and the active one lives only in memory.
bool demo_is_open(const DemoCells& cells) { return cells.stashed->has_value() && !cells.db->path.has_value(); }

void clear_account_fields(AppWindowInterface& w) { w.records()->clearAccountFields(); }

// Opening and returning also refresh the managed choices; a reset passes false and skips them. An
// empty reload_other is allowed.
void reload_views(AppWindowInterface& w, const DemoCells& cells,
                  const std::function<void(AppWindowInterface&)>& reload_other, bool with_choices)
{
    // A failed list stays as it was; the switch itself stands.
    (void)w.servers()->refresh(ServersController::ListChange::NewView);
    (void)w.sites()->refresh(SitesController::ListChange::NewView);
    if (with_choices)
        (void)refresh_managed_choices(w, cells.db->db());
    w.records()->newRecord(0);
    w.records()->refreshRecords();
    w.discovery()->refreshDiscovery();
    if (reload_other)
        reload_other(w);
}

}  // namespace

// Drops selections, filters, form texts and open dialogs that refer to the database just left. The
// same id can name another record in the new one: a kept selection of 5 would point at whatever
// record 5 is there. It must run after the swap, since it ends by refreshing the work list.
void clear_workspace_selection(AppWindowInterface& window)
{
    window.directory()->resetTransientState();

    auto* m = window.map();
    m->setBusinessDetailsOpen(false);
    m->setShowHiddenBusinesses(false);
    m->setMapKindFilter({});
    m->setMapFocusPrevious({});
    m->setMapFocusScope({});
    m->setMapFocusKey({});
    m->setMapSelectedPath({});
    m->setBusinessName({});
    m->setBusinessTags({});
    m->setBusinessNotes({});
    m->businessContext()->assign(ResponsibilityInfo{});
    m->setMapSearch({});
    m->setLinkNotes({});
    m->setMapPageIndex(0);
    m->setSelectedBusinessId(0);
    m->setMapGroupIndex(0);
    m->setSelectedLinkId(0);
    m->setLinkSourceIndex(0);
    m->setLinkTargetIndex(0);
    m->setLinkKindIndex(0);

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
    // The same start values as in CellEditController, so no save can carry over a record id of the
    // other database.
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
    auto* work = window.work();
    work->setSelectedWorkId(0);
    work->setChecklistDialogOpen(false);
    // Emptied ahead of the refresh, so the old rows are gone whatever the refresh brings.
    work->workRows().clear();
    work->workGridRows().clear();
    work->refreshWork();
}

void install_demo_handlers(AppWindowInterface& window, DemoCells cells, DemoSeeder seed,
                           std::function<void(AppWindowInterface&)> reload_other)
{
    auto* nav = window.navigation();
    const WeakWindow weak = downgrade_app_window(window);

    nav->onOpenDemoWorkspace(guarded(weak, [cells, seed, reload_other](AppWindowInterface& w) {
        // With a demo already open, a second opening would move that demo over the parked real
        // workspace.
        if (cells.stashed->has_value())
            return;
        if (!seed) {
            show_error_message(w, kDemoUnavailable);
            return;
        }
        // The demo is opened and seeded in a local first; if either step fails, the handler
        // returns with the real workspace still active.
        auto demo = open_demo_database();
        if (!demo) {
            show_error_status(w, demo.error());
            return;
        }
        if (auto r = seed(*demo); !r) {
            show_error_status(w, r.error());
            return;
        }
        *cells.stashed = std::move(*cells.db);
        *cells.db = std::move(*demo);

        clear_account_fields(w);
        // Set before the reloads, because controllers ask for the sample mode while they work.
        w.navigation()->setSampleMode(true);
        clear_workspace_selection(w);
        w.directory()->refreshAssetDirectory();
        w.map()->reloadMap();
        reload_views(w, cells, reload_other, true);
        w.navigation()->setCurrentPage(8);
        show_status(w, "Demo workspace opened; real data is untouched");
    }));

    nav->onReturnToWorkspace(guarded(weak, [cells, reload_other](AppWindowInterface& w) {
        if (!cells.stashed->has_value())
            return;
        // Moved to a local so that the demo outlives the swap and the reloads below.
        Workspace demo = std::move(*cells.db);
        *cells.db = std::move(**cells.stashed);
        // Moving the workspace out leaves the optional filled; without the reset a demo would
        // still count as open and could not be opened again.
        cells.stashed->reset();

        clear_account_fields(w);
        w.navigation()->setSampleMode(false);
        clear_workspace_selection(w);
        w.directory()->refreshAssetDirectory();
        w.map()->reloadMap();
        // Only the return loads preferences, from the real database that is active again.
        apply_preferences_to_window(w, load_preferences(cells.db->db()));
        reload_views(w, cells, reload_other, true);
        w.navigation()->setCurrentPage(2);
        show_status(w, "Returned to your workspace");
        // `demo` closes here; its data is gone.
    }));

    nav->onResetDemoWorkspace(guarded(weak, [cells, seed, reload_other](AppWindowInterface& w) {
        // The controller's own state decides, not a window flag: a reset
        // must never reach the real workspace.
        if (!demo_is_open(cells) || !seed)
            return;
        // Seeds the open demo in place: nothing is swapped, and the sample mode and current page
        // stay as they are.
        if (auto r = seed(*cells.db); !r) {
            show_error_status(w, r.error());
            return;
        }
        clear_workspace_selection(w);
        w.directory()->refreshAssetDirectory();
        w.map()->reloadMap();
        reload_views(w, cells, reload_other, false);
        show_status(w, "Demo reset");
    }));
}

}  // namespace pelvo
