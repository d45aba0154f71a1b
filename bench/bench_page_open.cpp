// Opening a page of the whole window from another page, on the full
// workspace (bench/full_workspace.h), as a user clicks it (offscreen,
// software rendering): each round starts the program's window afresh on the
// settings page (the projects page for the settings page itself: a new
// engine and session, as after a start, the page made whole with its lists),
// opens the page, goes back and opens it again. Per show:
// - the action, from the click until the frame that shows the page made
//   whole with its lists (aim: at most 100 ms);
// - the longest the window was blocked meanwhile, as the longest gap between
//   the beats of a 1 ms timer (aim: at most 50 ms).
// Median, 90th percentile and maximum of each, for the first show and the
// second. Arg: the page (Pages).

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "full_workspace.h"
#include "main/directory/directory_controller.h"
#include "main/directory/search_controller.h"
#include "main/navigation/navigation_controller.h"
#include "main/navigation/pages.h"
#include "main/startup/startup.h"
#include "main/window/window_view.h"
#include "quick_page.h"
#include "storage/sqlite.h"
#include "work_workspace.h"

namespace {

using pelvo::bench::ms_since;

// The longest gap between beats of a 1 ms timer while it runs.
struct Heartbeat {
    QTimer timer;
    QElapsedTimer since;
    double longest = 0;

    Heartbeat()
    {
        timer.setTimerType(Qt::PreciseTimer);
        timer.setInterval(1);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            longest = std::max(longest, static_cast<double>(since.nsecsElapsed()) / 1e6);
            since.restart();
        });
    }
    void start()
    {
        longest = 0;
        since.start();
        timer.start();
    }
    double stop()
    {
        timer.stop();
        longest = std::max(longest, static_cast<double>(since.nsecsElapsed()) / 1e6);
        return longest;
    }
};

// Runs the event loop until `done` holds (checked after every frame and
// every page opened), or 20 s.
void run_until(QQuickWindow& view, pelvo::NavigationController& nav, const std::function<bool()>& done)
{
    if (done())
        return;
    QEventLoop loop;
    const auto check = [&] {
        if (done())
            loop.quit();
    };
    auto frames = QObject::connect(&view, &QQuickWindow::frameSwapped, &loop, check, Qt::QueuedConnection);
    auto pages = QObject::connect(&nav, &pelvo::NavigationController::pageLoadingChanged, &loop, check, Qt::QueuedConnection);
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    view.update();
    loop.exec();
    QObject::disconnect(frames);
    QObject::disconnect(pages);
}

struct Show {
    double action_ms = 0;
    double blocked_ms = 0;
};

// The window's slot that holds `page` (AppWindow.qml).
const char* page_slot(int page)
{
    switch (page) {
    case pelvo::Pages::Overview:
    case pelvo::Pages::Assets:
    case pelvo::Pages::Reminders: return "AssetsPageHostSlot";
    case pelvo::Pages::Services:
    case pelvo::Pages::Domains: return "RecordsPageHostSlot";
    case pelvo::Pages::Work: return "WorkPageSlot";
    case pelvo::Pages::Projects: return "ProjectsPanelSlot";
    case pelvo::Pages::Settings: return "SettingsPageSlot";
    case pelvo::Pages::Servers: return "ServerListPageSlot";
    case pelvo::Pages::Sites: return "SiteListPageSlot";
    case pelvo::Pages::Businesses:
    case pelvo::Pages::AssetMap: return "MapPageHostSlot";
    default: std::abort();
    }
}

// The item named `name` among the items under `item`: a repeater's items
// are the scene's children, not the repeater's objects.
QQuickItem* find_item(QQuickItem* item, const QString& name)
{
    if (item->objectName() == name)
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = find_item(child, name))
            return found;
    return nullptr;
}

// Whether an item has a part of it still being made (a slot, or a part
// slot within it, may make its part over several frames).
bool still_making(const QQuickItem& item)
{
    if (item.property("making").toBool())
        return true;
    const auto children = item.childItems();
    return std::any_of(children.begin(), children.end(), [](const QQuickItem* c) { return still_making(*c); });
}

// Whether a page slot holds its page made whole.
bool made_whole(const QObject& slot)
{
    const auto* item = qobject_cast<const QQuickItem*>(&slot);
    return slot.property("item").value<QObject*>() != nullptr && item && !still_making(*item);
}

