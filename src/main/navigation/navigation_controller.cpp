#include "main/navigation/navigation_controller.h"

#include <QThread>

#include <algorithm>
#include <utility>

#include "main/navigation/page_table.h"
#include "main/navigation/pages.h"
#include "main/preferences/managed_choices.h"
#include "main/startup/load_steps.h"
#include "main/window/app_window.h"
#include "main/window/status_line.h"
#include "main/window/ui_posting.h"
#include "storage/workspace_page.h"
#include "workspace/change_polling.h"

namespace pelvo {

NavigationController::NavigationController(AppWindowInterface& app)
    : QObject(&app), m_app(app),
      m_reads(app, [](AppWindowInterface& w) -> ReadElsewhere& { return w.navigation()->m_reads; })
{
    connect(this, &NavigationController::currentPageChanged, this, &NavigationController::updatePageComponent);
    connect(this, &NavigationController::pageLoadingChanged, this, &NavigationController::updatePageComponent);
    m_loadingWhy.setSingleShot(true);
    m_loadingWhy.setInterval(1000);
    connect(&m_loadingWhy, &QTimer::timeout, this, &NavigationController::sayWhyStillLoading);
    updatePageComponent();
}

void NavigationController::setPageLoading(bool loading)
{
    // Before the page is made of what was read.
    if (!loading && m_pageLoading && m_listsRead)
        std::exchange(m_listsRead, {})();
    assign_property(this, m_pageLoading, loading, &NavigationController::pageLoadingChanged);
    if (loading) {
        if (!m_loadingWhy.isActive())
            m_loadingWhy.start();
        return;
    }
    m_loadingWhy.stop();
    assign_property(this, m_pageLoadingText, QString::fromUtf16(kLoadingText),
                    &NavigationController::pageLoadingTextChanged);
}

void NavigationController::sayWhyStillLoading()
{
    if (!m_pageLoading || !m_db)
        return;
    if (db::read_locked_out(m_db->db())) {
        assign_property(this, m_pageLoadingText, QString::fromUtf16(kLoadingLockedText),
                        &NavigationController::pageLoadingTextChanged);
        return;
    }
    // Slow for another reason: look again, as a lock may come.
    m_loadingWhy.start();
}

void NavigationController::updatePageComponent()
{
    const PageRow* row = page_row(m_currentPage);
    const bool shown = row && !(m_pageLoading && hidden_while_loading(*row));
    assign_property(this, m_pageComponent, shown ? QString::fromLatin1(row->component.data(), qsizetype(row->component.size())) : QString(),
                    &NavigationController::pageComponentChanged);
}

namespace {

QLatin1StringView latin1(std::string_view text) { return QLatin1StringView(text.data(), qsizetype(text.size())); }

}  // namespace

bool NavigationController::componentMadeInSteps(const QString& component) const
{
    return std::ranges::any_of(page_rows(),
                               [&](const PageRow& row) { return row.made_in_steps && latin1(row.component) == component; });
}

QStringList NavigationController::pageComponents() const
{
    QStringList components;
    for (const PageRow& row : page_rows())
        if (!components.contains(latin1(row.component)))
            components.append(latin1(row.component));
    return components;
}

QString NavigationController::pageFeature(const QString& component, int page) const
{
    if (const PageRow* row = page_row(page); row && latin1(row->component) == component)
        return QString::fromUtf8(row->feature.data(), qsizetype(row->feature.size()));
    for (const PageRow& row : page_rows())
        if (latin1(row.component) == component)
            return QString::fromUtf8(row.feature.data(), qsizetype(row.feature.size()));
    return {};
}

void NavigationController::attachDemo(DemoCells cells, DemoSeeder seed,
                                      std::function<void(AppWindowInterface&)> reloadOther)
{
    m_demo = std::move(cells);
    m_seed = std::move(seed);
    m_reloadOther = std::move(reloadOther);
}

void NavigationController::loadPage(int page, bool& error_shown)
{
    AppWindowInterface& w = m_app;
    const PageRow* row = page_row(page);
    if (!row)
        return;
    const auto report = [&](const Status& read) {
        if (!read) {
            show_error_status(w, read.error());
            error_shown = true;
        }
    };
    // Settings that could not be read are read again as their page opens.
    if (page == Pages::Settings)
        w.preferences()->readStoredAgain();
    switch (row->load) {
    case PageLoad::ServerList:
        report(w.servers()->showPage());
        if (w.preferences()->fitColumnsOnOpen())
            w.servers()->fitServerColumns();
        break;
    case PageLoad::SiteList:
        report(w.sites()->showPage());
        if (w.preferences()->siteFitColumnsOnOpen())
            w.sites()->fitSiteColumns();
        break;
    case PageLoad::Records:
        w.records()->setRecordSearchText(QString());
        w.records()->setRecordServerFilter(0);
        w.records()->resetRecordForm(row->inventory == PageInventory::Domains ? 1 : 0);
        break;
    case PageLoad::Map:
        w.map()->reloadMap();
        break;
    case PageLoad::Overview:
        report(step_refresh_discovery_inbox(w, m_db->db()));
        [[fallthrough]];
    case PageLoad::Directory:
        w.directory()->setReminderFilter(0);
        w.directory()->refreshAssetDirectory();
        break;
    case PageLoad::Work:
        // The editor's priorities come with the projects.
        report(w.preferences()->readProjectsAndOptions());
        report(w.work()->showPage());
        break;
    case PageLoad::None:
        break;
    }
}

namespace {

// What the page shows of the window's shared inventory, read on a worker as
// it opens; nothing for a page that reads none of it there.
std::optional<InventoryNeeds> inventory_needs(int page)
{
    const PageRow* row = page_row(page);
    if (!row || row->worker_read != PageWorkerRead::Inventory)
        return std::nullopt;
    switch (row->inventory) {
    case PageInventory::Directory: return DirectoryController::kInventoryNeeds;
    case PageInventory::Services: return RecordsController::inventoryNeeds(kServiceKind);
    case PageInventory::Domains: return RecordsController::inventoryNeeds(kDomainKind);
    case PageInventory::None: break;
    }
    return std::nullopt;
}

// The page's worker read is this one.
bool reads_on_worker(int page, PageWorkerRead read)
{
    const PageRow* row = page_row(page);
    return row && row->worker_read == read;
}

// Whether what a page shows is current, asked without waiting: under
// another program's lock it counts as not current, and the worker's read
// waits for the lock instead of the window.
Result<bool> current_without_waiting(sqlite3* db, const std::function<Result<bool>()>& check)
{
    auto current = check();
    if (!current && db::is_busy(current.error()))
        return false;
    return current;
}

}  // namespace

template <class T, class Read>
bool NavigationController::startRead(Read read, FinishRead<T> finish)
{
    auto started = m_reads.template start<T>(
        m_db, [read = std::move(read)](sqlite3* db, const db::ReadStamp&) { return read(db); },
        [finish](AppWindowInterface& w, CameElsewhere<T>& came) { (w.navigation()->*finish)(came); });
    return started && *started;
}

bool NavigationController::startInventoryRead(int page, SearchTexts texts)
{
    const auto needs = inventory_needs(page);
    return needs && startInventoryRead(*needs, shows_directory(page) ? std::optional(texts) : std::nullopt);
}

bool NavigationController::startInventoryRead(InventoryNeeds needs, std::optional<SearchTexts> directory)
{
    // The in-memory sample has no file a second connection could open; it
    // is small enough to read here.
    if (!m_db->path)
        return false;
    sqlite3* db = m_db->db();
    InventoryCache& cache = m_app.inventoryCache();
    // A failed check reads here, where the read says what failed.
    auto current = current_without_waiting(db, [&] { return cache.current(db, needs); });
    if (!current || *current)
        return false;
    // The directory's summaries (and the search's texts) are built with the
    // read, so the window only takes them.
    return startRead<InventoryWorkerRead>(
        [read = std::make_shared<InventoryCache>(cache.to_read_elsewhere(db, needs)), needs, directory,
         today = m_app.directory()->calendar().local_today()](sqlite3* elsewhere) -> Result<InventoryWorkerRead> {
            auto reads = read->refresh(elsewhere, needs);
            if (!reads)
                return fail(reads.error());
            InventoryWorkerRead out;
            if (directory) {
                out.directory = build_directory(**reads, *directory);
                // A failure here leaves the reminders to the window's read,
                // which says what failed.
                db::ReadScope scope(elsewhere);
                auto sources = read_reminder_sources(elsewhere, today);
                auto stamp = scope.finish();
                if (sources && stamp)
                    out.reminders = StampedReminderSources{std::move(*sources), std::move(*stamp)};
            }
            out.cache = std::move(*read);
            return out;
        },
        &NavigationController::finishInventoryRead);
}

bool NavigationController::startDirectoryBuild()
{
    if (!m_db->path)
        return false;
    sqlite3* db = m_db->db();
    InventoryCache& cache = m_app.inventoryCache();
    auto current = current_without_waiting(db, [&] { return cache.current(db, DirectoryController::kInventoryNeeds); });
    if (!current || !*current)
        return false;
    const InventoryReads& reads = cache.reads();
    if (m_app.directory()->summariesFrom(reads.generation))
        return false;
    // The window's read is current: only the summaries are made, of a copy,
    // on the worker. Their search texts wait for the first letter, as the
    // directory's do: the open shows its results sooner without them.
    return startRead<InventoryWorkerRead>(
        [reads = std::make_shared<const InventoryReads>(reads)](sqlite3*) -> Result<InventoryWorkerRead> {
            InventoryWorkerRead out;
            out.directory = build_directory(*reads, SearchTexts::WhenSearched);
            out.built_from = reads->generation;
            return out;
        },
        &NavigationController::finishInventoryRead);
}

void NavigationController::finishInventoryRead(CameElsewhere<InventoryWorkerRead>& came)
{
    if (came.superseded || !m_db)
        return;
    Result<InventoryWorkerRead>& read = came.read;
    const bool waiting = m_pageLoading && inventory_needs(m_currentPage).has_value();
    const bool searching = ReadElsewhere::brought(std::exchange(m_searchRead, {}), came) && m_app.search()->searchOpen();
    const bool polled = ReadElsewhere::brought(std::exchange(m_pollRead, {}), came);
    m_aheadRead = {};
    if (read) {
        InventoryWorkerRead& made = *read;
        InventoryCache& cache = m_app.inventoryCache();
        // Built of the window's own read: it stands while that read does.
        bool kept = !made.cache;
        if (made.cache)
            kept = keptRead(came.current, [&] { return cache.take(std::move(*made.cache), m_db->db()); });
        if (kept) {
            // Nothing was written since the read began: it stands for the
            // window's own, and so do the summaries built of it.
            if (made.directory && (!made.cache ? made.built_from : cache.reads().generation) == cache.reads().generation)
                m_app.directory()->takeBuiltDirectory(std::move(*made.directory), cache.reads().generation);
            if (made.reminders)
                m_app.directory()->takeReminderSources(std::move(*made.reminders));
        } else if ((waiting && startInventoryRead(m_currentPage, searching ? SearchTexts::Now : SearchTexts::WhenSearched)) ||
                   (!waiting && polled && startInventoryRead(DirectoryController::kInventoryNeeds, SearchTexts::WhenSearched))) {
            // Written meanwhile: what the read read may be stale. The new
            // read brings all that was asked for, the search's and the
            // check's share too.
            if (searching)
                m_searchRead = m_reads.lastStarted();
            if (polled)
                m_pollRead = m_reads.lastStarted();
            return;
        }
    }
    if (waiting)
        finishPageRead(read);
    if (polled && !waiting) {
        // The rebuild the check asked for (the page's load made it above);
        // a failed read is read here, where the read says what failed. It
        // covers the search too.
        m_app.directory()->refreshAfterChange(read ? DirectoryController::Read::MayWait
                                                    : DirectoryController::Read::Here);
        if (searching && !m_reads.coming(m_searchRead))
            m_app.search()->inventoryReadCame();
        return;
    }
    // Up to date now; or written meanwhile, and the search's refresh reads
    // again; or failed, and the search reads here, where the read says what
    // failed.
    if (searching && read)
        m_app.directory()->refreshAssetDirectory();
    else if (searching)
        m_app.directory()->searchHere();
    // Unless that refresh had to read again.
    if (searching && !m_reads.coming(m_searchRead))
        m_app.search()->inventoryReadCame();
}

bool NavigationController::readSearchInventory()
{
    if (!m_db || QThread::currentThread() != thread())
        return false;
    if (m_reads.coming(m_searchRead))
        return true;
    // The read ahead brings all the search needs.
    if (m_reads.coming(m_aheadRead)) {
        m_searchRead = m_aheadRead;
        return true;
    }
    if (!startInventoryRead(DirectoryController::kInventoryNeeds, SearchTexts::Now) && !startDirectoryBuild())
        return false;
    m_searchRead = m_reads.lastStarted();
    return true;
}

bool NavigationController::inventoryLocked()
{
    if (!m_db)
        return false;
    auto current = m_app.inventoryCache().current(m_db->db(), DirectoryController::kInventoryNeeds);
    return !current && db::is_busy(current.error());
}

bool NavigationController::readPolledInventory()
{
    if (!m_db || QThread::currentThread() != thread())
        return false;
    if (joinPolledInventory())
        return true;
    if (!startInventoryRead(DirectoryController::kInventoryNeeds, SearchTexts::WhenSearched))
        return false;
    m_pollRead = m_reads.lastStarted();
    return true;
}

bool NavigationController::joinPolledInventory()
{
    if (!m_db || QThread::currentThread() != thread())
        return false;
    if (m_reads.coming(m_pollRead))
        return true;
    // A read already running brings the share the directory needs.
    for (const ReadTicket& running : {m_searchRead, m_aheadRead}) {
        if (m_reads.coming(running)) {
            m_pollRead = running;
            return true;
        }
    }
    // So does the read of a page of the directory that is loading.
    if (m_pageLoading && shows_directory(m_currentPage) && m_reads.coming(m_reads.lastStarted())) {
        m_pollRead = m_reads.lastStarted();
        return true;
    }
    return false;
}

void NavigationController::readInventoryAhead()
{
    // Never in place of a read running: a newer read would give it up.
    if (!m_db || m_pageLoading || !m_reads.idle())
        return;
    if (startInventoryRead(DirectoryController::kInventoryNeeds, SearchTexts::Now))
        m_aheadRead = m_reads.lastStarted();
}

bool NavigationController::startWorkRead(int page)
{
    WorkController& work = *m_app.work();
    if (!reads_on_worker(page, PageWorkerRead::WorkItems) || !m_db->path)
        return false;
    // A failed check reads here, where the read says what failed.
    auto current = current_without_waiting(m_db->db(), [&] { return work.pageCurrent(); });
    if (!current || *current)
        return false;
    return startRead<WorkPageRead>([day = work.listDay(), scope = !work.editorRead()](
                                       sqlite3* elsewhere) { return read_work_page(elsewhere, day, scope); },
                                   &NavigationController::finishWorkRead);
}

void NavigationController::finishWorkRead(CameElsewhere<WorkPageRead>& came)
{
    if (came.superseded || !m_db)
        return;
    const bool waiting = m_pageLoading && reads_on_worker(m_currentPage, PageWorkerRead::WorkItems);
    if (came.read) {
        if (!keptRead(came.current, [&] { return m_app.work()->takePageRead(std::move(*came.read)); }) && waiting &&
            startWorkRead(m_currentPage))
            return;
    }
    if (waiting)
        finishPageRead(came.read);
}

bool NavigationController::startMapRead(int page)
{
    if (!reads_on_worker(page, PageWorkerRead::MapSnapshot) || !m_db->path)
        return false;
    // Moving between the two views of the map page shown keeps the page,
    // and reads here.
    if (reads_on_worker(m_currentPage, PageWorkerRead::MapSnapshot) && !m_pageLoading)
        return false;
    // A failed check reads here, where the read says what failed.
    auto current = current_without_waiting(m_db->db(), [&] { return m_app.map()->snapshotCurrent(); });
    if (!current || *current)
        return false;
    return startRead<TopologySnapshot>([](sqlite3* elsewhere) { return read_topology_snapshot(elsewhere); },
                                       &NavigationController::finishMapRead);
}

void NavigationController::finishMapRead(CameElsewhere<TopologySnapshot>& came)
{
    if (came.superseded || !m_db)
        return;
    const bool waiting = m_pageLoading && reads_on_worker(m_currentPage, PageWorkerRead::MapSnapshot);
    if (came.read) {
        if (!keptRead(came.current, [&] { return m_app.map()->takeSnapshotRead(std::move(*came.read)); }) && waiting &&
            startMapRead(m_currentPage))
            return;
    }
    if (waiting)
        finishPageRead(came.read);
}

bool NavigationController::keptRead(bool current, const std::function<Status()>& take)
{
    if (!current)
        return false;
    // Another program's lock taken since the read makes it read again, on
    // the worker.
    // A take that fails otherwise leaves the page's own read to say why.
    auto taken = take();
    return taken || !db::is_busy(taken.error());
}

void NavigationController::listsReadElsewhere(int page, bool read)
{
    if (!m_pageLoading || m_currentPage != page || !m_db)
        return;
    finishPageRead(read);
}

void NavigationController::finishPageRead(bool read)
{
    // Up to date now. A read that failed said what failed; the page is not
    // read here, where another program's lock would stop the window.
    bool error_shown = false;
    if (read)
        loadPage(m_currentPage, error_shown);
    setPageLoading(false);
}

template <class T>
void NavigationController::finishPageRead(const Result<T>& read)
{
    if (!read)
        show_error_status(m_app, read.error());
    finishPageRead(read.has_value());
}

bool NavigationController::storePage(int page)
{
    AppWindowInterface& w = m_app;
    bool error_shown = false;
    if (m_db) {
        // Remembering the page moves only the settings: the kept lists watch
        // their own tables and stay. It is a preference, so it never holds
        // the click: another program's lock drops it, silently.
        if (auto saved = save_workspace_page(m_db->db(), page); !saved && !db::is_busy(saved.error())) {
            show_error_status(w, saved.error());
            error_shown = true;
        }
    }
    w.records()->clearAccountFields();
    return error_shown;
}

bool NavigationController::showPage(int page)
{
    const bool error_shown = storePage(page);
    setCurrentPage(page);
    return error_shown;
}

void NavigationController::restorePage(int page)
{
    const PageRow* row = page_row(page);
    if (!m_db || !row || !row->lists_after_first_frame) {
        openPage(page);
        return;
    }
    if (!showPage(page))
        m_app.status()->setStatusMessage(QString());
    m_restoredWaits = true;
    setPageLoading(true);
}

bool NavigationController::finishPageLoad(std::function<void()> listsRead)
{
    if (QThread::currentThread() != thread() || !std::exchange(m_restoredWaits, false) || !m_pageLoading)
        return false;
    m_listsRead = std::move(listsRead);
    // Another program may have taken the lock since the session read the
    // rest: read here, the page would show empty and stay so.
    if (startPageRead(m_currentPage))
        return true;
    bool error_shown = false;
    loadPage(m_currentPage, error_shown);
    setPageLoading(false);
    return true;
}

bool NavigationController::startPageRead(int page)
{
    const PageRow* row = page_row(page);
    switch (row ? row->worker_read : PageWorkerRead::None) {
    case PageWorkerRead::Inventory: return startInventoryRead(page);
    case PageWorkerRead::WorkItems: return startWorkRead(page);
    case PageWorkerRead::MapSnapshot: return startMapRead(page);
    // The list's own worker, which its refreshes share.
    case PageWorkerRead::ServerList: return m_app.servers()->readPageElsewhere();
    case PageWorkerRead::SiteList: return m_app.sites()->readPageElsewhere();
    case PageWorkerRead::None: break;
    }
    return false;
}

void NavigationController::openPage(int page)
{
    if (QThread::currentThread() != thread())
        return;
    AppWindowInterface& w = m_app;
    // The restored page's wait ends here: this opening reads what it shows.
    m_restoredWaits = false;
    // Stored first: the read's stamp comes after the write.
    bool error_shown = storePage(page);
    // The page says it is loading until its share of the inventory comes.
    // Said before the page changes, so its slot does not make the page only
    // to drop it again.
    const bool reading = m_db && startPageRead(page);
    if (reading)
        setPageLoading(true);
    setCurrentPage(page);
    if (!reading)
        setPageLoading(false);

    // Without a workspace (tests of the window alone) only the page changes.
    if (m_db && !reading)
        loadPage(page, error_shown);
    // A page change starts with a clean status line, but an error met on the
    // way stays visible.
    if (!error_shown)
        w.status()->setStatusMessage(QString());
}

void NavigationController::reloadWorkspaceViews()
{
    if (m_demo.db && m_demo.db->connection)
        reload_workspace_views(m_app, m_demo, m_reloadOther);
}

void NavigationController::openDemoWorkspace()
{
    AppWindowInterface& w = m_app;
    if (!m_demo.stashed || m_demo.stashed->has_value())
        return;
    if (!m_seed) {
        show_error_message(w, kDemoUnavailable);
        return;
    }
    auto demo = open_demo_database();
    if (!demo) {
        show_error_status(w, demo.error());
        return;
    }
    if (auto r = m_seed(*demo); !r) {
        show_error_status(w, r.error());
        return;
    }
    *m_demo.stashed = std::move(*m_demo.db);
    *m_demo.db = std::move(*demo);

    w.records()->clearAccountFields();
    setSampleMode(true);
    clear_workspace_selection(w);
    reload_workspace_views(w, m_demo, m_reloadOther);
    setCurrentPage(Pages::Overview);
    show_status(w, "Demo workspace opened; real data is untouched");
}

void NavigationController::returnToWorkspace()
{
    AppWindowInterface& w = m_app;
    if (!m_demo.stashed || !m_demo.stashed->has_value())
        return;
    Workspace demo = std::move(*m_demo.db);
    *m_demo.db = std::move(**m_demo.stashed);
    m_demo.stashed->reset();

    w.records()->clearAccountFields();
    setSampleMode(false);
    clear_workspace_selection(w);
    w.preferences()->showStored(load_preferences(m_demo.db->db()));
    reload_workspace_views(w, m_demo, m_reloadOther);
    setCurrentPage(Pages::Settings);
    show_status(w, "Returned to your workspace");
    // `demo` closes here; its data is gone.
}

void NavigationController::resetDemoWorkspace()
{
    AppWindowInterface& w = m_app;
    // The controller's own state decides, not a window flag: a reset must
    // never reach the real workspace.
    if (!m_demo.stashed || !demo_is_open(m_demo) || !m_seed)
        return;
    if (auto r = m_seed(*m_demo.db); !r) {
        show_error_status(w, r.error());
        return;
    }
    clear_workspace_selection(w);
    reload_workspace_views(w, m_demo, m_reloadOther);
    show_status(w, "Demo reset");
}

}  // namespace pelvo
