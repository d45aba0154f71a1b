#pragma once

// The ports dialog: one server's recorded ports, the form that adds or
// changes one, and the row actions. QML calls the invokable methods
// (`app.ports.saveEndpoint()`); each is the whole handler.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "main/platform/platform_services.h"
#include "main/window/property.h"
#include "main/window/read_failure.h"
#include "main/window/row_list_model.h"
#include "main/window/rows.h"
#include "main/window/workspace_cells.h"

namespace pelvo {

class AppWindowInterface;

class PortsController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the window")
    Q_PROPERTY(bool portsDialogOpen MEMBER m_portsDialogOpen NOTIFY portsDialogOpenChanged)
    Q_PROPERTY(int portsDialogServerId MEMBER m_portsDialogServerId NOTIFY portsDialogServerIdChanged)
    Q_PROPERTY(QString portsDialogTitle MEMBER m_portsDialogTitle NOTIFY portsDialogTitleChanged)
    // The dialog's own line: a refusal or what an action did; "" shows the hint.
    Q_PROPERTY(QString portsDialogMessage READ portsDialogMessage NOTIFY portsDialogMessageChanged)
    Q_PROPERTY(pelvo::RowListModelBase* endpointRows READ endpointRowsModel CONSTANT)
    // The form; editingEndpointId 0 adds a port.
    Q_PROPERTY(int editingEndpointId MEMBER m_editingEndpointId NOTIFY editingEndpointIdChanged)
    Q_PROPERTY(QString endpointPort MEMBER m_endpointPort NOTIFY endpointPortChanged)
    Q_PROPERTY(pelvo::PortsController::Transport endpointTransport MEMBER m_endpointTransport NOTIFY endpointTransportChanged)
    Q_PROPERTY(QString endpointProtocol MEMBER m_endpointProtocol NOTIFY endpointProtocolChanged)
    Q_PROPERTY(QString endpointPurpose MEMBER m_endpointPurpose NOTIFY endpointPurposeChanged)
    // The transport texts, in Transport order, for the form's choice.
    Q_PROPERTY(QStringList transportChoices READ transportChoices CONSTANT)

public:
    // The transport choices of the form, in the order the form lists them.
    enum Transport { Unspecified, Tcp, Udp };
    Q_ENUM(Transport)

    explicit PortsController(AppWindowInterface& app);
    Q_DISABLE_COPY_MOVE(PortsController)

    void attach(WorkspaceDb db, PlatformServices services);

    // Reads the server's name and ports first: a server that cannot be read
    // never takes over a dialog that lists another server's ports.
    Q_INVOKABLE virtual void openPortsDialog(int serverId);
    Q_INVOKABLE virtual void saveEndpoint();
    Q_INVOKABLE virtual void deleteEndpoint(int endpointId);
    // The form back to a new port; the dialog's message is cleared.
    Q_INVOKABLE virtual void resetEndpointForm();
    // "Edit" of a row: the form takes the port with its stored transport.
    Q_INVOKABLE virtual void editEndpoint(int endpointId, const QString& port, const QString& transport,
                                          const QString& protocol, const QString& purpose);
    // "Browser" of an HTTP or HTTPS row.
    Q_INVOKABLE virtual void openEndpoint(const QString& address, const QString& protocol);
    // "Copy SSH": an empty command (the server's address is not a plain host)
    // is refused in the dialog and on the status line.
    Q_INVOKABLE virtual void copySshCommand(const QString& command);

    // Reads the shown server's name, ports text and endpoints, and only when
    // all were read writes the title, the rows and, while the editor shows
    // the same server, the editor's ports text.
    Status reload(std::int64_t serverId);

    [[nodiscard]] static QStringList transportChoices();

    [[nodiscard]] RowListModel<EndpointRow>& endpointRows() { return m_endpointRows; }
    [[nodiscard]] RowListModelBase* endpointRowsModel() { return &m_endpointRows; }
    [[nodiscard]] bool portsDialogOpen() const { return m_portsDialogOpen; }
    [[nodiscard]] int portsDialogServerId() const { return m_portsDialogServerId; }
    [[nodiscard]] const QString& portsDialogTitle() const { return m_portsDialogTitle; }
    [[nodiscard]] const QString& portsDialogMessage() const { return m_portsDialogMessage; }
    [[nodiscard]] int editingEndpointId() const { return m_editingEndpointId; }
    [[nodiscard]] const QString& endpointPort() const { return m_endpointPort; }
    [[nodiscard]] Transport endpointTransport() const { return m_endpointTransport; }
    [[nodiscard]] const QString& endpointProtocol() const { return m_endpointProtocol; }
    [[nodiscard]] const QString& endpointPurpose() const { return m_endpointPurpose; }

    void setPortsDialogOpen(bool v) { assign_property(this, m_portsDialogOpen, v, &PortsController::portsDialogOpenChanged); }
    void setPortsDialogServerId(int v) { assign_property(this, m_portsDialogServerId, v, &PortsController::portsDialogServerIdChanged); }
    void setPortsDialogTitle(const QString& v) { assign_property(this, m_portsDialogTitle, v, &PortsController::portsDialogTitleChanged); }
    void setPortsDialogMessage(const QString& v) { assign_property(this, m_portsDialogMessage, v, &PortsController::portsDialogMessageChanged); }
    void setEditingEndpointId(int v) { assign_property(this, m_editingEndpointId, v, &PortsController::editingEndpointIdChanged); }
    void setEndpointPort(const QString& v) { assign_property(this, m_endpointPort, v, &PortsController::endpointPortChanged); }
    void setEndpointTransport(Transport v) { assign_property(this, m_endpointTransport, v, &PortsController::endpointTransportChanged); }
    void setEndpointProtocol(const QString& v) { assign_property(this, m_endpointProtocol, v, &PortsController::endpointProtocolChanged); }
    void setEndpointPurpose(const QString& v) { assign_property(this, m_endpointPurpose, v, &PortsController::endpointPurposeChanged); }

signals:
    void portsDialogOpenChanged();
    void portsDialogServerIdChanged();
    void portsDialogTitleChanged();
    void portsDialogMessageChanged();
    void editingEndpointIdChanged();
    void endpointPortChanged();
    void endpointTransportChanged();
    void endpointProtocolChanged();
    void endpointPurposeChanged();

private:
    void showError(const AppError& error);
    // True, and says why, while the dialog holds ports it could not read.
    bool refusedUnread();
    // The tail shared by save and delete: reload, rebuild the list, then clear.
    // After a stored change (`done`): the form resets, as the change is
    // stored whether or not the dialog and the list can be read again.
    void afterChange(std::string_view done);

    AppWindowInterface& m_app;
    WorkspaceDb m_db;
    PlatformServices m_services;
    RowListModel<EndpointRow> m_endpointRows{this};
    bool m_portsDialogOpen = false;
    int m_portsDialogServerId = 0;
    // The server's ports could not be read: the dialog stays shut, and
    // nothing of another server's dialog is saved.
    ReadFailure m_portsRead;
    QString m_portsDialogTitle;
    QString m_portsDialogMessage;
    int m_editingEndpointId = 0;
    QString m_endpointPort;
    Transport m_endpointTransport = Unspecified;
    QString m_endpointProtocol;
    QString m_endpointPurpose;
};

// The stored transport text of a form choice, and back; an unknown text is
// Unspecified.
std::string transport_text(PortsController::Transport transport);
PortsController::Transport transport_of(std::string_view text);

// The text the ports dialog shows for an error: a refusal's own text, or the
// error's message.
std::string ports_dialog_error_text(const AppError& error);

}  // namespace pelvo
