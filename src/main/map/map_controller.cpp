/*
 * Turns the topology read from the workspace database into the rows, choices and messages that the
 * map and business pages show, and carries out the edits made there. View actions change the view
 * members first and then ask for a rebuild, which reloadTopologyMap does and publish hands to the
 * page. The last read is kept with a stamp of its tables, so an unchanged database is not read
 * again, while a write drops that read. Choices and search results share the read's entries, and a
 * view refused by a database lock is left to m_viewWait.
 */
#include "main/map/map_controller.h"

#include <algorithm>
#include <climits>

#include "main/navigation/navigation_controller.h"
#include "main/navigation/page_table.h"
#include "main/navigation/pages.h"
#include "main/records/records_controller.h"
#include "main/responsibility/responsibility_info.h"
#include "main/servers/servers_controller.h"
#include "main/tables/grid_rows.h"
#include "main/tables/grid_sort.h"
#include "main/window/app_window.h"
#include "main/window/qt_text.h"
#include "main/window/status_line.h"
#include "map/business_visibility.h"
#include "map/map_model.h"
#include "storage/asset_context.h"
#include "storage/change_detector.h"
#include "storage/resource_history.h"
#include "storage/servers.h"
#include "storage/tags.h"
#include "storage/text.h"
#include "topology/resource_links.h"
#include "topology/resource_ref.h"
#include "storage/topology_lists.h"
#include "topology/topology_orderings.h"
#include "topology/topology_store.h"

namespace pelvo {

namespace {

constexpr const char* kBusinessSavedText =
    "Business saved. Assign it in a domain or service, or add an Owns link in Connections.";
constexpr const char* kSelectBusinessText = "Select an existing business";
constexpr const char* kNodeServerGoneText = "Server no longer exists";
constexpr const char* kSourceHiddenText = "Source is hidden";
constexpr const char* kTargetHiddenText = "Target is hidden";
constexpr const char* kChooseSourceText = "Choose a source resource";
constexpr const char* kChooseTargetText = "Choose a target resource";
constexpr const char* kChooseKindText = "Choose a relationship type";
constexpr const char* kSourceGoneText = "The chosen source no longer exists; choose it again";
constexpr const char* kTargetGoneText = "The chosen target no longer exists; choose it again";

// One key per line, the form that focusMapResource reads back with line_key_set. An empty set
// gives an empty string.
QString key_set_text(const KeySet& keys)
{
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(keys.size()));
    for (const auto& k : keys)
        lines.append(to_qstring(k));
    return lines.join(QLatin1Char('\n'));
}

MapNodeRow node_row(const MapNode& n)
{
    MapNodeRow row;
    // A group node stands for a kind and not for one resource, so its key is made from the kind:
    // kind "service" gives "group:service", while a resource node uses the same key as the choices
    // do.
    row.key = n.group ? QStringLiteral("group:") + to_qstring(n.kind) : to_qstring(resource_key(n.kind, n.id));
    row.detail = to_qstring(n.detail);
    row.kind = to_qstring(n.kind);
    row.label = to_qstring(n.label);
    row.childCount = n.child_count;
    row.resourceId = n.id;
    row.x = n.x;
    row.y = n.y;
    row.collapsed = n.collapsed;
    row.group = n.group;
    return row;
}

MapLinkRow link_row(const MapLink& l)
{
    MapLinkRow row;
    row.id = l.id;
    row.relation = to_qstring(l.relation);
    row.description = to_qstring(l.description);
    row.sourceKey = to_qstring(l.source_key);
    row.targetKey = to_qstring(l.target_key);
    row.laneAX = l.lane_a_x;
    row.laneBX = l.lane_b_x;
    row.midY = l.mid_y;
    row.startX = l.start_x;
    row.startY = l.start_y;
    row.endX = l.end_x;
    row.endY = l.end_y;
    row.drawn = l.drawn;
    row.endOnRight = l.end_on_right;
    row.structural = l.structural;
    return row;
}

// The pointer leads into `entries`, so it is good only while that vector lives unchanged. Null
// means that no entry has the key.
const TopologyEntry* find_entry(const std::vector<TopologyEntry>& entries, const std::string& wanted)
{
    auto it = std::ranges::find_if(entries, [&](const TopologyEntry& e) { return entry_key(e) == wanted; });
    return it == entries.end() ? nullptr : &*it;
}

std::vector<std::uint32_t> positions_of(const std::vector<std::size_t>& positions)
{
    std::vector<std::uint32_t> out;
    out.reserve(positions.size());
    for (const std::size_t at : positions)
        out.push_back(static_cast<std::uint32_t>(at));
    return out;
}

}  // namespace

