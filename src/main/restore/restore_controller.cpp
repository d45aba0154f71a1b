#include "main/restore/restore_controller.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <thread>
#include <utility>

#include "main/platform/file_chooser.h"
#include "main/window/app_window.h"
#include "main/window/qt_text.h"
#include "main/window/status_line.h"
#include "main/window/ui_posting.h"
#include "workspace/full_backup.h"

namespace pelvo {

namespace {

// Long enough to read the message that the program is about to close.
constexpr int kQuitDelayMs = 2500;
// How often the confirmation checks that the copy still moves.
constexpr int kWatchIntervalMs = 1000;

std::int64_t steady_ms()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

// One restore being prepared on its worker thread. The worker keeps its own
// reference, so a job the window dropped ends quietly.
struct RestoreController::Job {
    std::atomic<bool> cancel{false};
    std::atomic<std::int64_t> last_progress_ms{steady_ms()};
    std::atomic<bool> copying{true};
    bool applying = false;  // UI thread only: the replacement has begun
    std::filesystem::path source;
    int shown_percent = -1;  // UI thread only
};

RestoreController::RestoreController(AppWindowInterface& app) : QObject(&app), m_app(app)
{
    connect(&m_watchdog, &QTimer::timeout, this, [this] { watchProgress(); });
    // "Cancel" and Escape empty the text: the kept path goes with it, and a
    // copy in progress stops.
    connect(this, &RestoreController::restoreBackupPathChanged, this, [this] {
        // A replacement under way cannot be stopped halfway: it finishes.
        if (m_restoreBackupPath.isEmpty() && !(m_job && m_job->applying)) {
            m_heldPath.reset();
            dropJob();
        }
    });
}

RestoreController::~RestoreController() = default;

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
    if (sampleMode() || !m_db)
        return;
    if (!m_db->path) {
        if (auto saved = save_full_backup(*m_db, path); !saved)
            show_error_status(m_app, saved.error());
        else
            show_status(m_app, full_backup_saved_text(path));
        return;
    }
    // The copy and its checks run on a worker with a read-only connection of
    // its own, so the window stays responsive; the workspace is only read.
    // The user asked for it, so it has no stop flag: the close and the
    // program's end wait for it.
    const std::uint64_t generation = ++m_backupRuns;
    const bool started =
        m_backups.start(generation, nullptr, [window = downgrade_app_window(m_app), database = *m_db->path, path, generation] {
            auto saved = std::make_shared<Status>(save_full_backup(database, path));
            post_to_window(window, [saved, path, generation](AppWindowInterface& w) {
                RestoreController* self = w.restore();
                self->m_backups.join(generation);
                --self->m_backupsRunning;
                emit self->backupBusyChanged();
                if (!*saved)
                    show_error_status(w, saved->error());
                else
                    show_status(w, full_backup_saved_text(path));
            });
        });
    if (!started) {
        show_error_message(m_app, std::string(kFullBackupNotSavedPrefix) + "no worker could be started");
        return;
    }
    ++m_backupsRunning;
    emit backupBusyChanged();
    show_status(m_app, "Saving the full backup to " + path_display_text(path) + "…");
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
    if (sampleMode() || !m_db || m_job)
        return;
    if (!m_restoreConfirmOpen || m_restoreBackupPath.isEmpty() || !m_heldPath)
        return;
    if (m_workersBusy && m_workersBusy()) {
        refuse(kRestoreWhileBusyText);
        return;
    }
    // The restore waits for another program's lock as a save does.
    auto target = db::save_when_unlocked([&] { return restore_target(*m_db); });
    if (!target) {
        refuse(target.error().message());
        return;
    }

    // The copy and its checks take as long as the file is large: a worker
    // does them, and another one the replacement after them.
    auto job = std::make_shared<Job>();
    job->source = *m_heldPath;
    m_job = job;
    emit restoreBusyChanged();
    showProgress(job, 0);
    m_watchdog.start(kWatchIntervalMs);

