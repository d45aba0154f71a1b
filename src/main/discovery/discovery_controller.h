#pragma once

#include <QObject>

#include "main/window/property.h"
#include <QtQml/qqmlregistration.h>
#include <QString>
#include <QStringList>

#include "main/window/row_list_model.h"
#include "main/window/rows.h"

namespace pelvo {

class AppWindowInterface;

// The discovery inbox and its runs.
class DiscoveryController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the window")
    Q_PROPERTY(bool discoveryRunning READ discoveryRunning WRITE setDiscoveryRunning NOTIFY discoveryRunningChanged)
    Q_PROPERTY(int discoveryProgress READ discoveryProgress WRITE setDiscoveryProgress NOTIFY discoveryProgressChanged)
    Q_PROPERTY(QString discoveryRunLabel READ discoveryRunLabel WRITE setDiscoveryRunLabel NOTIFY discoveryRunLabelChanged)
    Q_PROPERTY(QString discoveryStatusMessage READ discoveryStatusMessage WRITE setDiscoveryStatusMessage NOTIFY discoveryStatusMessageChanged)

public:
    explicit DiscoveryController(AppWindowInterface& app);
    Q_DISABLE_COPY_MOVE(DiscoveryController)

    [[nodiscard]] bool discoveryRunning() const { return m_discoveryRunning; }
    void setDiscoveryRunning(bool value) { assign_property(this, m_discoveryRunning, value, &DiscoveryController::discoveryRunningChanged); }
    [[nodiscard]] int discoveryProgress() const { return m_discoveryProgress; }
    void setDiscoveryProgress(int value) { assign_property(this, m_discoveryProgress, value, &DiscoveryController::discoveryProgressChanged); }
    [[nodiscard]] const QString& discoveryRunLabel() const { return m_discoveryRunLabel; }
    void setDiscoveryRunLabel(const QString& value) { assign_property(this, m_discoveryRunLabel, value, &DiscoveryController::discoveryRunLabelChanged); }
    [[nodiscard]] const QString& discoveryStatusMessage() const { return m_discoveryStatusMessage; }
    void setDiscoveryStatusMessage(const QString& value) { assign_property(this, m_discoveryStatusMessage, value, &DiscoveryController::discoveryStatusMessageChanged); }
    // Discovery is not built yet: a refresh says so on the status line.
    Q_INVOKABLE void refreshDiscovery();

signals:
    void discoveryRunningChanged();
    void discoveryProgressChanged();
    void discoveryRunLabelChanged();
    void discoveryStatusMessageChanged();

private:
    AppWindowInterface& m_app;
    bool m_discoveryRunning{false};
    int m_discoveryProgress{0};
    QString m_discoveryRunLabel{QStringLiteral("0")};
    QString m_discoveryStatusMessage;
};

}  // namespace pelvo