MapController::MapController(AppWindowInterface& app) : QObject(&app), m_app(app)
{
    // The closed editor's boxes are gone, and so is the need for their list.
    connect(&m_pageState, &MapPageState::linkEditorOpenChanged, this, [this] {
        if (!m_pageState.linkEditorOpen())
            m_choiceLabels = QStringList();
    });
}

QStringList MapController::mapResourceChoices() const
{
    // An empty list stands for "not made yet", which is why setChoices and the closing of the link
    // editor only empty it. The labels are then made at the next read.
    if (m_choiceLabels.isEmpty() && !m_choices.empty())
        m_choiceLabels = m_choices.labels();
    return m_choiceLabels;
}

void MapController::setChoices(EntryChoices choices)
{
    // The comparison has to come before the move, which overwrites the old choices. The new ones
    // are taken even when the texts agree, so that the list of an older read is not held any
    // longer; the signals are left out then and the boxes keep their state.
    const bool changed = !choices.sameTexts(m_choices);
    m_choices = std::move(choices);
    if (!changed)
        return;
    // The cached labels go before the signals, since a handler may read mapResourceChoices() at
    // once and would get the old texts.
    m_choiceLabels = QStringList();
    emit mapResourceKeysChanged();
    emit mapResourceChoicesChanged();
}

MapController::~MapController() = default;

void MapController::attach(WorkspaceDb db)
{
    // attach can run again for another workspace, and the flag keeps the handler from being
    // connected twice.
    if (!m_watchingPages) {
        m_watchingPages = true;
        // Only the map pages show the lists' texts; made again on return.
        connect(m_app.navigation(), &NavigationController::currentPageChanged, this, [this] {
            if (shows_map(m_app.navigation()->currentPage()))
                return;
            m_choiceLabels = QStringList();
            m_searchLabels = QStringList();
        });
    }
    m_db = std::move(db);
    // The stamp and entries belong to the previous database. With no snapshot, reloadTopologyMap
    // counts the data as moved and reads it in full, whatever m_builtView still holds.
    m_snapshot.reset();
    m_entries.reset();
    m_links = {};
}

void MapController::showMapError(const Status& result)
{
    // Success leaves the line alone, so a caller can pass a rebuild's status straight in without
    // wiping the message that publish has just set.
    if (!result)
        setMapStatusMessage(to_qstring(result.error().message()));
}

void MapController::showBusinessError(const Status& result)
{
    if (!result)
        setBusinessMessage(to_qstring(result.error().message()));
}

// The business page and the map each have a message line of their own, so the error goes to the
// one that belongs to the open page.
void MapController::showReadError(const Status& result)
{
    if (m_app.navigation()->currentPage() == Pages::Businesses)
        showBusinessError(result);
    else
        showMapError(result);
}