// Opens `page` on the window and waits for the frame that shows it with its
// lists.
Show open_and_time(QQuickWindow& view, pelvo::NavigationController& nav, int page)
{
    Heartbeat beat;
    QObject* slot = find_item(view.contentItem(), QString::fromLatin1(page_slot(page)));
    if (!slot)
        std::abort();
    bool opened = false;
    bool shown = false;
    bool framed = false;
    // Opened once the page's lists came (at once, or when its read comes)
    // and its slot holds the page made whole.
    const auto note = [&] {
        opened = opened || (nav.currentPage() == page && !nav.pageLoading());
        shown = opened && made_whole(*slot);
    };
    auto told = QObject::connect(&nav, &pelvo::NavigationController::pageLoadingChanged, &nav, note);
    // Told before the frame's scene is taken, so a page that came before it
    // counts for that frame.
    auto polished = QObject::connect(&view, &QQuickWindow::afterAnimating, &view, note, Qt::DirectConnection);
    auto frames = QObject::connect(&view, &QQuickWindow::frameSwapped, &view, [&] { framed = shown; });
    beat.start();
    const auto start = std::chrono::steady_clock::now();
    QTimer::singleShot(0, &nav, [&nav, page, &note] {
        nav.openPage(page);
        note();
    });
    run_until(view, nav, [&] { return framed; });
    Show s;
    s.action_ms = ms_since(start);
    s.blocked_ms = beat.stop();
    QObject::disconnect(told);
    QObject::disconnect(polished);
    QObject::disconnect(frames);
    if (!framed)
        std::abort();
    return s;
}

// The program's window started afresh on `page` of the workspace in `dir`,
// shown.
struct FreshWindow {
    std::unique_ptr<QQmlApplicationEngine> engine = std::make_unique<QQmlApplicationEngine>();
    std::unique_ptr<pelvo::AppSession> session;
    QQuickWindow* view = nullptr;

    FreshWindow(const std::filesystem::path& dir, int page)
    {
        pelvo::preload_app_window(*engine);
        pelvo::await_app_window_types(*engine);
        auto ws = pelvo::open_workspace_in(dir);
        if (!ws)
            std::abort();
        auto opened = pelvo::open_session(std::move(*ws), {}, page);
        if (!opened)
            std::abort();
        session = std::move(*opened);
        view = pelvo::load_app_window(*engine, *session->window);
        if (!view)
            std::abort();
        view->resize(1240, 800);
        view->show();
        bool shown = false;
        auto first = QObject::connect(view, &QQuickWindow::frameSwapped, view, [&] { shown = true; });
        run_until(*view, nav(), [&] { return shown; });
        QObject::disconnect(first);
        // As the program does after its first frame: a page whose lists come
        // after it reads them now, else it would stay loading, never made.
        nav().finishPageLoad();
        QObject* slot = find_item(view->contentItem(), QString::fromLatin1(page_slot(page)));
        if (!slot)
            std::abort();
        const auto whole = [&] { return !nav().pageLoading() && made_whole(*slot); };
        run_until(*view, nav(), whole);
        if (!whole())
            std::abort();
    }
    ~FreshWindow()
    {
        // The engine owns the window, which shows the session's interface.
        engine.reset();
        session.reset();
    }
    pelvo::NavigationController& nav() { return *session->window->navigation(); }
    pelvo::AppWindowInterface& app() { return *session->window; }
};

// Arg: the page; the work page on the workspace with work items
// (bench/work_workspace.h), the others on the full workspace.
void BM_PageOpenFromAnotherPage(benchmark::State& state)
{
    const int page = static_cast<int>(state.range(0));
    pelvo::bench::ensure_gui();
    const std::filesystem::path dir =
        page == pelvo::Pages::Work ? pelvo::bench::work_workspace().dir : pelvo::bench::full_workspace().dir;
    std::vector<double> first_action, first_blocked, second_action, second_blocked;
    // The settings page itself is opened from the projects page.
    const int other = page == pelvo::Pages::Settings ? pelvo::Pages::Projects : pelvo::Pages::Settings;
    for (auto _ : state) {
        FreshWindow w(dir, other);
        const Show a = open_and_time(*w.view, w.nav(), page);
        (void)open_and_time(*w.view, w.nav(), other);
        const Show b = open_and_time(*w.view, w.nav(), page);
        first_action.push_back(a.action_ms);
        first_blocked.push_back(a.blocked_ms);
        second_action.push_back(b.action_ms);
        second_blocked.push_back(b.blocked_ms);
    }
    pelvo::bench::report_spread(state, first_action, "first_action_");
    pelvo::bench::report_spread(state, first_blocked, "first_blocked_");
    pelvo::bench::report_spread(state, second_action, "second_action_");
    pelvo::bench::report_spread(state, second_blocked, "second_blocked_");
}
BENCHMARK(BM_PageOpenFromAnotherPage)
    ->ArgName("page")
    ->Arg(pelvo::Pages::Overview)
    ->Arg(pelvo::Pages::Assets)
    ->Arg(pelvo::Pages::Reminders)
    ->Arg(pelvo::Pages::Services)
    ->Arg(pelvo::Pages::Domains)
    ->Arg(pelvo::Pages::Work)
    ->Arg(pelvo::Pages::Servers)
    ->Arg(pelvo::Pages::Sites)
    ->Arg(pelvo::Pages::Businesses)
    ->Arg(pelvo::Pages::AssetMap)
    ->Arg(pelvo::Pages::Settings)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(6);

