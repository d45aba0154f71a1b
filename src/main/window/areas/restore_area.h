/*
 * Keeps the two pieces of state behind a backup restore, a confirmation flag and a path, and
 * forwards three backup actions from QML to installed C++ handlers. The actions take no arguments
 * and do not read that state, so a handler that depends on the path or flag has to query the area
 * itself.
 */
#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <QString>
#include <QStringList>

#include "main/window/callback.h"
#include "main/window/row_list_model.h"
#include "main/window/rows.h"
#include "main/window/areas/forms.h"

namespace pelvo {

class RestoreArea final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the window")
    Q_PROPERTY(bool restoreConfirmOpen READ restoreConfirmOpen WRITE setRestoreConfirmOpen NOTIFY restoreConfirmOpenChanged)
    Q_PROPERTY(QString restoreBackupPath READ restoreBackupPath WRITE setRestoreBackupPath NOTIFY restoreBackupPathChanged)

public:
    explicit RestoreArea(QObject* parent) : QObject(parent) {}
    // The callback members receive a pointer to this object, and collectCallbacks exposes their
    // addresses, so the area must stay where it was built.
    Q_DISABLE_COPY_MOVE(RestoreArea)

    [[nodiscard]] bool restoreConfirmOpen() const { return m_restoreConfirmOpen; }
    void setRestoreConfirmOpen(bool value)
    {
        if (m_restoreConfirmOpen == value)
            return;
        // Changing the flag runs no callback: opening or closing the confirmation is separate from
        // confirmRestoreBackup.
        m_restoreConfirmOpen = value;
        emit restoreConfirmOpenChanged();
    }
    [[nodiscard]] const QString& restoreBackupPath() const { return m_restoreBackupPath; }
    void setRestoreBackupPath(const QString& value)
    {
        if (m_restoreBackupPath == value)
            return;
        // The path is stored as given, with no check that it exists. An empty string over the
        // initial null one counts as equal and emits nothing.
        m_restoreBackupPath = value;
        emit restoreBackupPathChanged();
    }
    // choose-restore-backup; installed by wire_backup_and_handover_callbacks
    Q_INVOKABLE void chooseRestoreBackup() { m_chooseRestoreBackup.invoke(); }
    void onChooseRestoreBackup(Callback<>::Handler handler) { m_chooseRestoreBackup.install(std::move(handler)); }
    // confirm-restore-backup; installed by wire_backup_and_handover_callbacks
    Q_INVOKABLE void confirmRestoreBackup() { m_confirmRestoreBackup.invoke(); }
    // confirmRestoreBackup does not close the confirmation; restoreConfirmOpen stays as it is
    // until somebody writes false.
    void onConfirmRestoreBackup(Callback<>::Handler handler) { m_confirmRestoreBackup.install(std::move(handler)); }
    // save-full-backup; installed by wire_backup_and_handover_callbacks
    Q_INVOKABLE void saveFullBackup() { m_saveFullBackup.invoke(); }
    void onSaveFullBackup(Callback<>::Handler handler) { m_saveFullBackup.install(std::move(handler)); }

    // Every callback slot of this object, in table order.
    void collectCallbacks(std::vector<CallbackEntry>& out)
    {
        // Adds three entries to whatever the list already holds. They point into this object and
        // are usable only while it lives.
        out.push_back({"choose-restore-backup", "wire_backup_and_handover_callbacks", &m_chooseRestoreBackup});
        out.push_back({"confirm-restore-backup", "wire_backup_and_handover_callbacks", &m_confirmRestoreBackup});
        out.push_back({"save-full-backup", "wire_backup_and_handover_callbacks", &m_saveFullBackup});
    }

signals:
    void restoreConfirmOpenChanged();
    void restoreBackupPathChanged();

private:
    bool m_restoreConfirmOpen{false};
    // Starts as a null string, so isEmpty() tells whether a path has been set.
    QString m_restoreBackupPath;
    Callback<> m_chooseRestoreBackup{this};
    Callback<> m_confirmRestoreBackup{this};
    Callback<> m_saveFullBackup{this};
};

}  // namespace pelvo
