/*
 * Drives the ports dialog: reads one server's ports into it, stores or deletes a port, and hands
 * addresses to the browser or the clipboard. Each read first gathers everything in a LoadedPorts
 * value, and the properties change only once the whole read has succeeded. Save and delete first
 * ask refusedUnread, then write under db::save_when_unlocked and end in afterChange, which empties
 * the form and reads the dialog and the server list again. attach has to run before the dialog is
 * used, since the actions go straight through m_db and m_services.
 */
#include "main/ports/ports_controller.h"

#include <QList>

#include "main/ports/endpoint_links.h"
#include "main/ports/endpoint_rows.h"
#include "main/window/app_window.h"
#include "main/window/qt_text.h"
#include "main/window/status_line.h"
#include "operational/server_endpoints.h"
#include "storage/servers.h"

namespace pelvo {

namespace {

// Both flags come from an exact match on the view's protocol: "HTTPS" turns on canOpenInBrowser,
// "SSH" turns on canCopySsh, and "https" in lower case turns on neither.
EndpointRow to_row(const EndpointView& view)
{
    const std::string scheme = view.protocol;
    return {.address = to_qstring(view.address),
            .command = to_qstring(view.command),
            .port = to_qstring(view.port),
            .protocol = to_qstring(view.protocol),
            .storedProtocol = to_qstring(view.stored_protocol),
            .purpose = to_qstring(view.purpose),
            .transport = to_qstring(view.transport),
            .id = view.id,
            .canOpenInBrowser = scheme == "HTTP" || scheme == "HTTPS",
            .canCopySsh = scheme == "SSH"};
}

struct LoadedPorts {
    QString title;
    // Unset when the editor shows another server, whose text must be left alone. Set but empty
    // when this server has no ports text, which empties the editor's field.
    std::optional<QString> editor_ports;
    QList<EndpointRow> rows;
};

// Changes no property itself. If the endpoint list fails, the title and ports text read before it
// are dropped with `loaded`, so a caller never gets half a server.
Result<LoadedPorts> read_ports(AppWindowInterface& app, sqlite3* db, std::int64_t server_id)
{
    auto server = find_server_identity(db, server_id);
    if (!server)
        return fail(server.error());
    // The outer Result fails on a database error, while an empty value inside it means that no row
    // has this id. Turning the second into an AppError leaves callers one kind of failure to
    // handle.
    if (!*server)
        return fail(AppError::database(SQLITE_NOTFOUND, "no server with that id"));
    LoadedPorts loaded;
    loaded.title = QStringLiteral("Ports - ") + to_qstring((*server)->name);

    if (app.servers()->editingServerId() == server_id) {
        auto ports = stored_server_ports(db, server_id);
        if (!ports)
            return fail(ports.error());
        loaded.editor_ports = to_qstring(ports->value_or(std::string()));
    }

    auto endpoints = list_server_endpoints(db, server_id);
    if (!endpoints)
        return fail(endpoints.error());
    for (const auto& view : build_endpoint_views((*server)->ip_address, *endpoints))
        loaded.rows.push_back(to_row(view));
    return loaded;
}

}  // namespace

// The switch has no default, so a compiler that warns about unhandled enum values can point here
// when Transport grows.
std::string transport_text(PortsController::Transport transport)
{
    switch (transport) {
    case PortsController::Tcp:
        return "TCP";
    case PortsController::Udp:
        return "UDP";
    case PortsController::Unspecified:
        break;
    }
    return "Unspecified";
}

// Reverses transport_text for its three texts. The comparison is case-sensitive, so "tcp" gives
// Unspecified.
PortsController::Transport transport_of(std::string_view text)
{
    if (text == "TCP")
        return PortsController::Tcp;
    if (text == "UDP")
        return PortsController::Udp;
    return PortsController::Unspecified;
}

QStringList PortsController::transportChoices()
{
    // Position and enum value agree: entry 1 is "TCP" and Tcp is 1. A value inserted into
    // Transport needs its text at the same place here.
    return {to_qstring(transport_text(Unspecified)), to_qstring(transport_text(Tcp)), to_qstring(transport_text(Udp))};
}

std::string ports_dialog_error_text(const AppError& error)
{
    // The endpoint refusals carry their own complete sentence.
    if (error.kind == ErrorKind::Refused)
        return error.text;
    return error.message();
}

PortsController::PortsController(AppWindowInterface& app) : QObject(&app), m_app(app) {}

void PortsController::attach(WorkspaceDb db, PlatformServices services)
{
    m_db = std::move(db);
    m_services = std::move(services);
}

void PortsController::showError(const AppError& error) { setPortsDialogMessage(to_qstring(ports_dialog_error_text(error))); }

// Leaves the form, the message and m_portsRead alone. afterChange resets the first two, and the
// held failure is set and cleared in openPortsDialog.
Status PortsController::reload(std::int64_t serverId)
{
    auto loaded = read_ports(m_app, m_db->db(), serverId);
    if (!loaded)
        return fail(loaded.error());
    setPortsDialogTitle(loaded->title);
    if (loaded->editor_ports)
        m_app.servers()->setServerPorts(*loaded->editor_ports);
    m_endpointRows.syncRows(std::move(loaded->rows));
    return {};
}

void PortsController::afterChange(std::string_view done)
{
    // A new port is stored: the form must never save it a second time.
    resetEndpointForm();
    // The server list is read only after the dialog's own read went through, so the first failure
    // is the one reported.
    Status reread = reload(m_portsDialogServerId);
    if (reread)
        reread = m_app.servers()->refreshIfRead();
    // Has to come after resetEndpointForm, which empties the message and would wipe this text.
    if (!reread)
        setPortsDialogMessage(to_qstring(stored_text(done, reread)));
}

void PortsController::openPortsDialog(int serverId)
{
    auto loaded = read_ports(m_app, m_db->db(), serverId);
    if (!loaded) {
        // Shuts the dialog even if it was listing another server. The id and rows of that server
        // stay in place, so the failure held on the next line is what makes refusedUnread stop a
        // save or delete until an open succeeds.
        setPortsDialogOpen(false);
        show_error_message(m_app, m_portsRead.hold("server's ports", loaded.error()));
        return;
    }
    // What the last open said of its failure no longer holds.
    if (m_portsRead.held())
        show_status(m_app, "");
    m_portsRead.clear();
    setPortsDialogServerId(serverId);
    resetEndpointForm();
    setPortsDialogTitle(loaded->title);
    if (loaded->editor_ports)
        m_app.servers()->setServerPorts(*loaded->editor_ports);
    m_endpointRows.resetRows(std::move(loaded->rows));
    // Opening comes last, so whatever reacts to portsDialogOpenChanged already finds the new
    // server id, title, rows and an empty form.
    setPortsDialogOpen(true);
}

bool PortsController::refusedUnread()
{
    if (!m_portsRead.held())
        return false;
    show_error_message(m_app, m_portsRead.refusal());
    return true;
}

void PortsController::saveEndpoint()
{
    if (refusedUnread())
        return;
    // The form is copied into locals first, so the lambda works on these values whenever
    // save_when_unlocked calls it.
    const int server = m_portsDialogServerId;
    const int endpoint = m_editingEndpointId;
    const std::string port = to_utf8(m_endpointPort);
    const auto transport = transport_text(m_endpointTransport);
    const std::string protocol = to_utf8(m_endpointProtocol);
    const std::string purpose = to_utf8(m_endpointPurpose);
    auto saved = db::save_when_unlocked(
        [&] { return save_endpoint(m_db->db(), server, endpoint, port, transport, protocol, purpose); });
    if (!saved) {
        // Returning before afterChange leaves the form filled, so a refused port can be corrected
        // and saved again.
        showError(saved.error());
        return;
    }
    afterChange("Port saved");
}

void PortsController::deleteEndpoint(int endpointId)
{
    if (refusedUnread())
        return;
    const int server = m_portsDialogServerId;
    if (auto deleted = db::save_when_unlocked([&] { return delete_endpoint(m_db->db(), server, endpointId); }); !deleted) {
        showError(deleted.error());
        return;
    }
    // The form reset in afterChange matters here too: if the removed port was being edited,
    // editingEndpointId goes back to 0 and no longer names a row that is gone.
    afterChange("Port removed");
}

void PortsController::resetEndpointForm()
{
    setPortsDialogMessage({});
    setEditingEndpointId(0);
    setEndpointTransport(Unspecified);
    setEndpointPort({});
    setEndpointProtocol({});
    setEndpointPurpose({});
}

void PortsController::editEndpoint(int endpointId, const QString& port, const QString& transport,
                                   const QString& protocol, const QString& purpose)
{
    // The values come from the caller, without a database read. The nonzero id is what turns the
    // next saveEndpoint into a change of this port.
    setEditingEndpointId(endpointId);
    setEndpointPort(port);
    setEndpointTransport(transport_of(to_utf8(transport)));
    setEndpointProtocol(protocol);
    setEndpointPurpose(purpose);
}

void PortsController::openEndpoint(const QString& address, const QString& protocol)
{
    // Only an address whose host is a plain IP address or host name is
    // handed to the browser.
    auto url = endpoint_open_url(to_utf8(protocol), to_utf8(address));
    if (!url) {
        // An unsafe host is reported both in the dialog and through show_error_message. The other
        // refusal gets only the dialog's line.
        const bool unsafe = url.error() == EndpointOpenRefusal::UnsafeHost;
        const char* text = unsafe ? kUnsafeHostForBrowser : kEndpointNotWeb;
        setPortsDialogMessage(QString::fromUtf8(text));
        if (unsafe)
            show_error_message(m_app, text);
        return;
    }
    if (auto opened = m_services.browser->open(*url); !opened) {
        setPortsDialogMessage(to_qstring("Could not open " + *url + ": " + opened.error()));
        return;
    }
    setPortsDialogMessage(QString::fromUtf8(kEndpointOpened));
}

void PortsController::copySshCommand(const QString& command)
{
    if (command.isEmpty()) {
        setPortsDialogMessage(QString::fromUtf8(kUnsafeHostForSsh));
        show_error_message(m_app, kUnsafeHostForSsh);
        return;
    }
    m_app.copyText(command, QStringLiteral("SSH command"));
}

}  // namespace pelvo