// One page opened from another: the page left behind is dropped in the
// same change. Args: the page it is opened from, the page opened. The run
// fails when the median block of either show passes 50 ms (the overview and
// the reminders page hold a thousand due reminders).
void BM_PageChange(benchmark::State& state)
{
    const int from = static_cast<int>(state.range(0));
    const int to = static_cast<int>(state.range(1));
    pelvo::bench::ensure_gui();
    const std::filesystem::path dir = pelvo::bench::full_workspace().dir;
    std::vector<double> first_action, first_blocked, second_action, second_blocked;
    for (auto _ : state) {
        FreshWindow w(dir, from);
        const Show a = open_and_time(*w.view, w.nav(), to);
        (void)open_and_time(*w.view, w.nav(), from);
        const Show b = open_and_time(*w.view, w.nav(), to);
        first_action.push_back(a.action_ms);
        first_blocked.push_back(a.blocked_ms);
        second_action.push_back(b.action_ms);
        second_blocked.push_back(b.blocked_ms);
    }
    pelvo::bench::report_spread(state, first_action, "first_action_");
    pelvo::bench::report_spread(state, first_blocked, "first_blocked_");
    pelvo::bench::report_spread(state, second_action, "second_action_");
    pelvo::bench::report_spread(state, second_blocked, "second_blocked_");
    const double worst = std::max(pelvo::bench::median_of(first_blocked), pelvo::bench::median_of(second_blocked));
    if (worst > 50) {
        const std::string said = "the window was blocked " + std::to_string(worst) + " ms (median), over 50";
        state.SkipWithError(said.c_str());
    }
}
// From, to: away from the pages that hold the due reminders, to the
// settings page from the others, and within the overview's own page.
constexpr int kPageChanges[][2] = {
    {pelvo::Pages::Overview, pelvo::Pages::Settings},   {pelvo::Pages::Reminders, pelvo::Pages::Settings},
    {pelvo::Pages::Assets, pelvo::Pages::Settings},     {pelvo::Pages::Projects, pelvo::Pages::Settings},
    {pelvo::Pages::Servers, pelvo::Pages::Settings},    {pelvo::Pages::Businesses, pelvo::Pages::Settings},
    {pelvo::Pages::Overview, pelvo::Pages::Assets},     {pelvo::Pages::Reminders, pelvo::Pages::Assets},
    {pelvo::Pages::Overview, pelvo::Pages::Reminders},  {pelvo::Pages::Reminders, pelvo::Pages::Overview},
    {pelvo::Pages::Assets, pelvo::Pages::Overview},     {pelvo::Pages::Overview, pelvo::Pages::AssetMap},
    {pelvo::Pages::Assets, pelvo::Pages::Servers},
};
BENCHMARK(BM_PageChange)
    ->ArgNames({"from", "to"})
    ->Apply([](benchmark::internal::Benchmark* b) {
        for (const auto& change : kPageChanges)
            b->Args({change[0], change[1]});
    })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(6);

// The global search opened from the servers page of the full workspace, as
// the window's search button opens it, until the frame that shows its
// results; a fresh window each round. Then letters typed one after another,
// each through the refresh that follows it, until its frame (the refresh
// timer's wait left out). Per open: the action (aim: at most 100 ms) and the
// longest block meanwhile (aim: at most 50 ms); per letter, the time to its
// frame (aim: 16 ms). Arg: 0 the window has not read the inventory, 1 it
// has (as after another page that lists it), but not the directory's
// summaries, 2 the read ahead that follows start-up has come, 3 as 2 and
// then a save the change check found. This page does not show the
// directory, so with the search closed the check reads nothing: the open
// reads the search's share again on a worker and waits for it. From case 1
// on, the run fails when the open's median passes 100 ms or its median
// block 50 ms.
void BM_SearchOpenFromServersPage(benchmark::State& state)
{
    pelvo::bench::ensure_gui();
    const std::filesystem::path dir = pelvo::bench::full_workspace().dir;
    std::vector<double> open_action, open_blocked, letters;
    for (auto _ : state) {
        FreshWindow w(dir, pelvo::Pages::Servers);
        if (state.range(0) == 1 &&
            !w.app().inventoryCache().refresh(w.session->cells.workspace->db(), pelvo::DirectoryController::kInventoryNeeds))
            std::abort();
        if (state.range(0) >= 2) {
            sqlite3* db = w.session->cells.workspace->db();
            w.nav().readInventoryAhead();
            const auto came = [&] {
                auto current = w.app().inventoryCache().current(db, pelvo::DirectoryController::kInventoryNeeds);
                return current && *current &&
                       w.app().directory()->summariesFrom(w.app().inventoryCache().reads().generation);
            };
            // The read's result comes as a posted call.
            QElapsedTimer waited;
            waited.start();
            while (!came() && waited.elapsed() < 20000)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            if (!came())
                std::abort();
        }
        pelvo::SearchController& search = *w.app().search();
        pelvo::DirectoryController& directory = *w.app().directory();
        if (state.range(0) == 3) {
            sqlite3* db = w.session->cells.workspace->db();
            directory.pollDataChanges();
            if (!pelvo::db::exec(db, "UPDATE server_records SET purpose='saved' WHERE id=(SELECT min(id) FROM server_records)"))
                std::abort();
            directory.pollDataChanges();
        }
        // Shown when a frame follows the results of the query as it stands
        // (not the count line that says they are still being searched).
        const auto until_shown = [&](const std::function<void()>& step) {
            Heartbeat beat;
            bool told = false;
            bool framed = false;
            const QString searching = QString::fromUtf16(pelvo::SearchController::kSearchingText);
            auto results = QObject::connect(&search, &pelvo::SearchController::referenceSearchSummaryChanged, &search,
                                            [&] { told = search.referenceSearchSummary() != searching; });
            auto refreshed = QObject::connect(&directory, &pelvo::DirectoryController::directoryRefreshPendingChanged,
                                              &directory, [&] { told = told || !directory.directoryRefreshPending(); });
            auto frames = QObject::connect(w.view, &QQuickWindow::frameSwapped, w.view, [&] { framed = told; });
            beat.start();
            const auto start = std::chrono::steady_clock::now();
            QTimer::singleShot(0, &search, step);
            run_until(*w.view, w.nav(), [&] { return framed; });
            Show s;
            s.action_ms = ms_since(start);
            s.blocked_ms = beat.stop();
            QObject::disconnect(results);
            QObject::disconnect(refreshed);
            QObject::disconnect(frames);
            if (!framed)
                std::abort();
            return s;
        };
        // What the window's search button does (WindowShell::openSearch).
        const Show opened = until_shown([&] {
            search.setSearchSelectedIndex(0);
            search.setSearchOpen(true);
            directory.refreshAssetDirectory();
        });
        open_action.push_back(opened.action_ms);
        open_blocked.push_back(opened.blocked_ms);
        const QString word = QStringLiteral("server-42");
        for (qsizetype n = 1; n <= word.size(); ++n) {
            const Show letter = until_shown([&, n] {
                search.searchQueryEdited(word.left(n));
                // What the refresh timer does a moment later.
                directory.setDirectoryRefreshPending(false);
                directory.refreshAssetDirectory();
            });
            letters.push_back(letter.action_ms);
        }
    }
    pelvo::bench::report_spread(state, open_action, "open_action_");
    pelvo::bench::report_spread(state, open_blocked, "open_blocked_");
    pelvo::bench::report_spread(state, letters, "letter_");
    const double action = pelvo::bench::median_of(open_action);
    const double blocked = pelvo::bench::median_of(open_blocked);
    // Case 0 reads everything from nothing, as the read ahead after start-up does.
    if (state.range(0) >= 1 && (action > 100 || blocked > 50)) {
        const std::string said = "the open took " + std::to_string(action) + " ms and blocked the window " +
                                 std::to_string(blocked) + " ms (medians), over 100 or 50";
        state.SkipWithError(said.c_str());
    }
}
BENCHMARK(BM_SearchOpenFromServersPage)
    ->ArgName("inventory_read")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Unit(benchmark::kMillisecond)->Iterations(6);

}  // namespace
