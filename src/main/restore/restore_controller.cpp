#include "main/restore/restore_controller.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <utility>

#include "main/platform/file_chooser.h"
#include "main/window/app_window.h"
#include "main/window/qt_text.h"
#include "main/window/status_line.h"
#include "workspace/full_backup.h"

namespace pelvo {

namespace {

// Long enough to read the message that the program is about to close.
constexpr int kQuitDelayMs = 2500;

}  // namespace

RestoreController::RestoreController(AppWindowInterface& app) : QObject(&app), m_app(app)
{
    // "Cancel" and Escape empty the text: the kept path goes with it.
    connect(this, &RestoreController::restoreBackupPathChanged, this, [this] {
        if (m_restoreBackupPath.isEmpty())
            m_heldPath.reset();
    });
}

void RestoreController::attach(WorkspaceDb db, platform::FileChooser* files)
{
    m_db = std::move(db);
    m_files = files;
}

bool RestoreController::sampleMode() const { return m_app.navigation()->sampleMode(); }

void RestoreController::saveFullBackup()
{
    if (sampleMode() || !m_db || !m_files)
        return;
    platform::FileRequest request;
    request.mode = platform::FileRequest::Mode::Save;
    request.title = kFullBackupSaveTitle;
    request.filter_name = kBackupFilterName;
    request.filter_extension = kBackupFilterExtension;
    request.suggested_name = kFullBackupSuggestedName;
    m_files->choose(request, [self = QPointer<RestoreController>(this)](std::optional<std::filesystem::path> path) {
        if (self && path)
            self->writeBackup(*path);
    });
}

void RestoreController::writeBackup(const std::filesystem::path& path)
{
    // The sample workspace may have opened while the chooser was shown.
    if (sampleMode())
        return;
    if (auto saved = save_full_backup(*m_db, path); !saved) {
        show_error_status(m_app, saved.error());
        return;
    }
    show_status(m_app, full_backup_saved_text(path));
}

void RestoreController::chooseRestoreBackup()
{
    if (sampleMode() || !m_files)
        return;
    platform::FileRequest request;
    request.mode = platform::FileRequest::Mode::Open;
    request.title = kRestoreChooseTitle;
    request.filter_name = kBackupFilterName;
    request.filter_extension = kBackupFilterExtension;
    m_files->choose(request, [self = QPointer<RestoreController>(this)](std::optional<std::filesystem::path> path) {
        if (self && path)
            self->keepBackup(*path);
    });
}

void RestoreController::keepBackup(const std::filesystem::path& path)
{
    if (sampleMode())
        return;
    // The path first: emptying the text would forget it.
    setRestoreBackupPath(to_qstring(path_display_text(path)));
    m_heldPath = path;
    setRestoreConfirmOpen(true);
}

void RestoreController::confirmRestoreBackup()
{
    if (sampleMode() || !m_db)
        return;
    if (!m_restoreConfirmOpen || m_restoreBackupPath.isEmpty() || !m_heldPath)
        return;
    const bool busy = m_workersBusy && m_workersBusy();
    RestoreOutcome outcome = confirm_restore_backup(*m_db, *m_heldPath, busy);
    if (outcome.quit) {
        // Until the program closes, the window shows the restored data.
        m_app.navigation()->reloadWorkspaceViews();
        // The confirmation goes so the status line with the message shows.
        setRestoreConfirmOpen(false);
        setRestoreBackupPath({});
        show_status(m_app, outcome.message);
        // Queued, so the window paints the message before the loop ends.
        if (m_quit) {
            m_quit();
        } else {
            QTimer::singleShot(kQuitDelayMs, QCoreApplication::instance(), [] { QCoreApplication::quit(); });
        }
        return;
    }
    setRestoreConfirmOpen(false);
    setRestoreBackupPath({});
    show_error_message(m_app, outcome.message);
}

}  // namespace pelvo
