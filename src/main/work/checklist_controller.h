#pragma once

// The checklist dialog of the work item in the editor: its steps, the text
// typed for a new one, and the handlers of the dialog's buttons
// (`app.checklist.addChecklistItem(...)`). The work area says which item is
// selected and shows each step's progress in its list.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "main/window/app_cells.h"
#include "main/window/property.h"
#include "main/window/row_list_model.h"
#include "main/window/rows.h"
#include "storage/app_error.h"

struct sqlite3;

namespace pelvo {

class AppWindowInterface;

class ChecklistController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the window")
    Q_PROPERTY(bool checklistDialogOpen READ checklistDialogOpen WRITE setChecklistDialogOpen NOTIFY checklistDialogOpenChanged)
    Q_PROPERTY(pelvo::RowListModelBase* checklistRows READ checklistRowsModel CONSTANT)
    Q_PROPERTY(QString newChecklistItem MEMBER m_newChecklistItem NOTIFY newChecklistItemChanged)

public:
    explicit ChecklistController(AppWindowInterface& app);
    Q_DISABLE_COPY_MOVE(ChecklistController)

    void attach(WorkspaceDb db);

    // Reads the steps of a work item again; a failed read leaves none.
    Status refresh(qint64 workId);
    // No steps, no typed text, the dialog closed: the editor starts anew.
    void clear();

    [[nodiscard]] bool checklistDialogOpen() const { return m_checklistDialogOpen; }
    void setChecklistDialogOpen(bool value) { assign_property(this, m_checklistDialogOpen, value, &ChecklistController::checklistDialogOpenChanged); }
    [[nodiscard]] RowListModel<ChecklistRow>& checklistRows() { return m_checklistRows; }
    [[nodiscard]] RowListModelBase* checklistRowsModel() { return &m_checklistRows; }

    // "Checklist": the checklist dialog of the selected, stored item.
    Q_INVOKABLE virtual void openChecklist();
    // A step is named by its id and acts only within the selected, active
    // item: a stale id changes nothing and says so on the status line.
    // Adds `newChecklistItem` to the item the dialog shows (`workId`).
    Q_INVOKABLE virtual void addChecklistItem(qint64 workId);
    Q_INVOKABLE virtual void setChecklistItemDone(qint64 stepId, bool done);
    Q_INVOKABLE virtual void moveChecklistItem(qint64 stepId, int direction);
    Q_INVOKABLE virtual void deleteChecklistItem(qint64 stepId);

signals:
    void checklistDialogOpenChanged();
    void newChecklistItemChanged();

private:
    [[nodiscard]] sqlite3* db() const;
    [[nodiscard]] bool attached() const { return m_db != nullptr; }
    [[nodiscard]] qint64 selectedWorkId() const;
    // After a stored change: the steps and, with `progress`, the work list's
    // progress read again; a failed read says the change was stored.
    void changed(const char* message, bool progress);
    // A write's failure on the status line.
    void showError(const AppError& error);

    AppWindowInterface& m_app;
    WorkspaceDb m_db;
    bool m_checklistDialogOpen{false};
    RowListModel<ChecklistRow> m_checklistRows{this};
    QString m_newChecklistItem;
};

}  // namespace pelvo
