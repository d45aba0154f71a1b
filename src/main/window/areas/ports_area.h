/*
 * Backs a dialog for the ports of a server: the edit form's fields, the list of endpoint rows and
 * the dialog's own title, message and open flag, all exposed to QML. Setters store a changed value
 * and signal it, while the row list is published once as a model whose contents change behind a
 * fixed pointer. User actions go through callback slots to handlers installed from C++, and the
 * actions themselves alter no field here. Handlers therefore read the form through the getters and
 * write results back through the setters and the row model.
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

// QML can refer to this type and bind to its properties but cannot create an instance, so the
// object must be built in C++ and handed over.
class PortsArea final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the window")
    Q_PROPERTY(QString portsDialogMessage READ portsDialogMessage WRITE setPortsDialogMessage NOTIFY portsDialogMessageChanged)
    Q_PROPERTY(int editingEndpointId READ editingEndpointId WRITE setEditingEndpointId NOTIFY editingEndpointIdChanged)
    Q_PROPERTY(QString endpointPort READ endpointPort WRITE setEndpointPort NOTIFY endpointPortChanged)
    Q_PROPERTY(QString endpointProtocol READ endpointProtocol WRITE setEndpointProtocol NOTIFY endpointProtocolChanged)
    Q_PROPERTY(QString endpointPurpose READ endpointPurpose WRITE setEndpointPurpose NOTIFY endpointPurposeChanged)
    Q_PROPERTY(pelvo::RowListModelBase* endpointRows READ endpointRowsModel CONSTANT)
    Q_PROPERTY(int portsDialogServerId READ portsDialogServerId WRITE setPortsDialogServerId NOTIFY portsDialogServerIdChanged)
    Q_PROPERTY(QString portsDialogTitle READ portsDialogTitle WRITE setPortsDialogTitle NOTIFY portsDialogTitleChanged)
    Q_PROPERTY(int endpointTransport READ endpointTransport WRITE setEndpointTransport NOTIFY endpointTransportChanged)
    Q_PROPERTY(bool portsDialogOpen READ portsDialogOpen WRITE setPortsDialogOpen NOTIFY portsDialogOpenChanged)

public:
    explicit PortsArea(QObject* parent) : QObject(parent) {}
    // The row model and the callback slots are constructed with this object's address, which
    // therefore must not change during its lifetime.
    Q_DISABLE_COPY_MOVE(PortsArea)

    [[nodiscard]] const QString& portsDialogMessage() const { return m_portsDialogMessage; }
    void setPortsDialogMessage(const QString& value)
    {
        if (m_portsDialogMessage == value)
            return;
        m_portsDialogMessage = value;
        emit portsDialogMessageChanged();
    }
    [[nodiscard]] int editingEndpointId() const { return m_editingEndpointId; }
    // Switches the stored id and nothing else. The form fields keep their contents, so code that
    // starts editing another endpoint must fill them separately.
    void setEditingEndpointId(int value)
    {
        if (m_editingEndpointId == value)
            return;
        m_editingEndpointId = value;
        emit editingEndpointIdChanged();
    }
    [[nodiscard]] const QString& endpointPort() const { return m_endpointPort; }
    // The port is held as text, so partial or non-numeric input can sit here while the user types;
    // conversion and range checks are left to the reader of this value.
    void setEndpointPort(const QString& value)
    {
        if (m_endpointPort == value)
            return;
        m_endpointPort = value;
        // Observers run inside this emit when connected directly, so code that sets several form
        // fields in turn exposes the half-filled states in between.
        emit endpointPortChanged();
    }
    [[nodiscard]] const QString& endpointProtocol() const { return m_endpointProtocol; }
    void setEndpointProtocol(const QString& value)
    {
        if (m_endpointProtocol == value)
            return;
        m_endpointProtocol = value;
        emit endpointProtocolChanged();
    }
    [[nodiscard]] const QString& endpointPurpose() const { return m_endpointPurpose; }
    void setEndpointPurpose(const QString& value)
    {
        if (m_endpointPurpose == value)
            return;
        m_endpointPurpose = value;
        emit endpointPurposeChanged();
    }
    // Typed access for C++ code that works with EndpointRow values. It returns a reference to the
    // same model that QML sees, so changes made through it affect the displayed list.
    [[nodiscard]] RowListModel<EndpointRow>& endpointRows() { return m_endpointRows; }
    // Read accessor of the CONSTANT property endpointRows. The pointer stays the same for the
    // object's lifetime and has no notify signal, so row changes must be announced by the model
    // itself. It points to a member and must not be deleted by the receiver.
    [[nodiscard]] RowListModelBase* endpointRowsModel() { return &m_endpointRows; }
    [[nodiscard]] int portsDialogServerId() const { return m_portsDialogServerId; }
    void setPortsDialogServerId(int value)
    {
        if (m_portsDialogServerId == value)
            return;
        m_portsDialogServerId = value;
        emit portsDialogServerIdChanged();
    }
    [[nodiscard]] const QString& portsDialogTitle() const { return m_portsDialogTitle; }
    void setPortsDialogTitle(const QString& value)
    {
        if (m_portsDialogTitle == value)
            return;
        m_portsDialogTitle = value;
        emit portsDialogTitleChanged();
    }
    [[nodiscard]] int endpointTransport() const { return m_endpointTransport; }
    // Independent of endpointProtocol: changing one does not adjust the other, so code that needs
    // them to agree must set both.
    void setEndpointTransport(int value)
    {
        if (m_endpointTransport == value)
            return;
        m_endpointTransport = value;
        emit endpointTransportChanged();
    }
    [[nodiscard]] bool portsDialogOpen() const { return m_portsDialogOpen; }
    // Changes visibility state only. It does not go through openPortsDialog, so no handler runs
    // and the server id, title and rows stay as they were.
    void setPortsDialogOpen(bool value)
    {
        if (m_portsDialogOpen == value)
            return;
        m_portsDialogOpen = value;
        emit portsDialogOpenChanged();
    }
    // delete-endpoint; installed by wire_ports_dialog_callbacks
    Q_INVOKABLE void deleteEndpoint(int endpointId) { m_deleteEndpoint.invoke(endpointId); }
    void onDeleteEndpoint(Callback<int>::Handler handler) { m_deleteEndpoint.install(std::move(handler)); }
    // reset-endpoint-form; installed by window
    Q_INVOKABLE void resetEndpointForm() { m_resetEndpointForm.invoke(); }
    void onResetEndpointForm(Callback<>::Handler handler) { m_resetEndpointForm.install(std::move(handler)); }
    // save-endpoint; installed by wire_ports_dialog_callbacks
    Q_INVOKABLE void saveEndpoint() { m_saveEndpoint.invoke(); }
    void onSaveEndpoint(Callback<>::Handler handler) { m_saveEndpoint.install(std::move(handler)); }
    // open-endpoint; installed by wire_ports_dialog_callbacks
    Q_INVOKABLE void openEndpoint(const QString& address, const QString& protocol) { m_openEndpoint.invoke(address, protocol); }
    void onOpenEndpoint(Callback<QString, QString>::Handler handler) { m_openEndpoint.install(std::move(handler)); }
    // open-ports-dialog; installed by wire_ports_dialog_callbacks
    Q_INVOKABLE void openPortsDialog(int serverId) { m_openPortsDialog.invoke(serverId); }
    void onOpenPortsDialog(Callback<int>::Handler handler) { m_openPortsDialog.install(std::move(handler)); }

    // Every callback slot of this object, in table order.
    void collectCallbacks(std::vector<CallbackEntry>& out)
    {
        // The names are plain text that the compiler does not check against the slots. A new
        // callback needs its own line here as well as its member, invokable and installer, or it
        // will be absent from the collected list.
        out.push_back({"delete-endpoint", "wire_ports_dialog_callbacks", &m_deleteEndpoint});
        out.push_back({"reset-endpoint-form", "window", &m_resetEndpointForm});
        out.push_back({"save-endpoint", "wire_ports_dialog_callbacks", &m_saveEndpoint});
        out.push_back({"open-endpoint", "wire_ports_dialog_callbacks", &m_openEndpoint});
        out.push_back({"open-ports-dialog", "wire_ports_dialog_callbacks", &m_openPortsDialog});
    }

signals:
    void portsDialogMessageChanged();
    void editingEndpointIdChanged();
    void endpointPortChanged();
    void endpointProtocolChanged();
    void endpointPurposeChanged();
    void portsDialogServerIdChanged();
    void portsDialogTitleChanged();
    void endpointTransportChanged();
    void portsDialogOpenChanged();

private:
    QString m_portsDialogMessage;
    int m_editingEndpointId{0};
    QString m_endpointPort;
    QString m_endpointProtocol;
    QString m_endpointPurpose;
    // Declared as a direct member, so it exists before any accessor can hand it out and is
    // destroyed with this object.
    RowListModel<EndpointRow> m_endpointRows{this};
    int m_portsDialogServerId{0};
    QString m_portsDialogTitle;
    int m_endpointTransport{0};
    bool m_portsDialogOpen{false};
    Callback<int> m_deleteEndpoint{this};
    Callback<> m_resetEndpointForm{this};
    Callback<> m_saveEndpoint{this};
    Callback<QString, QString> m_openEndpoint{this};
    Callback<int> m_openPortsDialog{this};
};

}  // namespace pelvo
