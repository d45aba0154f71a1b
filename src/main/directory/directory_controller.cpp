#include "main/directory/directory_controller.h"

#include <algorithm>
#include <utility>

#include "main/navigation/page_table.h"
#include "main/navigation/pages.h"
#include "main/startup/load_steps.h"
#include "main/window/app_cells.h"
#include "main/window/app_window.h"
#include "main/window/qt_text.h"
#include "main/window/status_line.h"
#include "main/window/ui_posting.h"
#include "reminders/reminders.h"
#include "storage/workspace.h"
#include "storage/workspace_page.h"
#include "workspace/asset_directory.h"
#include "workspace/asset_summaries.h"
#include "workspace/change_polling.h"
#include "workspace/directory_layout.h"

namespace pelvo {

namespace {

AssetEntry entry(const AssetListRow& r) { return {to_qstring(r.key), to_qstring(r.subtitle), to_qstring(r.title)}; }

QList<AssetEntry> entries(const std::vector<AssetListRow>& rows)
{
    QList<AssetEntry> out;
    out.reserve(static_cast<qsizetype>(rows.size()));
    for (const auto& r : rows)
        out.append(entry(r));
    return out;
}

}  // namespace

DirectoryController::DirectoryController(AppWindowInterface& app)
    : QObject(&app), m_app(app),
      m_detailsReads(app, [](AppWindowInterface& w) -> ReadElsewhere& { return w.directory()->m_detailsReads; })
{
    m_clock = std::make_shared<SystemCalendarClock>();
    // A changed layout waits for the debounced save.
    const auto dirty = [this] { setDirectoryLayoutDirty(true); };
    connect(this, &DirectoryController::directoryColumnWidthsChanged, this, dirty);
    connect(this, &DirectoryController::directoryLayoutFlagChanged, this, dirty);
}

void DirectoryController::attach(WorkspaceDb db, PlatformServices services, std::shared_ptr<CalendarClock> clock)
{
    m_db = std::move(db);
    m_detailsReads.stop();
    m_services = std::move(services);
    if (clock)
        m_clock = std::move(clock);
    // The shared inventory read dates its review rule by the same calendar.
    m_app.inventoryCache().set_clock([clock = m_clock] { return clock->utc_now(); });
    const DirectoryLayout layout = restore_directory_layout(this->db());
    setDirectoryColumnWidths(to_qreal_list(layout.widths));
    setDirectoryLayoutFlag(layout.fit_columns);
    // What was just read needs no save.
    setDirectoryLayoutDirty(false);
}

sqlite3* DirectoryController::db() const { return m_db->db(); }

int DirectoryController::gridId(const QString& key)
{
    const auto at = m_gridIds.constFind(key);
    if (at != m_gridIds.constEnd())
        return *at;
    const int id = static_cast<int>(m_gridIds.size()) + 1;
    m_gridIds.insert(key, id);
    m_gridKeys.insert(id, key);
    return id;
}

void DirectoryController::selectDirectoryRow(int rowId)
{
    const auto at = m_gridKeys.constFind(rowId);
    if (at != m_gridKeys.constEnd())
        selectAsset(*at);
}

void DirectoryController::publishGrid(const AssetSummaryList& summaries, const std::vector<std::size_t>& picked, std::size_t matches)
{
    const std::size_t shown = std::min(picked.size(), kDirectoryRowCap);
    QList<DirectoryGridRow> grid;
    QStringList keys;
    grid.reserve(static_cast<qsizetype>(shown));
    keys.reserve(static_cast<qsizetype>(shown));
    for (std::size_t n = 0; n < shown; ++n) {
        const AssetSummary& s = summaries[picked[n]];
        const int id = gridId(to_qstring(asset_key(s)));
        // The key as the id map keeps it, so the list shares its text.
        keys.append(m_gridKeys.value(id));
        grid.append(DirectoryGridRow{id, DirectoryCells{DirectoryRowCells::of(s), 0}});
    }
    // Rows are matched by asset, so the view keeps what stays.
    publish(m_directoryGridRows, std::move(grid), false);
    assign_property(this, m_directoryRowKeys, keys, &DirectoryController::directoryRowKeysChanged);
    assign_property(this, m_directoryMatchSummary, to_qstring(directory_match_text(matches)),
                    &DirectoryController::directoryMatchSummaryChanged);
}

void DirectoryController::publishOverview(const OverviewLists& prepared, const ReminderList& reminders, int page)
{
    assign_property(this, m_workspaceHasAssets, prepared.has_assets, &DirectoryController::workspaceHasAssetsChanged);
    assign_property(this, m_directorySummary, to_qstring(prepared.count_text),
                    &DirectoryController::directorySummaryChanged);
    assign_property(this, m_handoverGapCount, prepared.handover_gap_count,
                    &DirectoryController::handoverGapCountChanged);
    publish(m_handoverGapRows, entries(prepared.handover_gap_items), false);
    publish(m_directoryBusinessRows, entries(prepared.business_group_items), false);
    publish(m_recentlyCheckedItems, entries(prepared.recently_checked_items), false);

    assign_property(this, m_openReminderCount, reminders.open_count, &DirectoryController::openReminderCountChanged);
    QList<ExpiryRow> expiry;
    for (const auto& r : reminder_rows(reminders, m_reminderFilter, page == Pages::Overview))
        expiry.append(ExpiryRow{to_qstring(r.key), to_qstring(r.title), to_qstring(r.detail)});
    const bool newFilter = m_reminderFilter != m_lastReminderFilter;
    m_lastReminderFilter = m_reminderFilter;
    publish(m_reminderRows, std::move(expiry), newFilter);
}

DirectoryQuery DirectoryController::currentQuery() const
{
    DirectoryQuery query;
    query.search_text = to_utf8(m_directorySearchText);
    query.kind_filter = m_directoryKindFilter;
    query.handover_gaps_only = m_handoverGapsOnly;
    query.sort = m_directorySortColumn;
    query.workspace_search_text = to_utf8(m_app.search()->referenceSearch());
    return query;
}

Status DirectoryController::refresh(bool reload, Read where)
{
    sqlite3* db = this->db();
    const DirectoryQuery query = currentQuery();
    const int page = m_app.navigation()->currentPage();

    if (where == Read::MayWait && m_app.search()->searchOpen() && m_app.navigation()->readSearchInventory()) {
        m_app.search()->showSearching();
        return {};
    }
    auto reads = m_app.inventoryCache().refresh(db, kInventoryNeeds);
    if (!reads)
        return fail(reads.error());
    auto now = db::ChangeReading::read(db);
    if (!now)
        return fail(now.error());
    followSharedRead(**reads, db);
    std::string today = m_clock->local_today();
    // Typing changes only what the query picks; anything else the page shows
    // follows the data, the page, the day and the reminder filter.
    const bool dataMoved = reload || overviewMoved(*now, page, today);
    const bool queryMoved = gridQueryMoved(query);
    std::optional<ReminderList> reminders;
    db::ReadStamp read;
    // A worker's read of the reminders' sources stands while nothing it
    // read moved and the day is theirs; it is taken once.
    std::optional<StampedReminderSources> held = std::exchange(m_readReminders, std::nullopt);
    if (held && (held->sources.today != today || now->moved(held->read)))
        held.reset();
    if (dataMoved && held) {
        auto listed = list_reminders(m_summaries, held->sources);
        if (!listed)
            return fail(listed.error());
        reminders = std::move(*listed);
        read = std::move(held->read);
        read.include(m_app.inventoryCache().stamp());
    } else if (dataMoved) {
        // Read before anything is published, so a failure changes nothing.
        db::ReadScope scope(db);
        auto listed = list_reminders(db, m_summaries, *m_clock);
        if (!listed)
            return fail(listed.error());
        reminders = std::move(*listed);
        auto stamp = scope.finish();
        if (!stamp)
            return fail(stamp.error());
        read = std::move(*stamp);
        read.include(m_app.inventoryCache().stamp());
    }

    if (dataMoved || queryMoved) {
        const std::vector<std::size_t> picked = select_directory_entries(m_summaries, m_prepared, query);
        publishGrid(m_summaries, picked, picked.size());
        m_lastQuery = query;
    }

    WorkspaceSearch search = search_workspace(m_summaries, m_prepared, query.workspace_search_text);
    m_lastQuery.workspace_search_text = query.workspace_search_text;
    m_app.search()->showResults(entries(search.results), to_qstring(search.summary));
    if (!dataMoved)
        return {};

    publishOverview(m_prepared, *reminders, page);
    noteOverviewMade(std::move(read), page, std::move(today));
    return {};
}

void DirectoryController::followSharedRead(const InventoryReads& shared, sqlite3* db)
{
    if (m_summariesDb == db && m_summariesFrom == shared.generation)
        return;
    AssetSummaryList next = build_asset_summaries(shared.data.active_servers, shared.data.records, shared.businesses,
                                                  shared.data.contexts);
    // What stayed keeps its search texts and the names their order. The
    // search texts wait for the first query (the overview and the
    // reminders never need them).
    const bool sameDb = m_summariesDb == db;
    m_prepared = prepare_directory(next, shared.data.contexts, sameDb ? &m_prepared : nullptr,
                                   sameDb ? m_summaries : AssetSummaryList{}, SearchTexts::WhenSearched);
    m_summaries = std::move(next);
    m_summariesDb = db;
    m_summariesFrom = shared.generation;
}

void DirectoryController::takeBuiltDirectory(BuiltDirectory built, std::uint64_t generation)
{
    if (!m_db)
        return;
    m_summaries = std::move(built.summaries);
    m_prepared = std::move(built.prepared);
    m_summariesDb = db();
    m_summariesFrom = generation;
}

void DirectoryController::takeReminderSources(StampedReminderSources read)
{
    m_readReminders.reset();
    if (!m_db)
        return;
    // Their tables as they stand here stand for the read.
    auto here = db::stamp_tables(db(), read.read.tables());
    if (here)
        m_readReminders = StampedReminderSources{std::move(read.sources), std::move(*here)};
}

bool DirectoryController::overviewMoved(const db::ChangeReading& now, int page, const std::string& today) const
{
    return m_lastBuildFrom != m_summariesFrom || now.moved(m_shownRead) || page != m_lastBuildPage ||
           today != m_lastBuildToday || m_reminderFilter != m_lastReminderFilter;
}

void DirectoryController::noteOverviewMade(db::ReadStamp read, int page, std::string today)
{
    m_lastBuildFrom = m_summariesFrom;
    m_shownRead = std::move(read);
    m_lastBuildPage = page;
    m_lastBuildToday = std::move(today);
}

bool DirectoryController::gridQueryMoved(const DirectoryQuery& query) const
{
    return query.search_text != m_lastQuery.search_text || query.kind_filter != m_lastQuery.kind_filter ||
           query.handover_gaps_only != m_lastQuery.handover_gaps_only || query.sort != m_lastQuery.sort;
}

void DirectoryController::checkWorkspaceHasAssets()
{
    if (!m_db)
        return;
    auto has = workspace_has_assets(db());
    assign_property(this, m_workspaceHasAssets, has && *has, &DirectoryController::workspaceHasAssetsChanged);
}

void DirectoryController::resetTransientState()
{
    closeAssetDetails();
    setDirectorySearchText({});
    setReminderFilter(0);
    assign_property(this, m_directoryError, QString(), &DirectoryController::directoryErrorChanged);
    assign_property(this, m_selectedAssetKey, QString(), &DirectoryController::selectedAssetKeyChanged);
    m_history.before_select(false, {}, {});
    assign_property(this, m_assetCanGoBack, false, &DirectoryController::assetCanGoBackChanged);
}

void DirectoryController::showResult(const Status& outcome, From from)
{
    const QString text = outcome ? QString() : to_qstring(outcome.error().message());
    assign_property(this, m_directoryError, text, &DirectoryController::directoryErrorChanged);
    if (from == From::Panel) {
        assign_property(this, m_assetDetailsError, text, &DirectoryController::assetDetailsErrorChanged);
        // The panel has no error line of its own: the window's status line says it.
        if (!outcome)
            show_error_status(m_app, outcome.error());
    }
}

bool DirectoryController::readsOnWorker(bool start)
{
    // A change moved the directory's share: it is read on a worker (the
    // change check's read, when one runs) and the rebuild comes with it,
    // never a second read and rebuild here meanwhile.
    auto current = m_app.inventoryCache().current(db(), kInventoryNeeds);
    if (!current || *current)
        return false;
    return start ? m_app.navigation()->readPolledInventory() : m_app.navigation()->joinPolledInventory();
}

void DirectoryController::refreshAssetDirectory()
{
    // An open search has a read of its own (refresh).
    if (m_db && (m_app.search()->searchOpen() || !readsOnWorker(false)))
        showResult(refresh(false));
}

void DirectoryController::refreshOnTick()
{
    if (!m_db || readsOnWorker(true))
        return;
    const bool newView = gridQueryMoved(currentQuery());
    Status refreshed = refresh(false);
    // Another program's lock: the refresh timer tries again; a filter or
    // search the table waits to show says why it keeps its rows.
    if (!refreshed && db::is_busy(refreshed.error())) {
        requestDirectoryRefresh();
        if (newView)
            show_view_waits(m_app);
        return;
    }
    if (refreshed)
        end_view_wait(m_app);
    showResult(refreshed);
}

void DirectoryController::searchHere()
{
    if (m_db)
        showResult(refresh(false, Read::Here));
}

void DirectoryController::refreshAfterChange(Read where)
{
    if (!m_db)
        return;
    const Status refreshed = refresh(true, where);
    if (!refreshed && db::is_busy(refreshed.error()))
        requestDirectoryRefresh();
    else
        showResult(refreshed);
}

void DirectoryController::requestDirectoryRefresh() { setDirectoryRefreshPending(true); }

void DirectoryController::pollDataChanges()
{
    if (!m_db)
        return;
    const int page = m_app.navigation()->currentPage();
    PollScreen screen;
    // A page still loading reads when its share of the inventory comes.
    screen.workspace_page = shows_directory(page) && !m_app.navigation()->pageLoading();
    screen.workspace_search_open = m_app.search()->searchOpen();
    screen.asset_details_open = m_assetDetailsOpen;
    screen.user_editing = m_userEditing;
    db::ReadStamp shown = m_shownRead;
    if (m_assetDetailsOpen)
        shown.include(m_detailsRead);
    // A timer's: another program's lock fails a read at once, and the next
    // tick tries again.
    auto outcome = m_poller.poll(db(), screen, shown);
    // A failed reading is tried again on the next tick, silently.
    if (!outcome)
        return;
    // The change was taken: a refresh the lock stopped is the refresh
    // timer's to make, so it is not lost.
    const auto refreshed = [this](Status r) {
        if (!r && db::is_busy(r.error())) {
            requestDirectoryRefresh();
            return false;
        }
        showResult(r);
        return true;
    };
    switch (*outcome) {
    case PollOutcome::Unchanged:
    case PollOutcome::Deferred:
    case PollOutcome::NotShown:
        return;
    case PollOutcome::RefreshDirectory:
        // Another connection's write (an import's commit) moved the
        // inventory: its share is read on a worker, and the rebuild comes
        // with it.
        if (m_app.navigation()->readPolledInventory())
            return;
        refreshed(refresh(true));
        return;
    case PollOutcome::RefreshWithDetails: {
        if (!refreshed(refresh(true)))
            return;
        Status details = showDetails(m_selectedAssetKey);
        // Kept as it was while the lock is held.
        if (!details && db::is_busy(details.error()))
            return;
        if (!details)
            setAssetDetailsOpen(false);
        showResult(details);
        return;
    }
    }
}

void DirectoryController::saveDirectoryLayout()
{
    if (!m_db)
        return;
    const std::vector<float> widths = normalise_directory_widths(to_float_list(m_directoryColumnWidths));
    // The window shows what is saved, so a later restore looks the same.
    setDirectoryColumnWidths(to_qreal_list(widths));
    // The layout timer's: another program's lock leaves the layout to save
    // at its next tick, silently.
    Status saved;
    {
        saved = save_directory_layout(db(), widths, m_directoryLayoutFlag);
    }
    if (!saved && db::is_busy(saved.error()))
        setDirectoryLayoutDirty(true);
    else
        showResult(saved);
}

void DirectoryController::startQuickAction(int action)
{
    auto* nav = m_app.navigation();
    switch (action) {
    case 0:
        m_app.servers()->resetServerForm();
        nav->openPage(Pages::Servers);
        m_app.servers()->setServerEditorOpen(true);
        break;
    case 1:
    case 2:
        nav->openPage(action == 1 ? Pages::Services : Pages::Domains);
        m_app.records()->resetRecordForm(action == 1 ? 0 : 1);
        // An empty record is there to be filled in: its form, not its details.
        m_app.records()->setRecordEditing(true);
        m_app.records()->setRecordEditorOpen(true);
        break;
    case 3:
        nav->openPage(Pages::Businesses);
        m_app.map()->selectBusiness(0);
        m_app.map()->setBusinessDetailsOpen(true);
        break;
    case 4:
        nav->openPage(Pages::Sites);
        break;
    case 5: {
        nav->openPage(Pages::Work);
        // A failed read keeps the rows the page had.
        (void)step_refresh_work_list(m_app);
        break;
    }
    case 6:
        nav->openPage(Pages::Projects);
        break;
    case 7:
        nav->openPage(Pages::Operations);
        break;
    case 8:
        nav->openPage(Pages::Servers);
        m_app.tableImport()->openServerImport();
        break;
    default:
        break;
    }
}

}  // namespace pelvo