// Takes the cheapest of three ways: same data and same view renews only the business rows, same
// data with another view builds from the kept snapshot, and moved data is read again first. Errors
// are returned and not shown here, so that lockLeftToWait can tell a lock from other failures.
Status MapController::reloadTopologyMap()
{
    if (!m_db)
        return {};
    bool moved = true;
    if (m_snapshot) {
        auto since = db::moved_since(m_db->db(), m_snapshot->stamp);
        if (!since)
            return fail(since.error());
        moved = *since;
    }
    // The business search and the hidden-businesses switch are left out of `view` and put into
    // `built` further down. A change in either one therefore still equals m_builtView and takes
    // the short way.
    MapViewState view;
    view.group_index = m_mapGroupIndex;
    view.focus_key = to_utf8(m_mapFocusKey);
    view.revealed_keys = to_utf8(m_mapRevealedKeys);
    view.hidden_keys = to_utf8(m_mapHiddenKeys);
    view.collapsed_keys = to_utf8(m_mapCollapsedKeys);
    view.kind_filter = to_utf8(m_mapKindFilter);
    view.page_index = m_mapPageIndex;
    view.search_query = to_utf8(m_mapSearch);
    view.entry_texts = false;
    if (!moved && m_builtView == view) {
        // The same map from the same read: a keystroke in the business
        // search builds no diagram.
        auto rows = list_map_business_rows(m_db->db(), m_showHiddenBusinesses, to_utf8(m_mapBusinessSearch));
        if (!rows)
            return fail(rows.error());
        publishBusinessRows(*rows);
        setMapStatusMessage(m_builtStatus);
        m_pageState.mapRebuilt();
        return {};
    }
    // Forgotten before the work starts and set again only after publish, so a read or build that
    // fails in between is not taken for a finished view by the next call.
    m_builtView.reset();
    if (!moved) {
        // The full link list was emptied after the last build, so it is filled again from the
        // compact copy before the model needs it.
        m_links.expand_into(m_snapshot->links);
    } else {
        // A failed read keeps the last one.
        auto read = read_topology_snapshot(m_db->db());
        if (!read)
            return fail(read.error());
        keepSnapshot(std::move(*read));
    }
    // The links in full only for this build. The build holds its own
    // reference: a handler run by the publishing may read again.
    struct Release {
        // The destructor runs on the failing return as well as on the good one. Swapping with an
        // empty vector gives the memory back, which clear() need not do.
        std::shared_ptr<TopologySnapshot> snapshot;
        ~Release()
        {
            std::vector<TopologyLink>().swap(snapshot->links);
        }
    } release{m_snapshot};
    const TopologySnapshot& snapshot = *release.snapshot;
    MapViewState built = view;
    built.show_hidden_businesses = m_showHiddenBusinesses;
    built.business_search = to_utf8(m_mapBusinessSearch);
    auto model = build_topology_model(m_db->db(), snapshot, built);
    if (!model)
        return fail(model.error());
    // Both are copied before publishing: the model is handed over as an rvalue, and a handler run
    // by a signal may replace m_entries while publish still uses the list.
    const SharedEntries entries = m_entries;
    const QString status = to_qstring(model->status);
    publish(std::move(*model), entries);
    m_builtView = view;
    m_builtStatus = status;
    return {};
}

void MapController::keepSnapshot(TopologySnapshot read)
{
    // m_entries points at the entries but shares ownership of the whole snapshot. Choices that
    // outlive m_snapshot thus keep all of it alive, which is one more reason to empty its full
    // links after a build.
    m_snapshot = std::make_shared<TopologySnapshot>(std::move(read));
    // The choices and results share the read's entries and keep them.
    m_entries = SharedEntries(m_snapshot, &m_snapshot->entries);
    // Has to be taken while the snapshot's links are still full, since later builds from this read
    // get their links from here.
    m_links = CompactLinks(m_snapshot->links);
}

// True means that there is no need to read: the tables have not moved since the stamp, or there is
// no database to read. A missing snapshot gives false.
Result<bool> MapController::snapshotCurrent() const
{
    if (!m_db)
        return true;
    if (!m_snapshot)
        return false;
    auto moved = db::moved_since(m_db->db(), m_snapshot->stamp);
    if (!moved)
        return fail(moved.error());
    return !*moved;
}

Status MapController::takeSnapshotRead(TopologySnapshot read)
{
    if (!m_db)
        return {};
    // The tables named by the read are stamped again through this controller's own connection,
    // because later moved_since calls compare through that one. If this fails, the snapshot kept
    // so far stays in use.
    auto stamp = db::stamp_tables(m_db->db(), read.stamp.tables());
    if (!stamp)
        return fail(stamp.error());
    read.stamp = std::move(*stamp);
    // The map shown was built from the last snapshot: the next build makes
    // it again from this one.
    m_builtView.reset();
    keepSnapshot(std::move(read));
    return {};
}

// By the time this runs the write is stored, so an error returned here is about the rebuild alone.
// The snapshot stays dropped after a failed read, and the next reload tries the full read again.
Status MapController::reloadAfterWrite()
{
    // A write always reads the topology again; the new snapshot then serves
    // the view actions and the search until the next change.
    m_snapshot.reset();
    return reloadTopologyMap();
}

