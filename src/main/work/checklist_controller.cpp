/*
 * Reads and changes the checklist steps of the work item selected in the work area, and keeps the
 * dialog's rows in line with what is stored. Each write handler checks that a workspace is
 * attached, fixes the item's id, writes through `db::save_when_unlocked`, and then either reports
 * the error and stops or goes on to `changed`. That method reads the steps again and, when the
 * item's progress may have moved, the work list as well.
 */
#include "main/work/checklist_controller.h"

#include <sqlite3.h>

#include "main/window/app_window.h"
#include "main/window/qt_text.h"
#include "main/window/status_line.h"
#include "storage/work_checklist.h"

namespace pelvo {

namespace {

constexpr const char* kInactiveWork = "This work is no longer the selected, active work; nothing was added";
constexpr const char* kStaleChecklist = "This checklist step is no longer part of the selected work; nothing was changed";

}  // namespace

ChecklistController::ChecklistController(AppWindowInterface& app) : QObject(&app), m_app(app) {}

void ChecklistController::attach(WorkspaceDb db) { m_db = std::move(db); }

// The handle is asked for at each use, because the `Workspace` behind the shared pointer can be
// swapped. Nothing here checks for null, so callers test `attached()` first.
sqlite3* ChecklistController::db() const { return m_db->db(); }

qint64 ChecklistController::selectedWorkId() const { return m_app.work()->selectedWorkId(); }

Status ChecklistController::refresh(qint64 workId)
{
    if (!attached())
        return {};
    auto items = list_checklist_items(db(), workId);
    if (!items) {
        // Steps from before would stand under this item's title.
        m_checklistRows.clear();
        return fail(items.error());
    }
    QList<ChecklistRow> rows;
    for (const ChecklistItem& item : *items)
        rows.append({to_qstring(item.title), item.id, item.completed});
    m_checklistRows.resetRows(std::move(rows));
    return {};
}

void ChecklistController::clear()
{
    m_checklistRows.clear();
    assign_property(this, m_newChecklistItem, QString(), &ChecklistController::newChecklistItemChanged);
    setChecklistDialogOpen(false);
}

void ChecklistController::openChecklist()
{
    if (!attached() || selectedWorkId() <= 0)
        return;
    // The steps are read before the dialog opens; a failed read gives a message and no dialog with
    // an empty list.
    if (auto r = refresh(selectedWorkId()); !r) {
        show_error_message(m_app, "Checklist could not be read: " + r.error().message());
        return;
    }
    setChecklistDialogOpen(true);
}

void ChecklistController::changed(const char* message, bool progress)
{
    // Two reads can fail but only one error is reported: that of the steps if there is one, else
    // that of the list.
    Status reread = refresh(selectedWorkId());
    if (Status listed = progress ? m_app.work()->refreshList() : Status{}; !listed && reread)
        reread = listed;
    // A tick or a move says nothing when all went well.
    if (message || !reread)
        show_stored(m_app, message ? message : "Checklist step saved", reread);
}

void ChecklistController::showError(const AppError& error)
{
    // A step or item gone since the list was read, or one of another item.
    const bool stale = error.kind == ErrorKind::Conflict ||
                       (error.kind == ErrorKind::Database && (error.sqlite_code & 0xff) == SQLITE_NOTFOUND);
    // Extended SQLite codes carry the primary code in their low byte, hence the mask above: 517 &
    // 0xff is 5, SQLITE_BUSY, which is not stale and is reported as itself.
    if (stale)
        show_error_message(m_app, kStaleChecklist);
    else
        show_error_status(m_app, error);
}

void ChecklistController::addChecklistItem(qint64 workId)
{
    const QString title = m_newChecklistItem;
    if (!attached() || workId <= 0)
        return;
    const std::string step = to_utf8(title);
    // The dialog passes the item it shows. If another one is selected by now, a conflict is made
    // here without touching the database, and it ends in the same message as a conflict from the
    // write.
    auto added = workId == selectedWorkId()
                     ? db::save_when_unlocked([&] { return add_checklist_item(db(), workId, step); })
                     : Result<std::int64_t>(fail(AppError::conflict()));
    if (!added) {
        if (added.error().kind == ErrorKind::Conflict)
            show_error_message(m_app, kInactiveWork);
        else
            show_error_status(m_app, added.error());
        return;
    }
    // Cleared only after a successful write, so a refused step keeps its typed text for another
    // try.
    assign_property(this, m_newChecklistItem, QString(), &ChecklistController::newChecklistItemChanged);
    changed("Checklist item added", true);
}

void ChecklistController::setChecklistItemDone(qint64 stepId, bool done)
{
    if (!attached())
        return;
    const qint64 work = selectedWorkId();
    if (auto r = db::save_when_unlocked([&] { return set_checklist_item_done(db(), work, stepId, done); }); !r) {
        showError(r.error());
        return;
    }
    changed(nullptr, true);
}

void ChecklistController::moveChecklistItem(qint64 stepId, int direction)
{
    if (!attached())
        return;
    const qint64 work = selectedWorkId();
    if (auto r = db::save_when_unlocked([&] { return move_checklist_item(db(), work, stepId, direction); }); !r) {
        showError(r.error());
        return;
    }
    // The order is not part of the list's progress.
    changed(nullptr, false);
}

void ChecklistController::deleteChecklistItem(qint64 stepId)
{
    if (!attached())
        return;
    const qint64 work = selectedWorkId();
    if (auto r = db::save_when_unlocked([&] { return delete_checklist_item(db(), work, stepId); }); !r) {
        showError(r.error());
        return;
    }
    changed("Checklist item deleted", true);
}

}  // namespace pelvo
