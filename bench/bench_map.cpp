// The relationship map at its limits: 5000 servers, the inventory's 5000
// records (2500 services, 2500 domains) and 20,000 links. The baseline is reading the topology snapshot; a view
// action (focus, reveal, page change) builds the model and the diagram from
// the cached snapshot and should cost at most twice that read. Compare the
// lines side by side; nothing here is a pass or fail.
//
// The connection diagram on the same workspace (offscreen, software
// rendering): a focus action until the next frame is drawn (aim: at most
// 50 ms, against the model build alone above), scrolling the canvas one
// visible height until the frame (aim: at most 16 ms, against a frame with
// nothing changed), and the heap the diagram takes against the servers
// page's on the same workspace (aim: at most 1.5x).
//
// The map page itself (both views) on the full workspace
// (bench/full_workspace.h) with 40 businesses owning its services, each
// until the page's next frame: a keystroke in the resource search and in
// the business search, and each cheap view action (select a business, show
// or hide the hidden businesses, change the business filter, open the link
// editor). Median, 90th percentile and maximum, with an idle frame of the
// same page beside them (aim: the 90th percentile at most 33 ms, as a list's
// keystroke; `p90_over_aim` is the ratio). The `handler_` figures are the
// same steps until the handler returned, the bindings it set off included,
// before the frame is drawn.

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <chrono>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "full_workspace.h"
#include "main/map/map_controller.h"
#include "main/servers/servers_controller.h"
#include "main/shell/window_shell.h"
#include "main/window/app_window.h"
#include "quick_page.h"
#include "storage/sqlite.h"

#include "map/map_model.h"
#include "storage/inventory_details.h"
#include "storage/sqlite.h"
#include "storage/workspace.h"
#include "topology/topology_snapshot.h"

namespace {

constexpr int kServers = 5000;
constexpr int kEach = 2500;  // services, and domains

struct MapWorkspace {
    pelvo::Workspace ws;
    bool ok = false;

