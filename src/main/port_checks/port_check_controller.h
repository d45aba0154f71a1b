#pragma once

// The port check dialog: targets, ports, the check profile and the
// permission tick, the run on a worker thread, its progress and its result
// lines. QML calls `app.portCheck.startPortCheck()`; the rules themselves
// (permission, start, stop) live in PortCheckSession.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <string>

#include "main/window/property.h"
#include "port_checks/port_check_session.h"

namespace pelvo {

class AppWindowInterface;

inline constexpr const char* kPortCheckIntro = "Only check machines you own or have permission to inspect.";
inline constexpr const char* kDefaultCheckPorts = "22,80,443";

class PortCheckController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the window")
    // What the user typed and chose; an edit of any of the three clears
    // the permission.
    Q_PROPERTY(QString portCheckTargets READ portCheckTargets WRITE setPortCheckTargets NOTIFY portCheckTargetsChanged)
    Q_PROPERTY(QString portCheckPorts READ portCheckPorts WRITE setPortCheckPorts NOTIFY portCheckPortsChanged)
    // 1 HTTP headers, 2 HTTPS headers, anything else a TCP connection.
    Q_PROPERTY(int portCheckProfile READ portCheckProfile WRITE setPortCheckProfile NOTIFY portCheckProfileChanged)
    // Ticking confirms the fields as they are now.
    Q_PROPERTY(bool portCheckPermission READ portCheckPermission WRITE setPortCheckPermission NOTIFY portCheckPermissionChanged)
    Q_PROPERTY(bool portCheckRunning READ portCheckRunning NOTIFY portCheckRunningChanged)
    Q_PROPERTY(double portCheckProgress READ portCheckProgress NOTIFY portCheckProgressChanged)
    Q_PROPERTY(QString portCheckMessage READ portCheckMessage NOTIFY portCheckMessageChanged)
    Q_PROPERTY(QString portCheckResults READ portCheckResults NOTIFY portCheckResultsChanged)
    Q_PROPERTY(bool portCheckOpen MEMBER m_portCheckOpen NOTIFY portCheckOpenChanged)

public:
    // Checks with the system's probes until attach() gives others.
    explicit PortCheckController(AppWindowInterface& app);
    Q_DISABLE_COPY_MOVE(PortCheckController)

    // The probe and the way worker threads start; tests put stand-ins here.
    // Ignored while a run is active.
    void attach(CheckProbe probe, PortCheckSession::ThreadStarter start_thread = PortCheckSession::detached_thread);

    // The start button: refuses without a permission that covers the fields
    // as they are, does nothing while a run is active or in the sample
    // workspace.
    Q_INVOKABLE virtual void startPortCheck();
    // "Check server ports" on the overview: shows the dialog; nothing while
    // it is already shown.
    Q_INVOKABLE void openPortCheck() { setPortCheckOpen(true); }
    // The stop button: the probe in progress gives up; the run's answer
    // (a stopped report) still ends it.
    Q_INVOKABLE virtual void stopPortCheck();

    [[nodiscard]] const QString& portCheckTargets() const { return m_portCheckTargets; }
    [[nodiscard]] const QString& portCheckPorts() const { return m_portCheckPorts; }
    [[nodiscard]] int portCheckProfile() const { return m_portCheckProfile; }
    [[nodiscard]] bool portCheckPermission() const { return m_portCheckPermission; }
    [[nodiscard]] bool portCheckRunning() const { return m_portCheckRunning; }
    [[nodiscard]] double portCheckProgress() const { return m_portCheckProgress; }
    [[nodiscard]] const QString& portCheckMessage() const { return m_portCheckMessage; }
    [[nodiscard]] const QString& portCheckResults() const { return m_portCheckResults; }
    [[nodiscard]] bool portCheckOpen() const { return m_portCheckOpen; }
    // A run is active: whatever could change what it reports on waits.
    [[nodiscard]] bool running() const { return m_portCheckRunning; }

    void setPortCheckTargets(const QString& v);
    void setPortCheckPorts(const QString& v);
    void setPortCheckProfile(int v);
    void setPortCheckPermission(bool v);
    void setPortCheckOpen(bool v) { assign_property(this, m_portCheckOpen, v, &PortCheckController::portCheckOpenChanged); }

    // What the worker's posts run on the UI thread.
    void applyProgress(const CheckProgress& progress);
    void applyAnswer(const CheckAnswer& answer);

signals:
    void portCheckTargetsChanged();
    void portCheckPortsChanged();
    void portCheckProfileChanged();
    void portCheckPermissionChanged();
    void portCheckRunningChanged();
    void portCheckProgressChanged();
    void portCheckMessageChanged();
    void portCheckResultsChanged();
    void portCheckOpenChanged();

protected:
    // The controller's own values; the dialog tests set them directly.
    void setPortCheckRunning(bool v) { assign_property(this, m_portCheckRunning, v, &PortCheckController::portCheckRunningChanged); }
    void setPortCheckProgress(double v) { assign_property(this, m_portCheckProgress, v, &PortCheckController::portCheckProgressChanged); }
    void setPortCheckMessage(const QString& v) { assign_property(this, m_portCheckMessage, v, &PortCheckController::portCheckMessageChanged); }
    void setPortCheckResults(const QString& v) { assign_property(this, m_portCheckResults, v, &PortCheckController::portCheckResultsChanged); }

private:
    [[nodiscard]] PortCheckInput input() const;
    // After an edit of what is checked: a confirmation for other fields goes.
    void afterEdit();

    AppWindowInterface& m_app;
    PortCheckSession m_session;
    QString m_portCheckTargets;
    QString m_portCheckPorts{QString::fromLatin1(kDefaultCheckPorts)};
    int m_portCheckProfile = 0;
    bool m_portCheckPermission = false;
    bool m_portCheckRunning = false;
    double m_portCheckProgress = 0.0;
    QString m_portCheckMessage{QString::fromLatin1(kPortCheckIntro)};
    QString m_portCheckResults;
    bool m_portCheckOpen = false;
};

}  // namespace pelvo