void MapController::publishBusinessRows(const std::vector<MapBusinessRow>& rows)
{
    QList<GridRow> grid;
    QList<MapBusinessListRow> businesses;
    for (const auto& b : rows) {
        grid.append(grid_row(b.id, {b.name, b.tags, b.detail}));
        businesses.append({clamp_row_id(b.id), to_qstring(b.name), to_qstring(b.detail), to_qstring(b.tags)});
    }
    // Only the grid follows the chosen sort column; the business list keeps the order of the
    // query. Without a sort key the grid keeps that order too.
    if (auto key = grid_sort_key(m_mapGridSortColumn))
        grid = sort_grid_rows(std::move(grid), *key);
    m_mapGridRows.syncRows(std::move(grid));
    m_mapBusinessRows.syncRows(std::move(businesses));
}

void MapController::publish(MapModel&& model, const SharedEntries& entries)
{
    publishBusinessRows(model.business_rows);
    // Keys before labels: whoever reads a choice finds its key already. The
    // link editor's choices keep naming the resources they named.
    auto chosen = [this](int index) {
        // An index outside the choices, such as -1, gives an empty key, and the code below then
        // leaves that index as it is.
        return index >= 0 && static_cast<std::size_t>(index) < m_choices.size() ? m_choices.key(index)
                                                                                 : std::string();
    };
    // Both keys are read before setChoices replaces the list they are looked up in. If place 2
    // named "service:7" and a new entry now comes before it, the index moves to 3 and the editor
    // still names the same service.
    const std::string source = chosen(m_linkSourceIndex);
    const std::string target = chosen(m_linkTargetIndex);
    setChoices(EntryChoices(entries));
    // A resource that is gone gives -1, which saveResourceLink refuses by asking for a source; the
    // target works the same way.
    if (!source.empty())
        setLinkSourceIndex(m_choices.indexOf(source));
    if (!target.empty())
        setLinkTargetIndex(m_choices.indexOf(target));
    setMapGroupChoices(to_qstring_list(model.group_choices));
    setMapGroupIndex(model.group_index);
    setMapHiddenCount(model.hidden_count);
    setMapRestoreKeys(to_qstring_list(model.restore_keys));
    setMapRestoreLabels(to_qstring_list(model.restore_labels));
    setMapOverviewMode(model.overview);
    QList<MapNodeRow> nodes;
    nodes.reserve(static_cast<qsizetype>(model.nodes.size()));
    for (const auto& n : model.nodes)
        nodes.append(node_row(n));
    QList<MapLinkRow> links;
    links.reserve(static_cast<qsizetype>(model.links.size()));
    for (const auto& l : model.links)
        links.append(link_row(l));
    m_mapDiagramNodes.syncRows(std::move(nodes));
    m_mapDiagramLinks.syncRows(std::move(links));
    setMapHeight(model.height);
    // The page and group settled by the build replace the ones asked for, so the members hold what
    // is on screen.
    setMapPageIndex(model.page_index);
    setMapPageCount(model.page_count);
    setMapSummary(to_qstring(model.summary));
    publishSearchResults(model.search, entries);
    setMapStatusMessage(to_qstring(model.status));
    // Comes last, so the page state reacts to the map once rows, height and paging are all in
    // place.
    m_pageState.mapRebuilt();
}

// `entries` must not be null once the query has text, since the list is then searched directly. A
// query of blanks counts as none and gives the whole list; any other is passed on untrimmed.
void MapController::publishSearch(const SharedEntries& entries)
{
    // Straight over the kept entries: a keystroke makes none of them again.
    const std::string query = to_utf8(m_mapSearch);
    setSearchResults(text::trim_view(query).empty()
                         ? EntryChoices(entries)
                         : EntryChoices(entries, positions_of(search_topology_entries(*entries, query, false).positions)));
}

// `entries` has to be the list the model was built from, because the positions found mean nothing
// in another read.
void MapController::publishSearchResults(const MapResourceSearch& found, const SharedEntries& entries)
{
    // Places among the entries: the texts are made when a view reads them.
    setSearchResults(found.all_choices ? EntryChoices(entries) : EntryChoices(entries, positions_of(found.positions)));
}