    MapWorkspace()
    {
        auto opened = pelvo::open_demo_database();
        if (!opened)
            return;
        ws = std::move(*opened);
        pelvo::Details d;
        d.protocol = "tcp";
        d.ports = "443";
        auto json = pelvo::serialize_details(d);
        if (!json)
            return;
        const std::string n = std::to_string(kEach);
        const std::string servers = std::to_string(kServers);
        auto r = pelvo::db::execute(
            ws.db(),
            "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < " + servers +
                ") INSERT INTO server_records(id, name, purpose, ip_address, ports, position) "
                "SELECT i, 'srv-' || i, 'bench', '10.0.' || (i / 250) || '.' || (i % 250 + 1), '22', i FROM c");
        r = r ? pelvo::db::execute(ws.db(),
                                   "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < " + n +
                                       ") INSERT INTO operational_inventory(id, kind, data) "
                                       "SELECT i, 0, json_set(?1, '$.name', 'svc-' || i) FROM c UNION ALL "
                                       "SELECT " + n + " + i, 1, json_set(?1, '$.name', 'd' || i || '.test') FROM c",
                                   *json)
              : r;
        // Per index i: hosted on, origin on, resolves to, depends on, and
        // four related links (servers with each other twice).
        r = r ? pelvo::db::exec(ws.db(),
                                "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < " + n +
                                    ") INSERT INTO resource_links(source_type, source_id, target_type, target_id, "
                                    "relation_type) "
                                    "SELECT 'service', i, 'server', i, 'hosted_on' FROM c UNION ALL "
                                    "SELECT 'domain', " + n + " + i, 'server', i, 'origin_on' FROM c UNION ALL "
                                    "SELECT 'domain', " + n + " + i, 'service', i, 'resolves_to' FROM c UNION ALL "
                                    "SELECT 'service', i, 'service', i % " + n + " + 1, 'depends_on' FROM c UNION ALL "
                                    "SELECT 'domain', " + n + " + i, 'service', i % " + n + " + 1, 'related_to' FROM c "
                                    "UNION ALL SELECT 'service', i, 'server', " + n + " + i, 'related_to' FROM c "
                                    "UNION ALL SELECT 'server', i, 'server', " + n + " + i, 'related_to' FROM c "
                                    "UNION ALL SELECT 'server', " + n + " + i, 'server', i % " + n + " + 1, "
                                    "'related_to' FROM c")
              : r;
        ok = r.has_value();
    }
};

MapWorkspace& workspace()
{
    static MapWorkspace w;
    return w;
}

// The baseline: a first build of the snapshot, as after any change.
void BM_MapSnapshotRead(benchmark::State& state)
{
    auto& w = workspace();
    if (!w.ok) {
        state.SkipWithError("seeding failed");
        return;
    }
    for (auto _ : state) {
        auto s = pelvo::read_topology_snapshot(w.ws.db());
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_MapSnapshotRead)->Unit(benchmark::kMillisecond);

// One view action from the cached snapshot: the cache check, the model and
// the diagram of the page.
void view_action(benchmark::State& state, const pelvo::MapViewState& view)
{
    auto& w = workspace();
    if (!w.ok) {
        state.SkipWithError("seeding failed");
        return;
    }
    auto snapshot = pelvo::read_topology_snapshot(w.ws.db());
    if (!snapshot) {
        state.SkipWithError(snapshot.error().debug().c_str());
        return;
    }
    for (auto _ : state) {
        // The map's check that its snapshot still stands, then the model.
        auto moved = pelvo::db::moved_since(w.ws.db(), snapshot->stamp);
        benchmark::DoNotOptimize(moved);
        auto m = pelvo::build_topology_model(w.ws.db(), *snapshot, view);
        benchmark::DoNotOptimize(m);
    }
}

void BM_MapFocusAction(benchmark::State& state) { view_action(state, {.focus_key = "server:2500", .kind_filter = "all"}); }
BENCHMARK(BM_MapFocusAction)->Unit(benchmark::kMillisecond);

void BM_MapRevealAction(benchmark::State& state)
{
    view_action(state, {.focus_key = "server:2500", .revealed_keys = "domain:3000\nservice:10", .kind_filter = "all"});
}
BENCHMARK(BM_MapRevealAction)->Unit(benchmark::kMillisecond);

void BM_MapPageChange(benchmark::State& state) { view_action(state, {.kind_filter = "all", .page_index = 90}); }
BENCHMARK(BM_MapPageChange)->Unit(benchmark::kMillisecond);

// A rebuild after a change: a fresh snapshot, then the model.
void BM_MapRebuildAfterChange(benchmark::State& state)
{
    auto& w = workspace();
    if (!w.ok) {
        state.SkipWithError("seeding failed");
        return;
    }
    for (auto _ : state) {
        auto s = pelvo::read_topology_snapshot(w.ws.db());
        auto m = pelvo::build_topology_model(w.ws.db(), *s, {.kind_filter = "all"});
        benchmark::DoNotOptimize(m);
    }
}
BENCHMARK(BM_MapRebuildAfterChange)->Unit(benchmark::kMillisecond);


// The diagram as the map page holds it, on the bench workspace, showing the
// first page of all resources.
struct ShownDiagram {
    std::unique_ptr<pelvo::AppWindowInterface> app = pelvo::new_app_window();
    pelvo::WindowShell shell;
    std::unique_ptr<pelvo::bench::PageWindow> page;

    ShownDiagram()
    {
        pelvo::bench::ensure_gui();
        // The workspace stays the fixture's: the window only borrows it.
        app->map()->attach(std::shared_ptr<pelvo::Workspace>(&workspace().ws, [](pelvo::Workspace*) {}));
        app->map()->focusMapResource(7, "");
        page = std::make_unique<pelvo::bench::PageWindow>(
            "qrc:/qt/qml/Pelvo/map/ConnectionDiagram.qml",
            QVariantMap{{"app", QVariant::fromValue(app.get())}, {"shell", QVariant::fromValue(&shell)}}, 1192, 620);
        page->render();
    }
};

void BM_DiagramFocusToFrame(benchmark::State& state)
{
    if (!workspace().ok) {
        state.SkipWithError("seeding failed");
        return;
    }
    ShownDiagram shown;
    const QString keys[] = {QStringLiteral("server:2500"), QStringLiteral("server:100")};
    int i = 0;
    for (auto _ : state) {
        shown.app->map()->focusMapResource(1, keys[i++ % 2]);
        shown.page->render();
    }
    state.counters["cards"] = shown.app->map()->mapDiagramNodes().size();
    state.counters["links"] = shown.app->map()->mapDiagramLinks().size();
}
BENCHMARK(BM_DiagramFocusToFrame)->Unit(benchmark::kMillisecond);

// The baseline of the scroll: a frame with nothing changed.
void BM_DiagramFrameAtRest(benchmark::State& state)
{
    if (!workspace().ok) {
        state.SkipWithError("seeding failed");
        return;
    }
    ShownDiagram shown;
    for (auto _ : state)
        shown.page->render();
}
BENCHMARK(BM_DiagramFrameAtRest)->Unit(benchmark::kMillisecond);

void BM_DiagramScrollOnePage(benchmark::State& state)
{
    if (!workspace().ok) {
        state.SkipWithError("seeding failed");
        return;
    }
    ShownDiagram shown;
    // Every link drawn, the heaviest frame.
    auto* diagram = shown.app->map()->pageState();
    diagram->setProperty("showAllLinks", true);
    const double step = diagram->visibleHeight();
    const double end = diagram->contentHeight() - step;
    double y = 0;
    for (auto _ : state) {
        y = y + step > end ? 0 : y + step;
        diagram->setViewportY(-y);
        shown.page->render();
    }
    state.counters["canvas_px"] = diagram->contentHeight();
}
BENCHMARK(BM_DiagramScrollOnePage)->Unit(benchmark::kMillisecond);

std::size_t heap_in_use()
{
    malloc_trim(0);
    return mallinfo2().uordblks;
}

// The heap each page holds once drawn, the servers page's first, on the
// same workspace; `ratio` is the diagram's over the servers page's.
void BM_DiagramMemoryAgainstServersPage(benchmark::State& state)
{
    if (!workspace().ok) {
        state.SkipWithError("seeding failed");
        return;
    }
    pelvo::bench::ensure_gui();
    double servers = 0;
    double diagram = 0;
    double data = 0;
    for (auto _ : state) {
        {
            const std::size_t before = heap_in_use();
            auto app = pelvo::new_app_window();
            app->servers()->attach(std::shared_ptr<pelvo::Workspace>(&workspace().ws, [](pelvo::Workspace*) {}),
                                   std::make_shared<pelvo::ServerListState>());
            if (!app->servers()->refresh(pelvo::ServersController::ListChange::NewView))
                std::abort();
            pelvo::bench::PageWindow page("qrc:/qt/qml/Pelvo/servers/ServerListPage.qml",
                                          QVariantMap{{"app", QVariant::fromValue(app.get())}}, 1192, 796);
            page.render();
            servers = static_cast<double>(heap_in_use() - before);
        }
        {
            // The map's own data (the snapshot and the rows) apart from the
            // page's items.
            const std::size_t before = heap_in_use();
            auto app = pelvo::new_app_window();
            pelvo::WindowShell shell;
            app->map()->attach(std::shared_ptr<pelvo::Workspace>(&workspace().ws, [](pelvo::Workspace*) {}));
            app->map()->focusMapResource(7, "");
            data = static_cast<double>(heap_in_use() - before);
            pelvo::bench::PageWindow page(
                "qrc:/qt/qml/Pelvo/map/ConnectionDiagram.qml",
                QVariantMap{{"app", QVariant::fromValue(app.get())}, {"shell", QVariant::fromValue(&shell)}}, 1192,
                620);
            page.render();
            diagram = static_cast<double>(heap_in_use() - before);
        }
    }
    state.counters["servers_page_bytes"] = servers;
    state.counters["diagram_bytes"] = diagram;
    state.counters["map_data_bytes"] = data;
    state.counters["ratio"] = servers > 0 ? diagram / servers : 0;
}
BENCHMARK(BM_DiagramMemoryAgainstServersPage)->Unit(benchmark::kMillisecond)->Iterations(3);

// The map page on the full workspace. The businesses are the fixture's own:
// they and their links go again when it ends, so the workspace other
// benches share stays as it was.
constexpr int kBusinesses = 40;
constexpr int kHiddenBusinesses = 4;  // the last ones
constexpr double kKeystrokeAim = 33.0;

struct ShownMapPage {
    std::unique_ptr<pelvo::AppWindowInterface> app = pelvo::new_app_window();
    pelvo::WindowShell shell;
    std::unique_ptr<pelvo::bench::PageWindow> page;
    bool ok = false;
    std::int64_t first = 0;  // the fixture's first business

    explicit ShownMapPage(bool businessesView)
    {
        sqlite3* db = pelvo::bench::full_workspace().ws.db();
        // The workspace has businesses of its own; the fixture's come after them.
        auto last = pelvo::db::query_int64(db, "SELECT coalesce(max(id), 0) FROM businesses");
        if (!last || !*last)
            return;
        first = **last + 1;
        const std::string from = std::to_string(first);
        // Each business owns an even share of the services.
        const std::string n = std::to_string(kBusinesses);
        const std::string seed =
            "BEGIN;"
            "WITH RECURSIVE b(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM b WHERE i < " + n + ") "
            "INSERT INTO businesses(name, tags, notes) SELECT 'map-business-' || i, 'team-' || (i % 7), "
            "'notes of business ' || i FROM b;"
            "UPDATE businesses SET archived_at = CURRENT_TIMESTAMP WHERE id > (SELECT max(id) FROM businesses) - " +
            std::to_string(kHiddenBusinesses) + ";"
            "INSERT INTO resource_links(source_type, source_id, target_type, target_id, relation_type) "
            "SELECT 'business', b.id, 'service', o.id, 'owns' FROM operational_inventory o "
            "JOIN (SELECT id, row_number() OVER (ORDER BY id) - 1 AS k FROM businesses WHERE id >= " + from + ") b "
            "ON o.id % " + n + " = b.k WHERE o.kind = 0;"
            "COMMIT;";
        if (!pelvo::db::exec(db, seed))
            return;
        pelvo::bench::ensure_gui();
        // The workspace stays the fixture's: the window only borrows it.
        app->map()->attach(std::shared_ptr<pelvo::Workspace>(&pelvo::bench::full_workspace().ws,
                                                             [](pelvo::Workspace*) {}));
        app->map()->reloadMap();
        page = std::make_unique<pelvo::bench::PageWindow>(
            "qrc:/qt/qml/Pelvo/map/MapPage.qml",
            QVariantMap{{"app", QVariant::fromValue(app.get())},
                        {"shell", QVariant::fromValue(&shell)},
                        {"businessesView", businessesView}},
            1192, 796);
        page->render();
        ok = true;
    }
    ~ShownMapPage()
    {
        page.reset();
        app.reset();
        if (first == 0)
            return;
        const std::string from = std::to_string(first);
        if (!pelvo::db::exec(pelvo::bench::full_workspace().ws.db(),
                             "BEGIN; DELETE FROM resource_links WHERE (source_type = 'business' AND source_id >= " + from +
                                 ") OR (target_type = 'business' AND target_id >= " + from +
                                 "); DELETE FROM asset_context WHERE resource_type = 'business' AND resource_id >= " +
                                 from + "; DELETE FROM businesses WHERE id >= " + from + "; COMMIT;"))
            std::abort();
    }
    pelvo::MapController* map() { return app->map(); }

    // The median of a few frames with nothing changed.
    double idleFrameMs()
    {
        std::vector<double> ms;
        for (int i = 0; i < 9; ++i) {
            const auto start = std::chrono::steady_clock::now();
            page->render();
            ms.push_back(pelvo::bench::ms_since(start));
        }
        return pelvo::bench::median_of(ms);
    }
};

// Runs `step(k)` for the k-th iteration, each until the next frame, and
// reports the spread beside the page's idle frame. `prepare(k)` and its
// frame come before, outside the time.
template <class Step, class Prepare = void (*)(int)>
void to_frame(benchmark::State& state, ShownMapPage& shown, Step step, Prepare prepare = [](int) {})
{
    if (!shown.ok) {
        state.SkipWithError("seeding failed");
        return;
    }
    const double idle = shown.idleFrameMs();
    std::vector<double> ms;
    std::vector<double> hms;
    int k = 0;
    for (auto _ : state) {
        if constexpr (!std::is_same_v<Prepare, void (*)(int)>) {
            state.PauseTiming();
            prepare(k);
            shown.page->render();
            state.ResumeTiming();
        }
        const auto start = std::chrono::steady_clock::now();
        step(k++);
        hms.push_back(pelvo::bench::ms_since(start));
        shown.page->render();
        ms.push_back(pelvo::bench::ms_since(start));
    }
    pelvo::bench::report_spread(state, ms);
    pelvo::bench::report_spread(state, hms, "handler_");
    const double p90 = pelvo::bench::percentile_of(ms, 0.9);
    state.counters["idle_ms"] = idle;
    state.counters["p90_over_idle"] = idle > 0 ? p90 / idle : 0;
    state.counters["p90_over_aim"] = p90 / kKeystrokeAim;
}

void BM_MapPageIdleFrame(benchmark::State& state)
{
    ShownMapPage shown(state.range(0) == 1);
    to_frame(state, shown, [](int) {});
    state.counters["items"] = shown.ok ? pelvo::bench::count_items(shown.page->page.get()) : 0;
}
BENCHMARK(BM_MapPageIdleFrame)->ArgName("businesses")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(30);

// As the search field does: the text, the picker back to the first match,
// then the refresh (the workspace is unchanged).
void BM_MapSearchKeystrokeToFrame(benchmark::State& state)
{
    ShownMapPage shown(false);
    const std::vector<QString> typed = pelvo::bench::typed_and_deleted({"service-12", "10.0.3"});
    to_frame(state, shown, [&](int k) {
        auto* map = shown.map();
        map->setMapSearch(typed[static_cast<std::size_t>(k) % typed.size()]);
        map->pageState()->setProperty("resourceSearchIndex", 0);
        map->refreshMapIfChanged();
    });
    state.counters["matches"] = shown.ok ? shown.map()->resourceSearchCount() : 0;
}
BENCHMARK(BM_MapSearchKeystrokeToFrame)->Unit(benchmark::kMillisecond)->Iterations(64);

// The businesses view's search: every edit rebuilds the list.
void BM_MapBusinessSearchKeystrokeToFrame(benchmark::State& state)
{
    ShownMapPage shown(true);
    const std::vector<QString> typed = pelvo::bench::typed_and_deleted({"business-1", "team-3"});
    to_frame(state, shown, [&](int k) {
        shown.map()->setMapBusinessSearch(typed[static_cast<std::size_t>(k) % typed.size()]);
        shown.map()->reloadMap();
    });
}
BENCHMARK(BM_MapBusinessSearchKeystrokeToFrame)->Unit(benchmark::kMillisecond)->Iterations(64);

// A click on a business of the list (its editor opens), one after another.
void BM_MapSelectBusinessToFrame(benchmark::State& state)
{
    ShownMapPage shown(true);
    to_frame(state, shown, [&](int k) { shown.map()->selectBusiness(1 + k % (kBusinesses - kHiddenBusinesses)); });
}
BENCHMARK(BM_MapSelectBusinessToFrame)->Unit(benchmark::kMillisecond)->Iterations(40);

// "Show hidden businesses" on and off, as the switch does.
void BM_MapHiddenBusinessesToFrame(benchmark::State& state)
{
    ShownMapPage shown(true);
    to_frame(state, shown, [&](int) {
        auto* map = shown.map();
        map->setShowHiddenBusinesses(!map->showHiddenBusinesses());
        map->selectBusiness(0);
        map->setBusinessDetailsOpen(false);
        map->reloadMap();
    });
}
BENCHMARK(BM_MapHiddenBusinessesToFrame)->Unit(benchmark::kMillisecond)->Iterations(40);

// The asset map narrowed to one business after another, and back to all.
void BM_MapBusinessFilterToFrame(benchmark::State& state)
{
    ShownMapPage shown(false);
    to_frame(state, shown, [&](int k) {
        shown.map()->setMapGroupIndex(k % 5 == 4 ? 0 : 1 + k % (kBusinesses - kHiddenBusinesses));
        shown.map()->reloadMap();
    });
}
BENCHMARK(BM_MapBusinessFilterToFrame)->Unit(benchmark::kMillisecond)->Iterations(40);

// "Add link": the editor opens with every resource to choose from. It is
// closed again between the steps, outside the time.
void BM_MapOpenLinkEditorToFrame(benchmark::State& state)
{
    ShownMapPage shown(false);
    to_frame(
        state, shown,
        [&](int) {
            shown.map()->setSelectedLinkId(0);
            shown.map()->setLinkNotes({});
            shown.map()->pageState()->setProperty("linkEditorOpen", true);
        },
        [&](int) { shown.map()->pageState()->setProperty("linkEditorOpen", false); });
}
BENCHMARK(BM_MapOpenLinkEditorToFrame)->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace
