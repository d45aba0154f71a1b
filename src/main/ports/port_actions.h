#pragma once

// The ports dialog's own row actions that need a rule: loading a port into
// the form, and copying an SSH command that may have been withheld.

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <QPointer>
#include <QString>

#include "main/window/app_window_interface.h"

namespace pelvo {

class PortActions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(pelvo::AppWindowInterface* app READ app WRITE setApp NOTIFY appChanged)

public:
    explicit PortActions(QObject* parent = nullptr) : QObject(parent) {}
    Q_DISABLE_COPY_MOVE(PortActions)

    [[nodiscard]] AppWindowInterface* app() const { return m_app; }
    void setApp(AppWindowInterface* app);

    // "Edit" of a row: the form takes the port with its transport as the
    // choice index ("TCP" 1, "UDP" 2, anything else 0).
    Q_INVOKABLE void editEndpoint(int endpointId, const QString& port, const QString& transport,
                                  const QString& protocol, const QString& purpose);
    // "Copy SSH": copies the command; an empty command (the server's address
    // is not a plain host) is refused in the dialog and on the status line.
    Q_INVOKABLE void copySshCommand(const QString& command);

signals:
    void appChanged();

private:
    QPointer<AppWindowInterface> m_app;
};

}  // namespace pelvo