void MapController::setSearchResults(EntryChoices results)
{
    // Compared before the move, as in setChoices: results that read the same replace the old ones
    // silently, so a view does not reload its rows for them.
    const bool changed = !results.sameTexts(m_searchResults);
    m_searchResults = std::move(results);
    if (!changed)
        return;
    m_searchLabels = QStringList();
    emit resourceSearchKeysChanged();
    emit resourceSearchLabelsChanged();
}

QStringList MapController::resourceSearchLabels() const
{
    // Made once per result: a view reads the list again for its length and
    // for each row it shows.
    if (m_searchLabels.isEmpty() && !m_searchResults.empty())
        m_searchLabels = m_searchResults.labels();
    return m_searchLabels;
}

// Shows every failure but a lock and reports it as success, so m_viewWait is handed an error only
// when the database was busy and trying again can help.
Status MapController::lockLeftToWait(const Status& built)
{
    if (!built && !db::is_busy(built.error())) {
        showReadError(built);
        return {};
    }
    return built;
}

void MapController::reloadMap()
{
    m_viewWait.read(m_app, OneView::NewView, [this](OneView) { return lockLeftToWait(reloadTopologyMap()); });
}

// Needs m_db set, which refreshMapIfChanged checks. With unmoved tables only the search results
// are renewed and the diagram stays as it is; moved tables or a missing snapshot lead to a full
// reload.
Status MapController::refreshSearch()
{
    if (m_snapshot) {
        auto moved = db::moved_since(m_db->db(), m_snapshot->stamp);
        if (!moved)
            return fail(moved.error());
        if (!*moved) {
            // A local reference keeps the list alive if a handler of the result signals replaces
            // m_entries.
            const SharedEntries entries = m_entries;
            publishSearch(entries);
            return {};
        }
    }
    return reloadTopologyMap();
}

void MapController::refreshMapIfChanged()
{
    if (m_db)
        m_viewWait.read(m_app, OneView::NewView, [this](OneView) { return lockLeftToWait(refreshSearch()); });
}

void MapController::refreshWaitingView()
{
    // The whole view as it is asked for now: the search with the rest.
    if (m_db)
        m_viewWait.retry(m_app, [this](OneView) { return lockLeftToWait(reloadTopologyMap()); });
}

void MapController::focusMapResource(int action, const QString& key)
{
    // The two sets are edited as local copies and written back together after the switch, so an
    // action that returns early leaves the stored keys unchanged.
    KeySet hidden = line_key_set(to_utf8(m_mapHiddenKeys));
    KeySet collapsed = line_key_set(to_utf8(m_mapCollapsedKeys));
    const std::string value = to_utf8(key);
    auto add = [&](KeySet& set) {
        set.push_back(value);
        make_key_set(set);
    };
    auto remove = [&](KeySet& set) { std::erase(set, value); };
    // Revealed keys belong to one focus and are dropped with it. Hidden and collapsed keys stay,
    // unless the action clears them itself.
    auto focus = [&] {
        setMapFocusKey(key);
        setMapRevealedKeys({});
        setMapKindFilter(QString(kBrowseAll.data()));
    };

    if (action == PreviousPage) {
        setMapPageIndex(std::max(0, m_mapPageIndex - 1));
    } else if (action == NextPage) {
        // The test keeps the addition from overflowing a signed int. There is no check against the
        // page count here, as the build decides the page and publish writes it back.
        setMapPageIndex(m_mapPageIndex == INT_MAX ? INT_MAX : m_mapPageIndex + 1);
    } else {
        // Every action but paging starts again on the first page.
        setMapPageIndex(0);
        switch (action) {
        case ShowAll:
            setMapKindFilter({});
            hidden.clear();
            collapsed.clear();
            setMapFocusKey({});
            setMapRevealedKeys({});
            break;
        case Focus:
            focus();
            break;
        case Collapse:
            add(collapsed);
            break;
        case Expand:
            // Taking the key out of the collapsed set is all that an unfocused map needs. Under a
            // focus the key is also remembered as revealed, and it stays so until the focus
            // changes.
            remove(collapsed);
            if (!m_mapFocusKey.isEmpty()) {
                KeySet revealed = line_key_set(to_utf8(m_mapRevealedKeys));
                add(revealed);
                setMapRevealedKeys(key_set_text(revealed));
            }
            break;
        case Hide:
            add(hidden);
            break;
        case ShowAgain:
            // Collapsed is cleared too, so a resource that was collapsed and then hidden comes
            // back expanded.
            remove(hidden);
            remove(collapsed);
            break;
        case FocusFromElsewhere:
            // The user comes from another page, so hidden keys, collapsed keys and the group
            // choice left from earlier browsing are dropped; they could keep the wanted resource
            // out of the picture.
            hidden.clear();
            collapsed.clear();
            setMapGroupIndex(0);
            focus();
            break;
        case BrowseAll:
            setMapKindFilter(QString(kBrowseAll.data()));
            break;
        case BrowseKind:
            if (!is_resource_type(value))
                return;
            setMapKindFilter(key);
            setMapFocusKey({});
            setMapRevealedKeys({});
            break;
        default:
            return;
        }
    }
    // The members have to be written before the read below, because reloadTopologyMap takes its
    // view from them.
    setMapHiddenKeys(key_set_text(hidden));
    setMapCollapsedKeys(key_set_text(collapsed));
    m_viewWait.read(m_app, OneView::NewView, [this](OneView) { return lockLeftToWait(reloadTopologyMap()); });
}

