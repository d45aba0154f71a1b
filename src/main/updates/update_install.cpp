// The in-app update half of UpdatesController: download, verification
// before installation, backup and the installer hand-off.

#include "main/updates/updates_controller.h"

#include <thread>

#include "main/preferences/preferences.h"
#include "main/window/app_window.h"
#include "main/window/ui_posting.h"
#include "process/program_path.h"
#include "storage/backup.h"
#include "updates/build_settings.h"
#include "updates/package_download.h"
#include "updates/update_events.h"

namespace pelvo {

namespace {

// Shown by takeDownload once the package is held; until installUpdate is called, nothing has been
// installed or backed up.
constexpr const char* kDownloadVerified =
    "Download verified. Save your work, then install and restart. A workspace backup will be created first. "
    "PELVO closes to start the new AppImage; a deb or rpm installer may ask for confirmation.";

// Dereferences db without a test, so callers make sure first that a workspace is attached. A
// report that cannot be queued is only logged and never changes the outcome of the download or
// installation.
void queue_or_log(const WorkspaceDb& db, const char* event, const std::string& version)
{
    if (auto r = queue_update_event(db->db(), event, std::nullopt, version); !r)
        log_update_report_failure(r.error());
}

}  // namespace

void UpdatesController::applyDownloadProgress(std::uint64_t downloaded, std::uint64_t total)
{
    // Calls are posted from the worker and can still arrive after takeDownload has shown the final
    // state; dropping them keeps that text in place. A total of 0 would make the division below
    // meaningless. For example, 25 of 100 bytes gives 0.25.
    if (!m_updateBusy || m_updatePackageReady || total == 0)
        return;
    setUpdateProgress(static_cast<float>(downloaded) / static_cast<float>(total));
    setUpdateStatusText(QString::fromStdString(download_progress_text(downloaded, total)));
}

// The preconditions are tested on the UI thread, each with its own message, then a detached worker
// downloads and sends one outcome, which pollUpdateInstall passes to takeDownload. m_jobRunning is
// shared with installUpdate, so a download and an installation never overlap.
void UpdatesController::downloadUpdate()
{
    if (sampleMode() || m_jobRunning || !m_db)
        return;
    bool present = false;
    // present tells a missing release from a stored one that was refused. The source is tested
    // before it, because without a source present is false too and the user would wrongly be told
    // to check first.
    auto release = cachedRelease(&present);
    if (!m_source) {
        setUpdateStatusText(QString::fromUtf8(kUpdatesNotConfigured));
        return;
    }
    if (!present) {
        setUpdateStatusText(QStringLiteral("Check for updates first"));
        return;
    }
    if (!release) {
        setUpdateStatusText(QString::fromStdString(release.error()));
        return;
    }
    // The cached release stays stored after it has been installed, so it can be the very version
    // that is running.
    if (!is_newer_version(release->version, kRunningVersion)) {
        setUpdateStatusText(QStringLiteral("No newer version is available"));
        return;
    }
    auto package = choose_update_package(release->packages, detect_package_format());
    if (!package) {
        setUpdateStatusText(QStringLiteral(
            "This release has no verified update package for this system. Try again after publication completes."));
        return;
    }
    if (!m_db->path) {
        setUpdateStatusText(QStringLiteral("Demo workspaces do not create disk backups."));
        return;
    }
    // A workspace at /data/work.db and version 1.4.0 give /data/updates/1.4.0. A bare file name
    // has an empty parent path, which becomes the current directory.
    const auto parent = m_db->path->parent_path();
    const auto cache = (parent.empty() ? std::filesystem::path(".") : parent) / "updates" / release->version;

    // The earlier package is given up before the new download starts, so a failure leaves nothing
    // to install. The ready flag must go down as well, because applyDownloadProgress ignores
    // progress while it is up.
    m_held.reset();
    setUpdatePackageReady(false);
    setUpdateProgress(0.0);
    setUpdateBusy(true);
    setUpdateStatusText(QStringLiteral("Starting download..."));
    m_jobRunning = true;
    // Cleared before the thread exists: a cancel left from an earlier job would stop this one at
    // once, and clearing it on the worker could erase a cancel made in the meantime.
    m_cancel->store(false);
    queue_or_log(m_db, "download_started", release->version);

    try {
        // The detached thread may outlive the controller, so it captures copies and shared
        // pointers and never this.
        std::thread([package = *package, cache, version = release->version, cancel = m_cancel,
                     window = downgrade_app_window(m_app), channel = m_downloadChannel,
                     curl = system_curl_path(), sha256sum = system_program("sha256sum")] {
            // Starts out as a failure, so an exception still produces an outcome. Without one,
            // m_jobRunning would stay set and block later downloads and installations.
            DownloadOutcome outcome{std::unexpected(std::string(kToolFailed)), package, version};
            try {
                DownloadProgress progress(package.size, [window](std::uint64_t done, std::uint64_t total) {
                    post_to_window(window, [done, total](AppWindowInterface& w) {
                        w.updates()->applyDownloadProgress(done, total);
                    });
                });
                outcome.result = download_update(DownloadJob{package, cache, cancel.get(), &progress, curl, sha256sum});
            } catch (...) {
                // The outcome above: a job always ends with one.
            }
            // Read after the download has ended, so a late cancel can accompany a successful
            // result. takeDownload looks at the result first and keeps such a package.
            outcome.cancelled = cancel->load();
            channel->send(std::move(outcome));
        }).detach();
    } catch (const std::system_error&) {
        // The std::thread constructor throws when no thread can be started. No outcome will arrive
        // then, so the busy state is undone here.
        m_jobRunning = false;
        setUpdateBusy(false);
        setUpdateStatusText(QStringLiteral("Could not start the download. Retry later."));
    }
}

void UpdatesController::installUpdate()
{
    if (sampleMode() || m_jobRunning || !m_held)
        return;
    // The user's own retention: an installation must not push older backups
    // out, nor prune by a default standing in for one that could not be read.
    std::uint64_t retention = 0;
    // Without a workspace the 0 is never used, because the database path below is then empty too
    // and the worker makes no backup.
    if (m_db) {
        auto stored = load_preferences(m_db->db());
        if (!stored) {
            setUpdateStatusText(
                QString::fromStdString("Could not back up workspace: the settings could not be read: " + stored.error().message()));
            return;
        }
        retention = static_cast<std::uint64_t>(clamp_backup_retention(stored->backup_retention));
    }
    // The worker gets its own copy, while m_held stays set until takeVerification decides whether
    // the package is dropped.
    VerifiedDownload held = *m_held;
    setUpdateBusy(true);
    setUpdateStatusText(QStringLiteral("Verifying package before installation..."));
    m_jobRunning = true;
    m_cancel->store(false);
    // Only the path goes to the worker, not the UI thread's database connection. It is empty for a
    // workspace that has no file.
    std::optional<std::filesystem::path> database = m_db ? m_db->path : std::nullopt;
    // Owned and joined: the program's end stops the verification, and a
    // backup already begun is finished, not cut off.
    const bool started = m_installs.start(
        ++m_installRuns, m_cancel,
        [held, cancel = m_cancel, channel = m_verifyChannel, sha256sum = system_program("sha256sum"), database,
         retention] {
            VerificationOutcome outcome{std::unexpected(std::string(kToolFailed)), held, std::nullopt};
            try {
                // Verified a second time because the file has been lying on disk since the
                // download. The backup follows only for a package that passed and was not
                // cancelled, so a refused one costs no copy.
                outcome.result = verify_update_package(held.path, held.package, *cancel, sha256sum);
                if (outcome.result && !cancel->load() && database)
                    outcome.backup = create_automatic_backup(*database, retention);
            } catch (...) {
            }
            channel->send(std::move(outcome));
        });
    // The held package is kept here, so the user can try again without another download.
    if (!started) {
        m_jobRunning = false;
        setUpdateBusy(false);
        setUpdateStatusText(QStringLiteral("Could not start the verification. Retry later."));
    }
}

// Runs on the install timer that startUpdates starts; no outcome is collected before that. Taking
// from a channel does not wait, so an idle tick costs little.
void UpdatesController::pollUpdateInstall()
{
    if (auto outcome = m_verifyChannel->try_take())
        takeVerification(std::move(*outcome));
    if (auto outcome = m_downloadChannel->try_take())
        takeDownload(std::move(*outcome));
}

void UpdatesController::takeVerification(VerificationOutcome outcome)
{
    // m_installRuns still names the worker that sent this outcome, because m_jobRunning has kept
    // another from starting.
    m_installs.join(m_installRuns);
    m_jobRunning = false;
    setUpdateBusy(false);
    std::string message;
    if (!outcome.result) {
        message = outcome.result.error();
    } else if (m_cancel->load()) {
        // Tested again here because the cancel may have come during the backup, after the worker's
        // own test.
        message = "Installation cancelled. Nothing was installed.";
    } else if (!m_db) {
        message = "Could not back up workspace: database operation failed";
    } else {
        // Made on the worker for a workspace file; here only without one.
        auto backup = outcome.backup ? std::move(*outcome.backup) : [&]() -> Result<std::filesystem::path> {
            // The outcome does not carry the retention, so it is read again. This path also runs
            // when the worker's backup ended in an exception and left no result.
            auto stored = load_preferences(m_db->db());
            if (!stored)
                return fail(AppError::refused("the settings could not be read: " + stored.error().message()));
            return create_automatic_backup(
                *m_db, static_cast<std::uint64_t>(clamp_backup_retention(stored->backup_retention)));
        }();
        // A failed backup ends the installation before the installer is launched.
        if (!backup) {
            message = "Could not back up workspace: " + backup.error().message();
        } else if (auto started = launch_installer(*outcome.result, outcome.download.path,
                                                   outcome.download.package.format, system_program("xdg-open"));
                   !started) {
            message = started.error();
        } else {
            // Queued before m_quit, which ends the program. An AppImage is replaced by its new
            // instance, while the other formats leave this window open beside the system
            // installer.
            queue_or_log(m_db, "install_started", outcome.download.version);
            if (outcome.download.package.format == "appimage")
                m_quit();
            else
                setUpdateStatusText(
                    QStringLiteral("System installer opened. Complete the installation, then restart PELVO."));
            // Skips the cleanup below, so the package stays held and the installation can be
            // started again.
            return;
        }
    }
    // Every failure above ends here: the package is dropped, and another attempt needs a new
    // download.
    m_held.reset();
    setUpdatePackageReady(false);
    setUpdateStatusText(QString::fromStdString(message));
}

void UpdatesController::takeDownload(DownloadOutcome outcome)
{
    m_jobRunning = false;
    setUpdateBusy(false);
    if (outcome.result) {
        if (m_db)
            queue_or_log(m_db, "download_verified", outcome.version);
        // Set before the ready flag, whose change lets QML offer the installation, and
        // installUpdate does nothing without a held package.
        m_held = VerifiedDownload{*outcome.result, outcome.package, outcome.version};
        setUpdatePackageReady(true);
        setUpdateProgress(1.0);
        setUpdateStatusText(QString::fromUtf8(kDownloadVerified));
        return;
    }
    // The distinction matters only for the report; the user sees the error text of the result in
    // both cases.
    if (m_db)
        queue_or_log(m_db, outcome.cancelled ? "download_cancelled" : "download_failed", outcome.version);
    setUpdateStatusText(QString::fromStdString(outcome.result.error()));
}

}  // namespace pelvo
