#pragma once

#include <QObject>

#include "main/window/property.h"

#include "main/window/workspace_cells.h"
#include <QtQml/qqmlregistration.h>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>

#include "main/window/row_list_model.h"
#include "main/window/rows.h"

namespace pelvo {

class AppWindowInterface;

// Shared between the UI thread, which sets it, and a worker, which polls it.
using UpdateCancelFlag = std::atomic<bool>;

// The update dialog and its state.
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
    // The update dialog opens on its own; checking, downloading and
    // installing are not built yet and say so on the status line.
    Q_INVOKABLE virtual void openUpdateDialog();
    // Stops a running download through the flag the worker polls.
    Q_INVOKABLE void cancelUpdateDownload();
    Q_INVOKABLE virtual void checkForUpdates();
    Q_INVOKABLE void downloadUpdate();
    Q_INVOKABLE void installUpdate();
    Q_INVOKABLE virtual void saveUpdateSettings();

    // The workspace the update switches are stored in.
    void attach(WorkspaceDb db) { m_db = std::move(db); }

    // Shared with the download worker; outlives the window.
    [[nodiscard]] std::shared_ptr<UpdateCancelFlag> cancelFlag() const { return m_cancel; }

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

private:
    AppWindowInterface& m_app;
    WorkspaceDb m_db;
    std::shared_ptr<UpdateCancelFlag> m_cancel = std::make_shared<UpdateCancelFlag>(false);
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
