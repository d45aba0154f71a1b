/*
 * Handles page changes, resets the work form and opens the update dialog. A page change stores the
 * page number, switches the window and then runs the refresh that belongs to that page. Errors met
 * on the way are reported but do not stop the change, and the status line is cleared only if there
 * were none.
 */
#include "main/controller/navigation.h"

#include <string>

#include "main/controller/cells.h"
#include "main/controller/load_steps.h"
#include "main/controller/status_line.h"
#include "main/controller/ui_posting.h"
#include "main/window/app_window.h"
#include "storage/workspace_page.h"

namespace pelvo {

namespace {


// A failed save of the page number is shown, yet the user still gets the page; only the stored
// number is then out of step with the window.
void open_page(AppWindowInterface& w, Workspace& workspace, int page)
{
    // Remembers that the status line holds an error from this change, so that the clearing at the
    // end does not wipe it.
    bool error_shown = false;
    if (auto saved = save_workspace_page(workspace.db(), page); !saved) {
        show_error_status(w, saved.error());
        error_shown = true;
    }
    w.records()->clearAccountFields();
    w.navigation()->setCurrentPage(page);

    switch (page) {
    case 0:
        if (w.preferences()->fitColumnsOnOpen())
            w.servers()->fitServerColumns();
        break;
    case 1:
        if (w.preferences()->siteFitColumnsOnOpen())
            w.sites()->fitSiteColumns();
        break;
    case 4:
    case 5:
        w.records()->setRecordSearchText(QString());
        w.records()->setRecordServerFilter(0);
        // Pages 4 and 5 share the record editor and differ only in the argument: page 5 passes 1
        // and page 4 passes 0. Search text and server filter are emptied first, so nothing from an
        // earlier visit narrows the list.
        w.records()->newRecord(page == 5 ? 1 : 0);
        break;
    case 6:
    case 7:
        w.map()->reloadMap();
        break;
    case 8:
    case 9:
    case 13:
        // Only page 8 needs the inbox; pages 9 and 13 go straight to the directory refresh. An
        // inbox error does not skip that refresh.
        if (page == 8) {
            if (auto inbox = step_refresh_discovery_inbox(w, workspace.db()); !inbox) {
                show_error_status(w, inbox.error());
                error_shown = true;
            }
        }
        w.directory()->setReminderFilter(0);
        w.directory()->refreshAssetDirectory();
        break;
    default:
        break;
    }
    // A page change starts with a clean status line, but an error met on the
    // way stays visible.
    if (!error_shown)
        w.status()->setStatusMessage(QString());
}

void edit_cell(AppWindowInterface& w, bool site, int record_id, int column, const QString& value)
{
    auto* cell = w.cellEdit();
    cell->setEditCellForSite(site);
    cell->setEditCellRecordId(record_id);
    cell->setEditCellColumn(column);
    cell->setEditCellValue(value);
}

}  // namespace

// Also serves directly as the refresh-work handler, so it must keep working at any time, not just
// at start-up.
void reset_work_form(AppWindowInterface& window)
{
    auto* work = window.work();
    work->setSelectedWorkId(0);
    work->writeWorkStatus(QStringLiteral("inbox"));
    // The index goes with the text set just before it, as for the kind below; change both together
    // or the form's choice and its value disagree.
    work->setWorkStatusIndex(0);
    work->setWorkKind(QStringLiteral("change"));
    work->setWorkKindIndex(0);
    work->setWorkPriority(QStringLiteral("P2"));
    work->setWorkTitle(QString());
    work->setWorkOwner(QString());
    work->setWorkStart(QString());
    work->setWorkDue(QString());
    work->setWorkNotes(QString());
    work->workProjectChoices().clear();
    work->workServerChoices().clear();
    work->workAssetChoices().clear();
    // The lists were just cleared, and their selected counts are separate properties that have to
    // be zeroed by hand.
    work->setWorkProjectSelectedCount(0);
    work->setWorkServerSelectedCount(0);
    work->setWorkAssetSelectedCount(0);
    work->checklistRows().clear();
    work->setChecklistDialogOpen(false);
    work->setNewChecklistItem(QString());
    work->impactRows().clear();
    work->setImpactTruncated(false);
    work->setImpactIgnoredCount(0);
    work->setImpactTotalCount(0);
    work->setImpactShownCount(0);
    work->setImpactDomainCount(0);
    work->setImpactCertificateCount(0);
    work->setImpactWebsiteCount(0);
    work->setImpactServiceCount(0);
    work->setImpactServerCount(0);
    // With every scope list emptied above, the hint has to be visible again and ask for a scope.
    work->setScopeHintText(QStringLiteral("Add a project or resource scope"));
    work->setScopeHintVisible(true);
    work->setScopeHintLevel(1);
    work->setScopeHintAction(QStringLiteral("Review scope"));
}

void install_navigation_setters(AppWindowInterface& window, WorkspaceDb workspace)
{
    const WeakWindow weak = downgrade_app_window(window);
    window.navigation()->onOpenPage(
        guarded(weak, [workspace](AppWindowInterface& w, int page) { open_page(w, *workspace, page); }));
    window.work()->onRefreshWork(guarded(weak, reset_work_form));
}

void install_update_dialog_opener(AppWindowInterface& window)
{
    window.updates()->onOpenUpdateDialog(
        guarded(downgrade_app_window(window), [](AppWindowInterface& w) { w.updates()->setUpdateDialogOpen(true); }));
}

}  // namespace pelvo