// Empties the whole form first and then fills it as far as the reads succeed, so nothing of the
// previous business remains after a failure. Id 0 stops after the emptying and leaves a blank
// form.
void MapController::selectBusiness(int businessId)
{
    setSelectedBusinessId(businessId);
    setBusinessName({});
    setBusinessTags({});
    setBusinessNotes({});
    // Another business's last change never shows under this one.
    setBusinessMessage({});
    m_businessContext.assign(ResponsibilityInfo{});
    m_businessRead.clear();
    if (businessId == 0 || !m_db)
        return;
    sqlite3* db = m_db->db();
    // What could not be read stays empty, and a save would store it empty.
    auto fields = load_business_fields(db, businessId);
    if (!fields) {
        setBusinessMessage(to_qstring(m_businessRead.hold("business", fields.error())));
        return;
    }
    setBusinessName(to_qstring(fields->name));
    setBusinessTags(to_qstring(fields->tags));
    setBusinessNotes(to_qstring(fields->notes));
    auto context = load_asset_context(db, kBusinessType, businessId);
    // Name, tags and notes are already shown at this point, but the hold still blocks saving: the
    // save writes the responsibility details as well, and those were not read.
    if (!context) {
        setBusinessMessage(
            to_qstring(m_businessRead.hold("business's responsibility details", context.error())));
        return;
    }
    m_businessContext.assign(responsibility_info_from_context(*context));
    auto history = list_resource_history(db, kBusinessType, businessId);
    // History is only displayed and not saved back, so this failure is reported without holding
    // the form.
    if (!history) {
        showBusinessError(fail(history.error()));
        return;
    }
    if (!history->empty()) {
        const HistoryLine& newest = history->front();
        setBusinessMessage(to_qstring(newest.occurred_at + " | " + newest.action + " | " + newest.summary));
    }
}

void MapController::saveBusiness()
{
    if (!m_db)
        return;
    // A form that was not read completely must not be stored over the real values.
    if (m_businessRead.held()) {
        setBusinessMessage(to_qstring(m_businessRead.refusal()));
        return;
    }
    // The form is copied once before the save, so each run of the lambda stores the same values.
    const std::int64_t business = m_selectedBusinessId;
    const std::string name = to_utf8(m_businessName);
    const std::string tags = to_utf8(m_businessTags);
    const std::string notes = to_utf8(m_businessNotes);
    const auto context = m_businessContext.snapshot();
    auto id = db::save_when_unlocked([&] { return save_business(m_db->db(), business, name, tags, notes, context); });
    if (!id) {
        showBusinessError(fail(id.error()));
        return;
    }
    // The returned id becomes the selection: after a new business, selected as 0, is stored as 12,
    // the next save passes 12.
    const int saved = clamp_row_id(*id);
    setSelectedBusinessId(saved);
    selectBusiness(saved);
    // The message is chosen after selectBusiness, which puts the newest history line there. A
    // rebuild error comes first, then a note that the save worked but the reading back did not,
    // then the plain text.
    if (auto rebuilt = reloadAfterWrite(); !rebuilt)
        showBusinessError(rebuilt);
    else if (m_businessRead.held())
        setBusinessMessage(to_qstring(stored_text(kBusinessSavedText, m_businessRead.status())));
    else
        setBusinessMessage(QString::fromUtf8(kBusinessSavedText));
}