    std::thread([job, target = *target, window = downgrade_app_window(m_app)] {
        CopyProgress progress;
        progress.cancel = &job->cancel;
        progress.report = [job, window](std::uint64_t copied, std::uint64_t total) {
            job->last_progress_ms = steady_ms();
            const int percent = total == 0 ? 100 : static_cast<int>(copied * 100 / total);
            if (copied >= total)
                job->copying = false;
            post_to_window(window, [job, percent](AppWindowInterface& w) { w.restore()->showProgress(job, percent); });
        };
        auto prepared = std::make_shared<Result<PreparedRestore>>(prepare_restore(target, job->source, progress));
        post_to_window(window, [job, prepared](AppWindowInterface& w) {
            w.restore()->finishRestore(job, std::move(*prepared));
        });
    }).detach();
}

void RestoreController::showProgress(const std::shared_ptr<Job>& job, int percent)
{
    if (job != m_job || percent == job->shown_percent)
        return;
    job->shown_percent = percent;
    setProgressText(percent < 100 ? QStringLiteral("Copying the backup file: %1%").arg(percent)
                                  : QStringLiteral("Checking the backup file…"));
}

void RestoreController::setProgressText(const QString& text)
{
    assign_property(this, m_restoreProgressText, text, &RestoreController::restoreProgressTextChanged);
}

void RestoreController::watchProgress()
{
    // A read that never returns gives no error; the copy standing still does.
    if (!m_job || !m_job->copying)
        return;
    const auto still = std::chrono::milliseconds(steady_ms() - m_job->last_progress_ms.load());
    if (still <= kRestoreStallLimit)
        return;
    const std::string source = path_display_text(m_job->source);
    refuse("Choose a backup file: " + source + " gives no data");
}

void RestoreController::dropJob()
{
    if (!m_job)
        return;
    m_job->cancel = true;
    m_watchdog.stop();
    m_job.reset();
    emit restoreBusyChanged();
    assign_property(this, m_restoreProgressText, QString(), &RestoreController::restoreProgressTextChanged);
}

void RestoreController::refuse(const std::string& message)
{
    dropJob();
    setRestoreConfirmOpen(false);
    setRestoreBackupPath({});
    show_error_message(m_app, message);
}

void RestoreController::finishRestore(const std::shared_ptr<Job>& job, Result<PreparedRestore> prepared)
{
    if (job != m_job)
        return;  // cancelled or given up; its copy goes with `prepared`
    dropJob();
    if (!prepared) {
        refuse(prepared.error().message());
        return;
    }
    // The sample workspace may have opened, or a worker started, meanwhile.
    if (sampleMode() || !m_db) {
        refuse(kRestoreCancelledText);
        return;
    }
    if (m_workersBusy && m_workersBusy()) {
        refuse(kRestoreWhileBusyText);
        return;
    }
    if (!m_db->path) {
        const Status applied = apply_restore(*m_db, std::move(*prepared));
        finishApply(job, applied);
        return;
    }
    // The replacement copies the whole file: a worker does it through a
    // connection of its own while the confirmation stays up (it blocks the
    // window's input) and says so. It cannot be cancelled halfway, and the
    // window waits for it before it goes.
    m_job = job;
    job->applying = true;
    emit restoreBusyChanged();
    setProgressText(QStringLiteral("Replacing the workspace…"));
    auto held = std::make_shared<PreparedRestore>(std::move(*prepared));
    const std::uint64_t generation = ++m_applies;
    // No stop flag: a replacement runs to its end.
    const bool started = m_applying.start(generation, nullptr,
                     [window = downgrade_app_window(m_app), job, held, database = *m_db->path, generation] {
                         auto applied = std::make_shared<Status>(apply_restore_to_file(database, std::move(*held)));
                         post_to_window(window, [job, applied, generation](AppWindowInterface& w) {
                             w.restore()->m_applying.join(generation);
                             w.restore()->finishApply(job, *applied);
                         });
                     });
    if (!started)
        refuse("The backup could not be restored: no worker could be started. The workspace is unchanged.");
}

bool RestoreController::replacingWorkspace() const { return m_job && m_job->applying; }

void RestoreController::finishApply(const std::shared_ptr<Job>& job, const Status& applied)
{
    if (job == m_job) {
        m_job.reset();
        emit restoreBusyChanged();
        setProgressText({});
    }
    if (!applied) {
        refuse(applied.error().message());
        return;
    }
    // Until the program closes, the window shows the restored data.
    m_app.navigation()->reloadWorkspaceViews();
    // The confirmation goes so the status line with the message shows.
    setRestoreConfirmOpen(false);
    setRestoreBackupPath({});
    show_status(m_app, restore_done_text(job->source));
    // Queued, so the window paints the message before the loop ends.
    if (m_quit) {
        m_quit();
    } else {
        QTimer::singleShot(kQuitDelayMs, QCoreApplication::instance(), [] { QCoreApplication::quit(); });
    }
}

}  // namespace pelvo
