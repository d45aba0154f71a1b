#pragma once

// Full backups to a file of the user's choice and restoring one after the
// confirmation dialog. QML calls the invokable methods
// (`app.restore.confirmRestoreBackup()`); each is the whole handler. None
// does anything while the sample workspace is open.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <filesystem>
#include <functional>
#include <optional>

#include "main/window/property.h"
#include "main/window/workspace_cells.h"

namespace pelvo {

class AppWindowInterface;
namespace platform {
class FileChooser;
}

class RestoreController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the window")
    Q_PROPERTY(bool restoreConfirmOpen MEMBER m_restoreConfirmOpen NOTIFY restoreConfirmOpenChanged)
    // The chosen backup as the user reads it. The file itself is reached
    // through the path kept beside it; emptying this text forgets both.
    Q_PROPERTY(QString restoreBackupPath MEMBER m_restoreBackupPath NOTIFY restoreBackupPathChanged)

public:
    explicit RestoreController(AppWindowInterface& app);
    Q_DISABLE_COPY_MOVE(RestoreController)

    void attach(WorkspaceDb db, platform::FileChooser* files);
    // Whether a background worker can still write to the workspace (a port
    // check, later a discovery run); a restore is refused meanwhile. None
    // counts as never busy.
    void setWorkersBusy(std::function<bool()> busy) { m_workersBusy = std::move(busy); }
    // Ends the program after a restore; by default the event loop is ended
    // once the message has had time to show.
    void setQuit(std::function<void()> quit) { m_quit = std::move(quit); }

    Q_INVOKABLE virtual void saveFullBackup();
    // Asks for the backup file, keeps it and opens the confirmation.
    Q_INVOKABLE virtual void chooseRestoreBackup();
    // Restores the kept file; success ends the program.
    Q_INVOKABLE virtual void confirmRestoreBackup();

    [[nodiscard]] bool restoreConfirmOpen() const { return m_restoreConfirmOpen; }
    [[nodiscard]] const QString& restoreBackupPath() const { return m_restoreBackupPath; }
    [[nodiscard]] const std::optional<std::filesystem::path>& heldBackupPath() const { return m_heldPath; }

    void setRestoreConfirmOpen(bool v) { assign_property(this, m_restoreConfirmOpen, v, &RestoreController::restoreConfirmOpenChanged); }
    void setRestoreBackupPath(const QString& v) { assign_property(this, m_restoreBackupPath, v, &RestoreController::restoreBackupPathChanged); }

signals:
    void restoreConfirmOpenChanged();
    void restoreBackupPathChanged();

private:
    [[nodiscard]] bool sampleMode() const;
    void keepBackup(const std::filesystem::path& path);
    void writeBackup(const std::filesystem::path& path);

    AppWindowInterface& m_app;
    WorkspaceDb m_db;
    platform::FileChooser* m_files = nullptr;
    std::function<bool()> m_workersBusy;
    std::function<void()> m_quit;

    bool m_restoreConfirmOpen = false;
    QString m_restoreBackupPath;
    std::optional<std::filesystem::path> m_heldPath;
};

}  // namespace pelvo
