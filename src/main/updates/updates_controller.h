#pragma once

#include <QObject>

#include "main/platform/clock.h"
#include "main/window/joined_workers.h"
#include "main/window/property.h"

#include "main/window/workspace_cells.h"
#include <QtQml/qqmlregistration.h>
#include <QString>
#include <QStringList>

#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "updates/one_shot.h"
#include "updates/package_verify.h"
#include "updates/release.h"
#include "updates/update_exchange.h"
#include "updates/update_source.h"

namespace pelvo {

class AppWindowInterface;

// Shared between the UI thread, which sets it, and a worker, which polls it.
using UpdateCancelFlag = std::atomic<bool>;

// The package held for installation once it was downloaded and verified.
struct VerifiedDownload {
    std::filesystem::path path;
    Package package;
    std::string version;
};

struct DownloadOutcome {
    Refusal<std::filesystem::path> result;
    Package package;
    std::string version;
    bool cancelled = false;
};

// The held package checked again, with the descriptor that was checked.
struct VerificationOutcome {
    Refusal<VerifiedFile> result;
    VerifiedDownload download;
    // The automatic backup the worker made once the package verified (none:
    // not made there), so the window never waits for the copy.
    std::optional<Result<std::filesystem::path>> backup;
};

// The release check (at start-up, once a day, on request), the optional
// event reports, and the in-app update: download, verification, backup and
// the installer hand-off. Workers report through one-message channels that
// two 200 ms timers drain; progress is posted to the UI thread.
class UpdatesController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the window")
    Q_PROPERTY(bool updateAutoCheck READ updateAutoCheck WRITE setUpdateAutoCheck NOTIFY updateAutoCheckChanged)
    Q_PROPERTY(QString availableUpdateVersion READ availableUpdateVersion WRITE setAvailableUpdateVersion NOTIFY availableUpdateVersionChanged)
    Q_PROPERTY(QString updateCurrentVersion READ updateCurrentVersion WRITE setUpdateCurrentVersion NOTIFY updateCurrentVersionChanged)
    Q_PROPERTY(bool updateCheckRunning READ updateCheckRunning WRITE setUpdateCheckRunning NOTIFY updateCheckRunningChanged)
    Q_PROPERTY(bool updateDialogOpen READ updateDialogOpen WRITE setUpdateDialogOpen NOTIFY updateDialogOpenChanged)
    Q_PROPERTY(bool updatePackageReady READ updatePackageReady WRITE setUpdatePackageReady NOTIFY updatePackageReadyChanged)
    Q_PROPERTY(bool updateReports READ updateReports WRITE setUpdateReports NOTIFY updateReportsChanged)
    Q_PROPERTY(bool updatePackageIsAppimage READ updatePackageIsAppimage WRITE setUpdatePackageIsAppimage NOTIFY updatePackageIsAppimageChanged)
    Q_PROPERTY(QString updateCheckStatus READ updateCheckStatus WRITE setUpdateCheckStatus NOTIFY updateCheckStatusChanged)
    Q_PROPERTY(bool updateBusy READ updateBusy WRITE setUpdateBusy NOTIFY updateBusyChanged)
    Q_PROPERTY(double updateProgress READ updateProgress WRITE setUpdateProgress NOTIFY updateProgressChanged)
    Q_PROPERTY(QString updateStatusText READ updateStatusText WRITE setUpdateStatusText NOTIFY updateStatusTextChanged)
    // The host the release check contacts; empty when updates are not configured.
    Q_PROPERTY(QString updateHost READ updateHost NOTIFY updateHostChanged)

public:
    explicit UpdatesController(AppWindowInterface& app);
    Q_DISABLE_COPY_MOVE(UpdatesController)

    [[nodiscard]] bool updateAutoCheck() const { return m_updateAutoCheck; }
    void setUpdateAutoCheck(bool value) { assign_property(this, m_updateAutoCheck, value, &UpdatesController::updateAutoCheckChanged); }
    [[nodiscard]] const QString& availableUpdateVersion() const { return m_availableUpdateVersion; }
    void setAvailableUpdateVersion(const QString& value) { assign_property(this, m_availableUpdateVersion, value, &UpdatesController::availableUpdateVersionChanged); }
    [[nodiscard]] const QString& updateCurrentVersion() const { return m_updateCurrentVersion; }
    void setUpdateCurrentVersion(const QString& value) { assign_property(this, m_updateCurrentVersion, value, &UpdatesController::updateCurrentVersionChanged); }
    [[nodiscard]] bool updateCheckRunning() const { return m_updateCheckRunning; }
    void setUpdateCheckRunning(bool value) { assign_property(this, m_updateCheckRunning, value, &UpdatesController::updateCheckRunningChanged); }
    [[nodiscard]] bool updateDialogOpen() const { return m_updateDialogOpen; }
    void setUpdateDialogOpen(bool value) { assign_property(this, m_updateDialogOpen, value, &UpdatesController::updateDialogOpenChanged); }
    [[nodiscard]] bool updatePackageReady() const { return m_updatePackageReady; }
    void setUpdatePackageReady(bool value) { assign_property(this, m_updatePackageReady, value, &UpdatesController::updatePackageReadyChanged); }
    [[nodiscard]] bool updateReports() const { return m_updateReports; }
    void setUpdateReports(bool value) { assign_property(this, m_updateReports, value, &UpdatesController::updateReportsChanged); }
    [[nodiscard]] bool updatePackageIsAppimage() const { return m_updatePackageIsAppimage; }
    void setUpdatePackageIsAppimage(bool value) { assign_property(this, m_updatePackageIsAppimage, value, &UpdatesController::updatePackageIsAppimageChanged); }
    [[nodiscard]] const QString& updateCheckStatus() const { return m_updateCheckStatus; }
    void setUpdateCheckStatus(const QString& value) { assign_property(this, m_updateCheckStatus, value, &UpdatesController::updateCheckStatusChanged); }
    [[nodiscard]] bool updateBusy() const { return m_updateBusy; }
    void setUpdateBusy(bool value) { assign_property(this, m_updateBusy, value, &UpdatesController::updateBusyChanged); }
    [[nodiscard]] double updateProgress() const { return m_updateProgress; }
    void setUpdateProgress(double value) { assign_property(this, m_updateProgress, value, &UpdatesController::updateProgressChanged); }
    [[nodiscard]] const QString& updateStatusText() const { return m_updateStatusText; }
    void setUpdateStatusText(const QString& value) { assign_property(this, m_updateStatusText, value, &UpdatesController::updateStatusTextChanged); }
    Q_INVOKABLE virtual void openUpdateDialog();
    // Stops a running download through the flag the worker polls.
    Q_INVOKABLE virtual void cancelUpdateDownload();
    Q_INVOKABLE virtual void checkForUpdates();
    Q_INVOKABLE virtual void downloadUpdate();
    Q_INVOKABLE virtual void installUpdate();
    Q_INVOKABLE virtual void saveUpdateSettings();

    // The workspace the update switches are stored in.
    void attach(WorkspaceDb db) { m_db = std::move(db); }

    // Start-up, once the lists are loaded: the version, the switches, the
    // baseline, a cached newer release, the two poll timers and the first
    // check when one is due.
    void startUpdates();

    // The timer bodies; public so tests drive them without timers.
    void pollUpdateCheck();
    void pollUpdateInstall();
    // Starts an exchange unless one runs, the demo is open or updates are
    // not configured.
    void startUpdateCheck(bool checkRelease);

    // For tests and the start-up: where updates come from (nothing: not
    // configured), the clocks, and how the program quits after starting a
    // new AppImage.
    void setUpdateSource(std::optional<UpdateSource> source)
    {
        m_source = std::move(source);
        emit updateHostChanged();
    }
    [[nodiscard]] QString updateHost() const { return m_source ? QString::fromStdString(m_source->host) : QString(); }
    void setQuit(std::function<void()> quit) { m_quit = std::move(quit); }

signals:
    void updateAutoCheckChanged();
    void availableUpdateVersionChanged();
    void updateCurrentVersionChanged();
    void updateCheckRunningChanged();
    void updateDialogOpenChanged();
    void updatePackageReadyChanged();
    void updateReportsChanged();
    void updatePackageIsAppimageChanged();
    void updateCheckStatusChanged();
    void updateBusyChanged();
    void updateProgressChanged();
    void updateStatusTextChanged();
    void updateHostChanged();

private:
    void showAvailable(const Release& release);
    Refusal<Release> cachedRelease(bool* present) const;
    void applyDownloadProgress(std::uint64_t downloaded, std::uint64_t total);
    void takeVerification(VerificationOutcome outcome);
    void takeDownload(DownloadOutcome outcome);
    void showCheck(const UpdateExchangeOutcome& outcome);
    // False while another program's lock keeps it from being stored.
    bool storeCheck(const UpdateExchangeOutcome& outcome);
    [[nodiscard]] bool sampleMode() const;
    [[nodiscard]] const platform::Clock& clock() const;

    AppWindowInterface& m_app;
    WorkspaceDb m_db;
    std::shared_ptr<UpdateCancelFlag> m_cancel = std::make_shared<UpdateCancelFlag>(false);
    std::optional<UpdateSource> m_source;
    std::shared_ptr<std::atomic<bool>> m_reportsFlag = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<OneShot<UpdateExchangeOutcome>> m_exchangeChannel = std::make_shared<OneShot<UpdateExchangeOutcome>>();
    std::shared_ptr<OneShot<DownloadOutcome>> m_downloadChannel = std::make_shared<OneShot<DownloadOutcome>>();
    std::shared_ptr<OneShot<VerificationOutcome>> m_verifyChannel = std::make_shared<OneShot<VerificationOutcome>>();
    bool m_exchangeRunning = false;
    // A check's result shown and still to be stored; no other check starts
    // until it is.
    std::optional<UpdateExchangeOutcome> m_checkToStore;
    bool m_offerToReport = false;
    bool m_jobRunning = false;
    // The verification and backup before an installation.
    JoinedWorkers m_installs;
    std::uint64_t m_installRuns = 0;
    std::optional<VerifiedDownload> m_held;
    std::chrono::steady_clock::time_point m_nextReevaluation{};
    std::function<void()> m_quit;
    QTimer m_checkPoll;
    QTimer m_installPoll;
    bool m_updateAutoCheck{false};
    QString m_availableUpdateVersion;
    QString m_updateCurrentVersion;
    bool m_updateCheckRunning{false};
    bool m_updateDialogOpen{false};
    bool m_updatePackageReady{false};
    bool m_updateReports{false};
    bool m_updatePackageIsAppimage{false};
    QString m_updateCheckStatus{QStringLiteral("Check for a new version when you choose. No automatic installation.")};
    bool m_updateBusy{false};
    double m_updateProgress{0.0};
    QString m_updateStatusText{QStringLiteral("Download the verified package here, then install and restart PELVO.")};
};

}  // namespace pelvo
