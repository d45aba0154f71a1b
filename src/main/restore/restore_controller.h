#pragma once

// Full backups to a file of the user's choice and restoring one after the
// confirmation dialog. QML calls the invokable methods
// (`app.restore.confirmRestoreBackup()`); each is the whole handler. None
// does anything while the sample workspace is open.

#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "storage/restore.h"

#include "main/window/joined_workers.h"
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
    // The chosen file is being copied and checked on a worker thread; the
    // confirmation stays open and shows how far it has come. "Cancel" stops it.
    Q_PROPERTY(bool restoreBusy READ restoreBusy NOTIFY restoreBusyChanged)
    Q_PROPERTY(QString restoreProgressText READ restoreProgressText NOTIFY restoreProgressTextChanged)
    // A full backup is being copied and checked on a worker thread.
    Q_PROPERTY(bool backupBusy READ backupBusy NOTIFY backupBusyChanged)

public:
    explicit RestoreController(AppWindowInterface& app);
    // Waits for a replacement in progress: the window never goes while a
    // worker writes to its workspace.
    ~RestoreController() override;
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
    // Copies and checks the kept file off the UI thread, then restores it;
    // success ends the program.
    Q_INVOKABLE virtual void confirmRestoreBackup();

    [[nodiscard]] bool restoreConfirmOpen() const { return m_restoreConfirmOpen; }
    [[nodiscard]] const QString& restoreBackupPath() const { return m_restoreBackupPath; }
    [[nodiscard]] bool restoreBusy() const { return static_cast<bool>(m_job); }
    // While a worker writes the restored content into the workspace file: a
    // read of the window's would wait for its lock, so timed reads skip a turn.
    [[nodiscard]] bool replacingWorkspace() const;
    [[nodiscard]] const QString& restoreProgressText() const { return m_restoreProgressText; }
    [[nodiscard]] bool backupBusy() const { return m_backupsRunning > 0; }

    void setRestoreConfirmOpen(bool v) { assign_property(this, m_restoreConfirmOpen, v, &RestoreController::restoreConfirmOpenChanged); }
    void setRestoreBackupPath(const QString& v) { assign_property(this, m_restoreBackupPath, v, &RestoreController::restoreBackupPathChanged); }

signals:
    void restoreConfirmOpenChanged();
    void restoreBackupPathChanged();
    void restoreBusyChanged();
    void restoreProgressTextChanged();
    void backupBusyChanged();

private:
    struct Job;

    [[nodiscard]] bool sampleMode() const;
    void keepBackup(const std::filesystem::path& path);
    void writeBackup(const std::filesystem::path& path);
    void showProgress(const std::shared_ptr<Job>& job, int percent);
    void watchProgress();
    void finishRestore(const std::shared_ptr<Job>& job, Result<PreparedRestore> prepared);
    // The replacement has ended on its worker: quit on success.
    void finishApply(const std::shared_ptr<Job>& job, const Status& applied);
    void setProgressText(const QString& text);
    // Ends the job in hand, if any; its late answer is then ignored.
    void dropJob();
    void refuse(const std::string& message);

    AppWindowInterface& m_app;
    WorkspaceDb m_db;
    platform::FileChooser* m_files = nullptr;
    std::function<bool()> m_workersBusy;
    std::function<void()> m_quit;

    bool m_restoreConfirmOpen = false;
    QString m_restoreBackupPath;
    std::optional<std::filesystem::path> m_heldPath;
    std::shared_ptr<Job> m_job;
    QTimer m_watchdog;
    QString m_restoreProgressText;
    int m_backupsRunning = 0;
    // The replacement running on its worker, if any, and the full backups
    // being written; both run to their end (joined on destruction).
    JoinedWorkers m_applying;
    std::uint64_t m_applies = 0;
    JoinedWorkers m_backups;
    std::uint64_t m_backupRuns = 0;
};

}  // namespace pelvo
