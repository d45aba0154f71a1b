/*
 * Holds the state of a port check view as properties that QML can bind to, and passes start and
 * stop requests from QML to handlers installed from C++. State travels both ways: a setter stores
 * a new value and signals, and bindings then read it again through the getter. Requests travel one
 * way, from an invokable through a callback slot to its handler. Neither request changes a
 * property here, so running state, progress and results have to be written back through the
 * setters. A handler must be installed before the request it is meant to serve.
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

class PortCheckArea final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the window")
    Q_PROPERTY(QString portCheckPorts READ portCheckPorts WRITE setPortCheckPorts NOTIFY portCheckPortsChanged)
    Q_PROPERTY(int portCheckProfile READ portCheckProfile WRITE setPortCheckProfile NOTIFY portCheckProfileChanged)
    Q_PROPERTY(QString portCheckTargets READ portCheckTargets WRITE setPortCheckTargets NOTIFY portCheckTargetsChanged)
    Q_PROPERTY(bool portCheckPermission READ portCheckPermission WRITE setPortCheckPermission NOTIFY portCheckPermissionChanged)
    Q_PROPERTY(bool portCheckRunning READ portCheckRunning WRITE setPortCheckRunning NOTIFY portCheckRunningChanged)
    Q_PROPERTY(QString portCheckResults READ portCheckResults WRITE setPortCheckResults NOTIFY portCheckResultsChanged)
    Q_PROPERTY(double portCheckProgress READ portCheckProgress WRITE setPortCheckProgress NOTIFY portCheckProgressChanged)
    Q_PROPERTY(QString portCheckMessage READ portCheckMessage WRITE setPortCheckMessage NOTIFY portCheckMessageChanged)
    Q_PROPERTY(bool portCheckOpen READ portCheckOpen WRITE setPortCheckOpen NOTIFY portCheckOpenChanged)

public:
    // A non-null parent deletes this object along with itself. The argument has no default, so
    // each caller has to decide on the owner.
    explicit PortCheckArea(QObject* parent) : QObject(parent) {}
    // The callback slots are built with this object's address and collectCallbacks hands out
    // member addresses, so a copied or moved object would leave pointers to the old one.
    Q_DISABLE_COPY_MOVE(PortCheckArea)

    [[nodiscard]] const QString& portCheckPorts() const { return m_portCheckPorts; }
    // The text is kept exactly as given and is not parsed. With the default "22,80,443", setting
    // the same text is silent, while "22, 80, 443" counts as a change because of the spaces.
    void setPortCheckPorts(const QString& value)
    {
        // Besides saving needless updates, this return ends the loop that a two-way binding would
        // otherwise run: the echoed value is equal, so no second signal follows.
        if (m_portCheckPorts == value)
            return;
        m_portCheckPorts = value;
        // The store has to come first, because a directly connected binding calls the getter
        // during this emit and would otherwise read the old text.
        emit portCheckPortsChanged();
    }
    [[nodiscard]] int portCheckProfile() const { return m_portCheckProfile; }
    void setPortCheckProfile(int value)
    {
        if (m_portCheckProfile == value)
            return;
        m_portCheckProfile = value;
        emit portCheckProfileChanged();
    }
    [[nodiscard]] const QString& portCheckTargets() const { return m_portCheckTargets; }
    void setPortCheckTargets(const QString& value)
    {
        if (m_portCheckTargets == value)
            return;
        m_portCheckTargets = value;
        emit portCheckTargetsChanged();
    }
    [[nodiscard]] bool portCheckPermission() const { return m_portCheckPermission; }
    void setPortCheckPermission(bool value)
    {
        if (m_portCheckPermission == value)
            return;
        m_portCheckPermission = value;
        emit portCheckPermissionChanged();
    }
    [[nodiscard]] bool portCheckRunning() const { return m_portCheckRunning; }
    // Only records the flag; setting it neither starts nor stops a check.
    void setPortCheckRunning(bool value)
    {
        if (m_portCheckRunning == value)
            return;
        m_portCheckRunning = value;
        emit portCheckRunningChanged();
    }
    [[nodiscard]] const QString& portCheckResults() const { return m_portCheckResults; }
    void setPortCheckResults(const QString& value)
    {
        if (m_portCheckResults == value)
            return;
        m_portCheckResults = value;
        emit portCheckResultsChanged();
    }
    [[nodiscard]] double portCheckProgress() const { return m_portCheckProgress; }
    // The range is not limited here. The comparison is exact, so even a tiny rounding difference
    // from the stored value signals again.
    void setPortCheckProgress(double value)
    {
        if (m_portCheckProgress == value)
            return;
        m_portCheckProgress = value;
        emit portCheckProgressChanged();
    }
    [[nodiscard]] const QString& portCheckMessage() const { return m_portCheckMessage; }
    void setPortCheckMessage(const QString& value)
    {
        if (m_portCheckMessage == value)
            return;
        m_portCheckMessage = value;
        emit portCheckMessageChanged();
    }
    [[nodiscard]] bool portCheckOpen() const { return m_portCheckOpen; }
    void setPortCheckOpen(bool value)
    {
        if (m_portCheckOpen == value)
            return;
        m_portCheckOpen = value;
        emit portCheckOpenChanged();
    }
    // start-port-check; installed by wire_port_check_callbacks
    Q_INVOKABLE void startPortCheck() { m_startPortCheck.invoke(); }
    void onStartPortCheck(Callback<>::Handler handler) { m_startPortCheck.install(std::move(handler)); }
    // stop-port-check; installed by wire_port_check_callbacks
    Q_INVOKABLE void stopPortCheck() { m_stopPortCheck.invoke(); }
    void onStopPortCheck(Callback<>::Handler handler) { m_stopPortCheck.install(std::move(handler)); }

    // Every callback slot of this object, in table order.
    void collectCallbacks(std::vector<CallbackEntry>& out)
    {
        // Entries are appended without clearing the list, so several objects can share one. Each
        // holds a raw pointer to a member and is valid only as long as this object lives.
        out.push_back({"start-port-check", "wire_port_check_callbacks", &m_startPortCheck});
        out.push_back({"stop-port-check", "wire_port_check_callbacks", &m_stopPortCheck});
    }

signals:
    void portCheckPortsChanged();
    void portCheckProfileChanged();
    void portCheckTargetsChanged();
    void portCheckPermissionChanged();
    void portCheckRunningChanged();
    void portCheckResultsChanged();
    void portCheckProgressChanged();
    void portCheckMessageChanged();
    void portCheckOpenChanged();

private:
    // Defaults are set without a signal; a binding picks them up on its first read.
    QString m_portCheckPorts{QStringLiteral("22,80,443")};
    int m_portCheckProfile{0};
    QString m_portCheckTargets;
    bool m_portCheckPermission{false};
    bool m_portCheckRunning{false};
    QString m_portCheckResults;
    double m_portCheckProgress{0.0};
    QString m_portCheckMessage{QStringLiteral("Only check machines you own or have permission to inspect.")};
    bool m_portCheckOpen{false};
    Callback<> m_startPortCheck{this};
    Callback<> m_stopPortCheck{this};
};

}  // namespace pelvo
