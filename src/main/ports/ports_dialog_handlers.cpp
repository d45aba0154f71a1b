/*
 * Connects the open, save and delete callbacks of the ports dialog to the workspace database.
 * Opening reads the whole server through read_ports before it changes the dialog. Save and delete
 * write first and then go through after_change, which reloads the dialog with load_ports_dialog
 * and runs the caller's server list refresh. The closures share one workspace and get the window
 * passed in on each call.
 */
#include "main/ports/ports_dialog_handlers.h"

#include <QList>
#include <QString>

#include "main/ports/endpoint_rows.h"
#include "main/window/app_window.h"
#include "operational/server_endpoints.h"
#include "storage/sqlite.h"

namespace pelvo {

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

EndpointRow to_row(const EndpointView& view)
{
    // Designated initializers must follow the declaration order of EndpointRow, and fields not
    // named here take their defaults.
    return {.address = qs(view.address),
            .command = qs(view.command),
            .port = qs(view.port),
            .protocol = qs(view.protocol),
            .purpose = qs(view.purpose),
            .transport = qs(view.transport),
            .id = view.id};
}

struct LoadedPorts {
    QString title;
    // Set only while the editor shows this server. An empty string then clears the editor's field,
    // while an unset value leaves it as it is.
    std::optional<QString> editor_ports;
    QList<EndpointRow> rows;
};

Result<LoadedPorts> read_ports(AppWindowInterface& window, sqlite3* db, std::int64_t server_id)
{
    auto st = db::Statement::prepare(db, "SELECT name,ip_address FROM server_records WHERE id=?1");
    if (!st)
        return fail(st.error());
    // Parameters count from 1 and columns from 0: bind(1) fills ?1, while text(0) is the name and
    // text(1) the ip_address. Reordering the SELECT means changing these indexes.
    st->bind(1, server_id);
    auto found = st->step();
    if (!found)
        return fail(found.error());
    // The step has three outcomes: a failed Result for a database error, false for no row, and
    // true with a row ready to read. The missing row becomes an error here, so callers test only
    // once.
    if (!*found)
        return fail(AppError::database(SQLITE_NOTFOUND, "no server with that id"));
    LoadedPorts loaded;
    loaded.title = QStringLiteral("Ports - ") + qs(st->text(0));
    const std::string host = st->text(1);

    if (window.servers()->editingServerId() == server_id) {
        auto ports = db::query_text(db, "SELECT ports FROM server_records WHERE id=?1", server_id);
        if (!ports)
            return fail(ports.error());
        loaded.editor_ports = qs(ports->value_or(std::string()));
    }

    auto endpoints = list_server_endpoints(db, server_id);
    if (!endpoints)
        return fail(endpoints.error());
    for (const auto& view : build_endpoint_views(host, *endpoints))
        loaded.rows.push_back(to_row(view));
    return loaded;
}

void show_dialog_error(AppWindowInterface& window, const AppError& error)
{
    window.ports()->setPortsDialogMessage(qs(ports_dialog_error_text(error)));
}

// The tail shared by save and delete: reload, rebuild the list, then clear.
void after_change(AppWindowInterface& window, sqlite3* db, const RefreshServerList& refresh)
{
    const std::int64_t server_id = window.ports()->portsDialogServerId();
    if (auto loaded = load_ports_dialog(window, db, server_id); !loaded) {
        show_dialog_error(window, loaded.error());
        return;
    }
    // `refresh` may be an empty std::function, and calling that would throw, so the server list is
    // then left alone.
    if (refresh) {
        if (auto refreshed = refresh(window); !refreshed) {
            show_dialog_error(window, refreshed.error());
            return;
        }
    }
    // Removes what an earlier refused attempt left in the dialog.
    window.ports()->setPortsDialogMessage(QString());
    window.ports()->resetEndpointForm();
}

}  // namespace

std::string ports_dialog_error_text(const AppError& error)
{
    // The endpoint refusals carry their own complete sentence.
    if (error.kind == ErrorKind::Refused)
        return error.text;
    return error.message();
}

// Expects portsDialogServerId to name this server already, since it sets only the title, the
// editor text and the rows. With a different id, save and delete would write to a server other
// than the one listed.
Status load_ports_dialog(AppWindowInterface& window, sqlite3* db, std::int64_t server_id)
{
    auto loaded = read_ports(window, db, server_id);
    if (!loaded)
        return fail(loaded.error());
    auto* ports = window.ports();
    ports->setPortsDialogTitle(loaded->title);
    if (loaded->editor_ports)
        window.servers()->setServerPorts(*loaded->editor_ports);
    ports->endpointRows().resetRows(std::move(loaded->rows));
    return {};
}

void install_ports_dialog_handlers(AppWindowInterface& window, WorkspaceDb workspace,
                                 RefreshServerList refresh_server_list)
{
    // The handlers are kept by the window's own ports object, so they hold the window weakly. An
    // owning handle there could keep the window alive through its own callbacks.
    const WeakWindow weak = downgrade_app_window(window);

    window.ports()->onOpenPortsDialog(guarded(weak, [workspace](AppWindowInterface& w, int server_id) {
        auto* ports = w.ports();
        // Read first: a server that cannot be loaded must not take over an
        // open dialog that still lists another server's ports.
        auto loaded = read_ports(w, workspace->db(), server_id);
        if (!loaded) {
            // With the dialog shut, its message line can't be seen, so the error goes to the
            // status line instead.
            ports->setPortsDialogOpen(false);
            w.status()->setStatusMessage(qs(loaded.error().message()));
            w.status()->setStatusIsError(true);
            return;
        }
        ports->setPortsDialogServerId(server_id);
        ports->setPortsDialogMessage(QString());
        ports->resetEndpointForm();
        ports->setPortsDialogTitle(loaded->title);
        if (loaded->editor_ports)
            w.servers()->setServerPorts(*loaded->editor_ports);
        ports->endpointRows().resetRows(std::move(loaded->rows));
        ports->setPortsDialogOpen(true);
    }));

    window.ports()->onSaveEndpoint(guarded(weak, [workspace, refresh_server_list](AppWindowInterface& w) {
        auto* ports = w.ports();
        sqlite3* db = workspace->db();
        auto saved = save_endpoint(db, ports->portsDialogServerId(), ports->editingEndpointId(),
                                   ports->endpointPort().toStdString(), transport_text(ports->endpointTransport()),
                                   ports->endpointProtocol().toStdString(), ports->endpointPurpose().toStdString());
        // A refused save returns before after_change, so the form keeps its entries for another
        // try.
        if (!saved) {
            show_dialog_error(w, saved.error());
            return;
        }
        after_change(w, db, refresh_server_list);
    }));

    window.ports()->onDeleteEndpoint(
        guarded(weak, [workspace, refresh_server_list](AppWindowInterface& w, int endpoint_id) {
            sqlite3* db = workspace->db();
            if (auto deleted = delete_endpoint(db, w.ports()->portsDialogServerId(), endpoint_id); !deleted) {
                show_dialog_error(w, deleted.error());
                return;
            }
            after_change(w, db, refresh_server_list);
        }));
}

}  // namespace pelvo
