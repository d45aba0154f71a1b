/*
 * Rebuilds the server list from the database and wires the servers page, its editor and the cell
 * editor to it. The handlers share one ServerListState: search, tag filter, sorting and the hidden
 * switch change it, while save, hide, restore and cell edits write to the database. Both kinds
 * then call rebuild, which runs refresh_server_list with the shared state. A failure goes to the
 * status line and takes the place of the success message.
 */
#include "main/controller/server_handlers.h"

#include <optional>

#include "main/controller/column_width_handlers.h"
#include "main/controller/grid_rows.h"
#include "main/controller/column_widths.h"
#include "main/controller/qt_text.h"
#include "main/controller/responsibility.h"
#include "main/controller/server_contact_texts.h"
#include "main/controller/status_line.h"
#include "main/window/app_window.h"
#include "storage/custom_columns.h"
#include "storage/server_cells.h"
#include "storage/servers.h"
#include "storage/sqlite.h"
#include "storage/tags.h"

namespace pelvo {

namespace {

ServerRow window_row(ServerRowData&& d)
{
    ServerRow r;
    r.id = d.id;
    r.name = to_qstring(d.name);
    r.ipAddress = to_qstring(d.ip_address);
    r.ports = to_qstring(d.ports);
    r.environment = to_qstring(d.environment);
    r.status = to_qstring(d.status);
    r.purpose = to_qstring(d.purpose);
    r.tags = to_qstring(d.tags);
    r.customValues = to_qstring_list(d.custom_values);
    r.portCount = d.port_count;
    return r;
}

// Ids beyond the window's 32 bits show as the largest id.
int window_id(std::int64_t id) { return clamp_row_id(id); }

// Rebuilds and reports a failed rebuild; true when the list is current.
bool rebuild(AppWindowInterface& w, const WorkspaceDb& db, const ServerListState& state)
{
    if (auto r = refresh_server_list(w, db->db(), state); !r) {
        show_error_status(w, r.error());
        return false;
    }
    return true;
}

}  // namespace

// Everything that can fail is loaded before the rows are cleared, so an error returned from here
// leaves the old rows in the table.
Status refresh_server_list(AppWindowInterface& window, sqlite3* db, const ServerListState& state)
{
    auto columns = list_custom_columns(db);
    if (!columns)
        return fail(columns.error());
    auto hidden = list_servers_with_custom_values(db, true);
    if (!hidden)
        return fail(hidden.error());
    auto active = list_servers_with_custom_values(db, false);
    if (!active)
        return fail(active.error());
    auto* servers = window.servers();
    // Has to come before both lists are moved into the view. Hidden servers count too, so a
    // workspace whose servers are all hidden still reports rows.
    servers->setServerListHasRows(!active->empty() || !hidden->empty());
    auto contexts = load_server_contact_texts(db);
    if (!contexts)
        return fail(contexts.error());

    std::vector<std::string> names;
    names.reserve(columns->size());
    for (auto& c : *columns)
        names.push_back(std::move(c.name));
    ServerListView view =
        build_server_list_view(std::move(*active), std::move(*hidden), std::move(names), state, *contexts);

    QList<ServerRow> rows;
    rows.reserve(static_cast<qsizetype>(view.rows.size()));
    for (auto& d : view.rows)
        rows.append(window_row(std::move(d)));

    // Rows go first and come back last, so no row ever meets columns it
    // does not have.
    servers->serverRows().clear();
    const int count = static_cast<int>(rows.size());
    // Both counts are of the rows left after filtering: 3 matches among 10 active servers give 3.
    // The hidden count below is the total of hidden servers, whatever the search or tag.
    servers->setServerListCount(count);
    servers->setServerCount(count);
    servers->setHiddenServerCount(static_cast<int>(view.hidden_count));
    servers->setServerSort(state.sort);
    servers->setServerTagChoices(to_qstring_list(view.tag_chips));
    servers->setServerColumnTitles(to_qstring_list(view.custom_column_names));
    servers->setServerCustomColumnCount(static_cast<int>(view.custom_column_names.size()));
    // Starts from the widths the window holds now, not the stored ones, and fits them to the new
    // number of custom columns. It therefore belongs after the titles and before the rows return.
    apply_server_table_widths(
        window, normalise_server_widths(to_float_list(servers->serverColumnWidths()), view.custom_column_names.size()));
    servers->serverRows().resetRows(std::move(rows));
    return {};
}

void reset_server_form(AppWindowInterface& window)
{
    auto* s = window.servers();
    // The responsibility context is a separate object from the plain fields; without this, the
    // previous server's contacts would remain in the form of a new one.
    s->serverContext()->assign(ResponsibilityInfo{});
    s->setEditingServerId(0);
    s->setServerName({});
    s->setServerIpAddress({});
    s->setServerPorts({});
    s->setServerPurpose({});
    s->setServerTags({});
    s->setServerEnvironment(QStringLiteral("production"));
    s->setServerStatus(QStringLiteral("active"));
}

// Each handler copies the state pointer, not the state, so a search typed in one handler still
// applies when another one rebuilds the list.
void install_server_handlers(AppWindowInterface& window, WorkspaceDb db, ServerListStateCell state)
{
    auto* servers = window.servers();
    const WeakWindow weak = downgrade_app_window(window);

    servers->onSaveServer(guarded(weak, [db, state](AppWindowInterface& w, int id, const QString& name,
                                                    const QString& ip, const QString& ports, const QString& env,
                                                    const QString& status, const QString& purpose,
                                                    const QString& tags) {
        // The form holds id 0 for a server that is not stored yet, so 0 leads to an insert and 1
        // or more to an update.
        const bool update = id >= 1;
        ServerInput input;
        input.name = to_utf8(name);
        input.tags = split_at_ascii_commas(to_utf8(tags));
        input.ip_address = to_utf8(ip);
        // A new server always starts with SSH; its ports come from the ports dialog later.
        input.ports = update ? to_utf8(ports) : std::string("22");
        // The editor has no ports field: its copy of the ports text may be
        // older than the ports dialog's or an import's last change, and
        // writing it back would rewrite the server's endpoints. Keep what is
        // stored.
        std::optional<std::string> stored_ports;
        if (update) {
            auto stored = db::query_text(db->db(), "SELECT ports FROM server_records WHERE id=?1", std::int64_t{id});
            if (!stored) {
                show_error_status(w, stored.error());
                return;
            }
            // The outer result tells whether the query worked, the inner optional whether it gave
            // a text. Without a text, the ports passed in by the window stay in the input.
            stored_ports = *stored;
            if (stored_ports)
                input.ports = *stored_ports;
        }
        input.environment = to_utf8(env);
        input.status = to_utf8(status);
        input.purpose = to_utf8(purpose);
        auto saved = save_server(db->db(), update, id, input, get_server_context(w));
        if (!saved) {
            show_error_status(w, saved.error());
            return;
        }
        // The editor holds the stored server before anything else can fail,
        // so saving again updates it instead of adding a second one.
        const int saved_id = window_id(*saved);
        w.servers()->setEditingServerId(saved_id);
        // Brings the editor's copy of the ports up to date with the text that was just kept.
        if (stored_ports)
            w.servers()->setServerPorts(to_qstring(*stored_ports));
        // The server is already saved at this point. If the rebuild fails, its error stays on the
        // status line, and the guide and the context are left alone.
        if (!rebuild(w, db, *state))
            return;
        w.servers()->loadServerContext(saved_id);
        w.navigation()->setGuideOpen(false);
        show_status(w, update ? "Server saved" : "Server added. Review the pending SSH service in Services.");
    }));

    servers->onHideServer(guarded(weak, [db, state](AppWindowInterface& w, int id) {
        // The archived_at condition lets a second hide of the same server match no row, so the
        // time of the first one is kept.
        auto r = db::execute(db->db(),
                             "UPDATE server_records SET archived_at=CURRENT_TIMESTAMP,updated_at=CURRENT_TIMESTAMP\n"
                             "             WHERE id=?1 AND archived_at IS NULL",
                             std::int64_t{id});
        if (!r) {
            show_error_status(w, r.error());
            return;
        }
        // Reached only after the update went through; on an error the pending confirmation and the
        // editor keep their contents.
        w.servers()->setHideServerId(0);
        reset_server_form(w);
        if (rebuild(w, db, *state))
            show_status(w, "Server hidden");
    }));

    // The reverse of hiding, matching only rows that are archived. The editor is not reset here.
    servers->onRestoreServer(guarded(weak, [db, state](AppWindowInterface& w, int id) {
        auto r = db::execute(db->db(),
                             "UPDATE server_records SET archived_at=NULL,updated_at=CURRENT_TIMESTAMP\n"
                             "             WHERE id=?1 AND archived_at IS NOT NULL",
                             std::int64_t{id});
        if (!r) {
            show_error_status(w, r.error());
            return;
        }
        if (rebuild(w, db, *state))
            show_status(w, "Server restored");
    }));

    window.cellEdit()->onSaveServerCell(guarded(weak, [db, state](AppWindowInterface& w, int id, int column,
                                                                  const QString& value) {
        // -1 is the dialog's "closed" column: never read it as the name.
        if (column < 0) {
            show_error_status(w, AppError::refused("Unknown server column"));
            return;
        }
        // The cast relies on the check above: -1 would turn into 4294967295 as a 32-bit unsigned
        // column.
        if (auto r = update_server_cell(db->db(), id, static_cast<unsigned>(column), to_utf8(value)); !r) {
            show_error_status(w, r.error());
            return;
        }
        // Closes the cell editor, which is why it waits for the update to succeed; a refused value
        // leaves the cell open for another try.
        w.cellEdit()->setEditCellColumn(-1);
        if (rebuild(w, db, *state))
            show_status(w, "Cell saved");
    }));

    servers->onSearchServers(guarded(weak, [db, state](AppWindowInterface& w, const QString& text) {
        // The new query stays in the state even if the rebuild fails, so the next rebuild uses it.
        state->query = to_utf8(text);
        rebuild(w, db, *state);
    }));

    servers->onFilterServersByTag(guarded(weak, [db, state](AppWindowInterface& w, const QString& tag) {
        // The state's copy does the filtering and the window's copy shows the choice, so both are
        // set together. An empty tag switches the filter off.
        state->tag_filter = to_utf8(tag);
        w.servers()->setServerTagFilter(tag);
        rebuild(w, db, *state);
    }));

    servers->onSortServers(guarded(weak, [db, state](AppWindowInterface& w, int sort) {
        // The number holds column and direction together: column times two, plus one for
        // descending. 0 is therefore name ascending, and negative values fall back to it.
        state->sort = sort < 0 ? 0 : sort;
        rebuild(w, db, *state);
    }));

    servers->onSetShowHiddenServers(guarded(weak, [db, state](AppWindowInterface& w, bool show) {
        state->show_hidden = show;
        w.servers()->writeShowHiddenServers(show);
        w.servers()->setServerTagFilter({});
        // The tag chips come from whichever list is on show. A tag kept from the active servers
        // might exist on no hidden one, leaving an empty table without a chip for that tag, so the
        // filter is dropped in the window and the state. Search text and sort order stay.
        state->tag_filter.clear();
        reset_server_form(w);
        rebuild(w, db, *state);
    }));

    servers->onLoadServerContext(guarded(weak, [db](AppWindowInterface& w, int id) {
        // Emptied before loading, so a failed load shows a blank context and not that of the
        // server viewed before. Id 0, a new server, needs nothing more.
        w.servers()->serverContext()->assign(ResponsibilityInfo{});
        if (id == 0)
            return;
        auto record = load_asset_context(db->db(), "server", id);
        if (!record) {
            show_error_status(w, record.error());
            return;
        }
        w.servers()->serverContext()->assign(responsibility_info_from_context(*record));
    }));
}

}  // namespace pelvo