void MapController::toggleBusinessHidden()
{
    if (!m_db)
        return;
    // While hidden businesses are listed the selected one comes back.
    const std::int64_t business = m_selectedBusinessId;
    const bool restore = m_showHiddenBusinesses;
    auto changed = db::save_when_unlocked([&] { return set_business_hidden(m_db->db(), business, restore); });
    if (!changed) {
        showBusinessError(fail(changed.error()));
        return;
    }
    // False without an error means that no business was changed, for instance because none is
    // selected, so the user is asked to pick one.
    if (!*changed) {
        showBusinessError(fail(AppError::refused(kSelectBusinessText)));
        return;
    }
    setSelectedBusinessId(0);
    // The line told of the business now gone from the list.
    setBusinessMessage({});
    showBusinessError(reloadAfterWrite());
}

void MapController::openMapNode(const QString& kind, int id)
{
    auto* nav = m_app.navigation();
    const std::string type = to_utf8(kind);
    if (type == kBusinessType) {
        setShowHiddenBusinesses(false);
        setSelectedBusinessId(0);
        nav->openPage(Pages::Businesses);
        selectBusiness(id);
        return;
    }
    if (type == kDomainType || type == kServiceType) {
        // On its page already (the asset panel over the list), the page's
        // search and filter stay: opening the page again would clear them.
        const int page = type == kDomainType ? Pages::Domains : Pages::Services;
        if (nav->currentPage() != page)
            nav->openPage(page);
        m_app.records()->openRecord(id);
        m_app.records()->setRecordEditorOpen(true);
        return;
    }
    if (!m_db)
        return;
    // The server is looked up before the page is opened, so a failed read or a deleted server
    // leaves the user on the map, where the message appears.
    auto servers = list_servers_with_custom_values(m_db->db(), false);
    if (!servers) {
        showMapError(fail(servers.error()));
        return;
    }
    const auto found = servers->find(id);
    if (!found) {
        showMapError(fail(AppError::refused(kNodeServerGoneText)));
        return;
    }
    nav->openPage(Pages::Servers);
    m_app.servers()->openEditorOn((*servers)[*found]);
}

// Loads a link into the editor. The list reads and the search for the link come before the
// editor's choices change, and the link's id is set last, so a refusal on the way cannot leave the
// editor saving over it.
void MapController::selectResourceLink(int linkId)
{
    if (!m_db)
        return;
    sqlite3* db = m_db->db();
    // A refusal leaves no earlier link selected, so the editor creates.
    auto refuse = [&](const AppError& error) {
        setSelectedLinkId(0);
        showMapError(fail(error));
    };
    // A failed read leaves nothing of the link shown before, and no save.
    auto unread = [&](const AppError& error) {
        setSelectedLinkId(0);
        setLinkSourceIndex(0);
        setLinkTargetIndex(0);
        setLinkKindIndex(0);
        setLinkNotes({});
        setMapStatusMessage(to_qstring(m_linkRead.hold("link", error)));
    };
    auto entries = list_topology_entries(db);
    if (!entries)
        return unread(entries.error());
    auto links = list_resource_links(db);
    if (!links)
        return unread(links.error());
    auto link = std::ranges::find_if(*links, [&](const ResourceLink& l) { return l.id == linkId; });
    if (link == links->end())
        return refuse(AppError::refused(kLinkGoneText));
    // Positions are positions in the choices shown, so those follow the
    // entries read now.
    setChoices(EntryChoices(std::make_shared<const std::vector<TopologyEntry>>(std::move(*entries))));
    const int source = m_choices.indexOf(resource_key(link->source_type, link->source_id));
    // The link exists, but its source is not among the entries just read. With no place in the
    // choices the editor could not show it, so the link is refused; the target is treated alike.
    if (source < 0)
        return refuse(AppError::refused(kSourceHiddenText));
    const int target = m_choices.indexOf(resource_key(link->target_type, link->target_id));
    if (target < 0)
        return refuse(AppError::refused(kTargetHiddenText));
    const auto kind = std::ranges::find(kRelationKinds, std::string_view(link->relation_type));
    setLinkSourceIndex(source);
    setLinkTargetIndex(target);
    setLinkKindIndex(kind == kRelationKinds.end() ? 9 : static_cast<int>(kind - kRelationKinds.begin()));
    setLinkNotes(to_qstring(link->notes));
    setSelectedLinkId(linkId);
}

