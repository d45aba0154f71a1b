/*
 * Handles what the user does on the servers page and in its editor. Handlers that store something
 * write through save_when_unlocked, and after a successful write read the list again with
 * rereadStored. Handlers that change the view put the choice into the shared m_list first and then
 * call showViewChoices. The editor's fields live in the controller's properties; opening,
 * resetting and saving all work on that one set, and m_contextRead blocks saving while the
 * responsibility details could not be loaded.
 */
#include "main/servers/servers_controller.h"

#include <algorithm>

#include "main/responsibility/responsibility_info.h"
#include "main/servers/server_list_rules.h"
#include "main/tables/grid_rows.h"
#include "main/window/app_window.h"
#include "main/window/qt_text.h"
#include "main/window/status_line.h"
#include "storage/server_cells.h"
#include "storage/servers.h"
#include "storage/tags.h"

namespace pelvo {

ServersController::ServersController(AppWindowInterface& app)
    : QObject(&app), m_app(app),
      m_elsewhere(app, [](AppWindowInterface& w) -> ReadElsewhere& { return w.servers()->m_elsewhere; })
{
    // The texts follow their values whoever writes them, QML included.
    for (auto changed : {&ServersController::showHiddenServersChanged, &ServersController::serverTagFilterChanged,
                         &ServersController::hiddenServerCountChanged, &ServersController::serverListHasRowsChanged,
                         &ServersController::serverColumnTitlesChanged,
                         &ServersController::serverCustomColumnCountChanged})
        connect(this, changed, this, &ServersController::refreshPageTexts);
    // The connections react only to later changes, so the first texts are made here.
    refreshPageTexts();
    connect(&m_stepTimer, &QTimer::timeout, this, &ServersController::stepRowsIn);
}

// Makes all the derived texts again whichever value changed. The signals it passes on are not
// among those connected to it in the constructor, so it does not trigger itself.
void ServersController::refreshPageTexts()
{
    const std::string tag = to_utf8(m_serverTagFilter);
    assign_property(this, m_serverPageTitle, to_qstring(servers::list_title(m_showHiddenServers, tag)),
                    &ServersController::serverPageTitleChanged);
    assign_property(this, m_serverTagFilterCaption, to_qstring(servers::tag_filter_caption(tag)),
                    &ServersController::serverTagFilterCaptionChanged);
    assign_property(this, m_serverHiddenToggleCaption,
                    to_qstring(servers::hidden_toggle_caption(m_showHiddenServers, m_hiddenServerCount)),
                    &ServersController::serverHiddenToggleCaptionChanged);
    assign_property(this, m_serverEmptyText, to_qstring(servers::empty_list_text(m_showHiddenServers, m_serverListHasRows)),
                    &ServersController::serverEmptyTextChanged);
    const auto captions = servers::custom_column_captions(to_utf8_list(m_serverColumnTitles), m_serverCustomColumnCount);
    assign_property(this, m_serverCustomColumnCaptions, to_qstring_list(captions),
                    &ServersController::serverCustomColumnCaptionsChanged);
}

// Moves the controller to another workspace: the worker's read and the pending row steps are
// stopped and the last read is dropped, so listRead() is false until a new read. Without a list
// the present view choices stay.
void ServersController::attach(WorkspaceDb db, std::shared_ptr<ServerListState> list)
{
    m_db = std::move(db);
    m_elsewhere.stop();
    stopRowSteps();
    m_source.reset();
    m_shownFrom.reset();
    if (list)
        m_list = std::move(list);
}

// Dereferences m_db unchecked, so a workspace must be attached before any handler that stores or
// loads.
sqlite3* ServersController::db() const { return m_db->db(); }

void ServersController::saveServer()
{
    // Held when loadServerContext failed for this editor; a successful load or resetForm lifts it.
    if (m_contextRead.held()) {
        show_error_message(m_app, m_contextRead.refusal());
        return;
    }
    const int id = m_editingServerId;
    // Stored ids start at 1; the editor's 0 means a server to be added.
    const bool update = id >= 1;
    ServerInput input;
    input.name = to_utf8(m_serverName);
    input.tags = split_at_ascii_commas(to_utf8(m_serverTags));
    input.ip_address = to_utf8(m_serverIpAddress);
    // A new server always starts with SSH; its ports come from the ports
    // dialog later, and an update keeps the stored ones.
    input.ports = "22";
    input.environment = to_utf8(m_serverEnvironment);
    input.status = to_utf8(m_serverStatus);
    input.purpose = to_utf8(m_serverPurpose);
    const auto context = m_serverContext.snapshot();
    auto saved = db::save_when_unlocked(
        [&] { return save_server(db(), update, id, input, context, ServerPorts::KeepStored); });
    if (!saved) {
        show_error_status(m_app, saved.error());
        return;
    }
    // The editor holds the stored server before anything else can fail, so
    // saving again updates it instead of adding a second one.
    const int saved_id = clamp_row_id(*saved);
    setEditingServerId(saved_id);
    m_app.navigation()->setGuideOpen(false);
    // The save stands even if this fails, so the result goes along with the success text instead
    // of ending the handler as a failed save.
    const Status reread = rereadSaved(saved_id, update);
    if (update)
        show_stored(m_app, "Server saved", reread);
    else
        show_stored(m_app, "Server added", reread, "Review the pending SSH service in Services.");
}

// Reads the list first, because the ports are taken from the new m_source, and stops at the first
// read that fails.
Status ServersController::rereadSaved(int id, bool update)
{
    if (auto r = rereadStored(); !r)
        return r;
    // The editor shows the ports the update kept, as the list read them.
    if (update && m_source) {
        // Only active servers are searched; for one that is not among them the ports field keeps
        // its text.
        const ServerList& active = m_source->servers->active;
        if (auto at = active.find(id))
            setServerPorts(to_qstring(active[*at].ports()));
    }
    // The editor keeps the responsibility it stored when it cannot read it back.
    auto record = load_asset_context(db(), "server", id);
    if (!record)
        return fail(record.error());
    m_serverContext.assign(responsibility_info_from_context(*record));
    return {};
}

// Leaves the editor open or closed as it was, and the status line alone; newServer adds both
// steps.
void ServersController::resetForm()
{
    // Without this, a failed load for the previous server would also refuse the save of a new one.
    m_contextRead.clear();
    m_serverContext.assign(ResponsibilityInfo{});
    setEditingServerId(0);
    setServerName({});
    setServerIpAddress({});
    setServerPorts({});
    setServerPurpose({});
    setServerTags({});
    const QStringList& environments = m_app.preferences()->environmentChoices();
    const QStringList& statuses = m_app.preferences()->statusChoices();
    // With no choices configured the field becomes empty, since first() must not be called on an
    // empty list.
    setServerEnvironment(environments.isEmpty() ? QString() : environments.first());
    setServerStatus(statuses.isEmpty() ? QString() : statuses.first());
}

void ServersController::newServer()
{
    resetForm();
    m_app.status()->setStatusMessage({});
    setServerEditorOpen(true);
}

// Looks the server up among the rows the model holds now, so an id that is not shown does nothing.
void ServersController::editServer(int serverId)
{
    const auto& rows = m_serverRows.rows();
    const auto found = std::ranges::find(rows, serverId, &ServerRow::id);
    if (found == rows.end())
        return;
    // Loading the context may rebuild the list; the row keeps the record it showed.
    const ServerRow row = *found;
    // Cleared first: a context that cannot be read says so.
    m_app.status()->setStatusMessage({});
    openEditorOn(row.record());
}

// Shared by hideServer and restoreServer. Errors of another kind skip the block and leave the
// confirmation open, so the user can try again.
void ServersController::refusedOn(int serverId, const AppError& error)
{
    // Gone since the list was read: nothing is left to confirm, and the list
    // that still shows it is read again.
    if (error.kind == ErrorKind::Refused) {
        // The confirmation may name a different server than the one refused, as after a restore;
        // that one stays open.
        if (m_hideServerId == serverId)
            setHideServerId(0);
        // The failed refresh has already been reported, and the refusal below would replace its
        // message.
        if (!refreshOrReport(ListChange::SameView))
            return;
    }
    show_error_status(m_app, error);
}

void ServersController::hideServer()
{
    // Copied, so the write and the error handling keep the same id when m_hideServerId is set to
    // 0.
    const int serverId = m_hideServerId;
    if (auto r = db::save_when_unlocked([&] { return hide_server(db(), serverId); }); !r) {
        refusedOn(serverId, r.error());
        return;
    }
    // Confirmation and editor are cleared before the reread, so they are done with even when the
    // list cannot be read.
    setHideServerId(0);
    resetForm();
    show_stored(m_app, "Server hidden", rereadStored());
}

// Unlike a hide, a restore leaves the editor's fields as they are.
void ServersController::restoreServer(int serverId)
{
    if (auto r = db::save_when_unlocked([&] { return restore_server(db(), serverId); }); !r) {
        refusedOn(serverId, r.error());
        return;
    }
    show_stored(m_app, "Server restored", rereadStored());
}

void ServersController::searchServers(const QString& text)
{
    // The search is kept twice: as UTF-8 for the list and as the property QML shows. Both must
    // change together, and before showViewChoices uses them; the tag filter works the same way.
    m_list->query = to_utf8(text);
    // The field shows it again when the page comes back.
    assign_property(this, m_serverSearchText, text, &ServersController::serverSearchTextChanged);
    showViewChoices();
}

void ServersController::filterServersByTag(const QString& tag)
{
    m_list->tag_filter = to_utf8(tag);
    assign_property(this, m_serverTagFilter, tag, &ServersController::serverTagFilterChanged);
    showViewChoices();
}

void ServersController::sortServers(int sort)
{
    // Negative choices fall back to 0, so -1 sorts as 0; larger numbers pass through unchanged.
    m_list->sort = sort < 0 ? 0 : sort;
    showViewChoices();
}

void ServersController::setShowHiddenServers(bool show)
{
    m_list->show_hidden = show;
    assign_property(this, m_showHiddenServers, show, &ServersController::showHiddenServersChanged);
    // The tag filter does not carry over between the active and hidden lists. Its property and its
    // copy in m_list are both emptied before the rows are chosen, or the list would be filtered by
    // a tag the page no longer names.
    assign_property(this, m_serverTagFilter, QString(), &ServersController::serverTagFilterChanged);
    m_list->tag_filter.clear();
    resetForm();
    showViewChoices();
}

// Fills the editor from a record that must stay readable throughout. If the context fails to load,
// the other fields are still filled and the editor opens, but saveServer refuses until a load
// succeeds.
void ServersController::openEditorOn(const ServerRecord& server)
{
    const int id = static_cast<int>(server.id());
    setEditingServerId(id);
    loadServerContext(id);
    setServerName(to_qstring(server.name()));
    setServerIpAddress(to_qstring(server.ip_address()));
    setServerPorts(to_qstring(server.ports()));
    setServerEnvironment(to_qstring(server.environment()));
    setServerStatus(to_qstring(server.status()));
    setServerPurpose(to_qstring(server.purpose()));
    // Tags are edited as one text, which saveServer splits again at ASCII commas.
    setServerTags(to_qstring(join_tags(server.tags())));
    setServerEditorOpen(true);
}

void ServersController::loadServerContext(int serverId)
{
    // Emptied before anything is read, so neither id 0 nor a failed load leaves another server's
    // details in the editor.
    m_contextRead.clear();
    m_serverContext.assign(ResponsibilityInfo{});
    if (serverId == 0)
        return;
    auto record = load_asset_context(db(), "server", serverId);
    if (!record) {
        // Its empty fields would be stored over the stored ones.
        show_error_message(m_app, m_contextRead.hold("server's responsibility details", record.error()));
        return;
    }
    m_serverContext.assign(responsibility_info_from_context(*record));
}

void ServersController::editServerCell(int serverId, int column, const QString& value)
{
    // The window has one cell editor; the flag set to false marks the record id as a server's, not
    // a site's.
    auto* cell = m_app.cellEdit();
    cell->setEditCellForSite(false);
    cell->setEditCellRecordId(serverId);
    cell->setEditCellColumn(column);
    cell->setEditCellValue(value);
}

void ServersController::saveServerCell(int serverId, int column, const QString& value)
{
    // -1 is the dialog's "closed" column: never read it as the name.
    if (column < 0) {
        show_error_status(m_app, AppError::refused("Unknown server column"));
        return;
    }
    // Past the check above the column is at least 0, so the unsigned cast below keeps its value;
    // -1 would have wrapped to the largest unsigned number.
    const std::string text = to_utf8(value);
    if (auto r = db::save_when_unlocked(
            [&] { return update_server_cell(db(), serverId, static_cast<unsigned>(column), text); });
        !r) {
        show_error_status(m_app, r.error());
        return;
    }
    // Closes the dialog only once the value is stored; after a failed write it stays open with its
    // column and text.
    m_app.cellEdit()->setEditCellColumn(-1);
    if (const Status reread = rereadStored(); !reread)
        show_stored(m_app, "Cell saved", reread);
    else
        show_confirmation(m_app, "Cell saved");
}

}  // namespace pelvo