void MapController::saveResourceLink()
{
    if (!m_db)
        return;
    if (m_linkRead.held()) {
        setMapStatusMessage(to_qstring(m_linkRead.refusal()));
        return;
    }
    sqlite3* db = m_db->db();
    // The checks run against the choices on screen and make the index casts in the lambda valid.
    // An index can be -1 here when a rebuild no longer found the chosen resource.
    const auto shown = static_cast<int>(m_choices.size());
    if (m_linkSourceIndex < 0 || m_linkSourceIndex >= shown)
        return showMapError(fail(AppError::refused(kChooseSourceText)));
    if (m_linkTargetIndex < 0 || m_linkTargetIndex >= shown)
        return showMapError(fail(AppError::refused(kChooseTargetText)));
    if (m_linkKindIndex < 0 || m_linkKindIndex >= static_cast<int>(kRelationKinds.size()))
        return showMapError(fail(AppError::refused(kChooseKindText)));
    const std::string notes = to_utf8(m_linkNotes);
    // The read that finds the two resources waits with the write it decides.
    auto saved = db::save_when_unlocked([&]() -> Result<std::int64_t> {
        auto entries = list_topology_entries(db);
        if (!entries)
            return fail(entries.error());
        // The resources the user saw, by key, never by a position read again.
        const TopologyEntry* source = find_entry(*entries, m_choices.key(static_cast<std::size_t>(m_linkSourceIndex)));
        if (!source)
            return fail(AppError::refused(kSourceGoneText));
        const TopologyEntry* target = find_entry(*entries, m_choices.key(static_cast<std::size_t>(m_linkTargetIndex)));
        if (!target)
            return fail(AppError::refused(kTargetGoneText));
        // The entry pointers are used while `entries` is still in scope, and the link stores the
        // kind and id of each end, not its place in the list.
        return save_resource_link(db, m_selectedLinkId, source->kind, source->id, target->kind, target->id,
                                  kRelationKinds[static_cast<std::size_t>(m_linkKindIndex)], notes);
    });
    if (!saved) {
        showMapError(fail(saved.error()));
        return;
    }
    // With the selection cleared the next save creates another link. Source, target and kind stay
    // chosen, which helps when entering several similar links.
    setSelectedLinkId(0);
    setLinkNotes({});
    showMapError(reloadAfterWrite());
}

void MapController::deleteResourceLink()
{
    if (!m_db)
        return;
    const std::int64_t link = m_selectedLinkId;
    // On failure the link stays selected, so the user can try the deletion again.
    if (auto deleted = db::save_when_unlocked([&] { return delete_resource_link(m_db->db(), link); }); !deleted) {
        showMapError(deleted);
        return;
    }
    setSelectedLinkId(0);
    showMapError(reloadAfterWrite());
}

void MapController::resetViewState()
{
    setBusinessDetailsOpen(false);
    setShowHiddenBusinesses(false);
    m_businessContext.assign(ResponsibilityInfo{});
    m_businessRead.clear();
    setSelectedBusinessId(0);
    setBusinessName({});
    setBusinessTags({});
    setBusinessNotes({});
    setMapBusinessSearch({});
    setMapGroupIndex(0);
    setMapKindFilter({});
    setMapFocusKey({});
    setMapRevealedKeys({});
    setMapHiddenKeys({});
    setMapCollapsedKeys({});
    setMapPageIndex(0);
    setMapSearch({});
    setBusinessMessage({});
    setSelectedLinkId(0);
    // The choices name the other workspace's resources.
    setChoices({});
    setLinkSourceIndex(0);
    setLinkTargetIndex(0);
    setLinkKindIndex(0);
    setLinkNotes({});
    // Dropping the read makes the next reload start from the database, so no row of the old
    // workspace is built again.
    m_snapshot.reset();
    m_entries.reset();
    m_links = {};
}

}  // namespace pelvo
