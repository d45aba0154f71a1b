// The server list over the full workspace (bench/full_workspace.h), with the servers
// page attached to the list (offscreen, software rendering):
// - the refresh (one read, rows into the window) against a bare step loop
//   over the same statements into plain vectors; aim: within 1.3x (read
//   the ratio of BM_RefreshAgainstBareLoop, which runs the two in turn);
// - a keystroke in the search and a sort, each until the next frame is
//   drawn; aims: median at most 33 ms and 50 ms.

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sqlite3.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "main/window/app_window.h"
#include "quick_page.h"
#include "full_workspace.h"
#include "storage/servers.h"

namespace {

// The window's interface on the seeded workspace with the servers page shown.
struct ShownList {
    std::unique_ptr<pelvo::AppWindowInterface> app = pelvo::new_app_window();
    std::unique_ptr<pelvo::bench::PageWindow> page;

    ShownList()
    {
        pelvo::bench::ensure_gui();
        // The workspace stays the fixture's: the window only borrows it.
        app->servers()->attach(std::shared_ptr<pelvo::Workspace>(&pelvo::bench::full_workspace().ws, [](pelvo::Workspace*) {}),
                               std::make_shared<pelvo::ServerListState>());
        if (!app->servers()->refresh(pelvo::ServersController::ListChange::NewView))
            std::abort();
        page = std::make_unique<pelvo::bench::PageWindow>("qrc:/qt/qml/Pelvo/servers/ServerListPage.qml",
                                                          QVariantMap{{"app", QVariant::fromValue(app.get())}},
                                                          1032, 776);
        page->render();
    }
    pelvo::ServersController* servers() { return app->servers(); }
};

// Each benchmark gets a fresh page over the same workspace.
std::unique_ptr<ShownList> shown_list() { return std::make_unique<ShownList>(); }

// Freed memory stays with the process for the whole run (each benchmark of
// this file asks for it, whichever runs first). By default glibc
// hands large blocks back to the kernel (trim, mmap) depending on what the
// process did before, so a loop that builds its vectors afresh each time
// pays page faults or not by chance: the bare loop measured 8 ms or 50 ms
// that way, which made the refresh look 4x or 1x of it.
void steady_heap()
{
    static const bool set = [] {
        mallopt(M_MMAP_THRESHOLD, 32 << 20);  // glibc's largest
        mallopt(M_TRIM_THRESHOLD, 512 << 20);
        return true;
    }();
    (void)set;
}

// What the refresh reads, stepped through the SQLite API into plain
// vectors: the statements the storage runs, nothing of its own.
struct BareServer {
    std::int64_t id = 0;
    std::string name, tags, ip, ports, environment, status, purpose;
    bool hidden = false;
};
struct BareValue {
    std::int64_t server = 0, column = 0;
    std::string value;
};

std::string text_at(sqlite3_stmt* st, int col)
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(st, col))) : std::string();
}

template <class F>
void step_all(sqlite3* db, const char* sql, F&& row)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
        std::abort();
    while (sqlite3_step(st) == SQLITE_ROW)
        row(st);
    sqlite3_finalize(st);
}

void bare_read(sqlite3* db)
{
    std::vector<std::pair<std::int64_t, std::string>> columns;
    std::vector<BareServer> servers;
    std::vector<BareValue> values;
    std::vector<std::pair<std::int64_t, std::string>> contexts;
    step_all(db, pelvo::kServerListColumnsSql,
             [&](sqlite3_stmt* st) { columns.emplace_back(sqlite3_column_int64(st, 0), text_at(st, 1)); });
    step_all(db, pelvo::kServerListServersSql, [&](sqlite3_stmt* st) {
        servers.push_back({sqlite3_column_int64(st, 0), text_at(st, 1), text_at(st, 2), text_at(st, 3), text_at(st, 4),
                           text_at(st, 5), text_at(st, 6), text_at(st, 7), sqlite3_column_int(st, 8) != 0});
    });
    step_all(db, pelvo::kServerListValuesSql, [&](sqlite3_stmt* st) {
        values.push_back({sqlite3_column_int64(st, 0), sqlite3_column_int64(st, 1), text_at(st, 2)});
    });
    step_all(db, "SELECT resource_id,data FROM asset_context WHERE resource_type='server'",
             [&](sqlite3_stmt* st) { contexts.emplace_back(sqlite3_column_int64(st, 0), text_at(st, 1)); });
    benchmark::DoNotOptimize(servers.data());
    benchmark::DoNotOptimize(values.data());
}

void BM_ServerListBareStepLoop(benchmark::State& state)
{
    steady_heap();
    sqlite3* db = pelvo::bench::full_workspace().ws.db();
    for (auto _ : state)
        bare_read(db);
    state.SetItemsProcessed(state.iterations() * pelvo::bench::kFullServers);
}
BENCHMARK(BM_ServerListBareStepLoop)->Unit(benchmark::kMillisecond);

// The refresh after a save: one read, the rows matched by id (none changed).
void BM_RefreshServerList(benchmark::State& state)
{
    steady_heap();
    auto list = shown_list();
    for (auto _ : state) {
        if (!list->servers()->refresh())
            state.SkipWithError("refresh failed");
    }
    state.SetItemsProcessed(state.iterations() * pelvo::bench::kFullServers);
}
BENCHMARK(BM_RefreshServerList)->Unit(benchmark::kMillisecond);

// The two above in turn, each timed on its own, so that both meet the
// machine in the same state (this machine's speed drifts between runs):
// the ratio of their medians is the figure to read.
void BM_RefreshAgainstBareLoop(benchmark::State& state)
{
    steady_heap();
    auto list = shown_list();
    sqlite3* db = pelvo::bench::full_workspace().ws.db();
    std::vector<double> bare, refresh;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        bare_read(db);
        bare.push_back(pelvo::bench::ms_since(start));
        start = std::chrono::steady_clock::now();
        if (!list->servers()->refresh())
            state.SkipWithError("refresh failed");
        refresh.push_back(pelvo::bench::ms_since(start));
    }
    const double b = pelvo::bench::median_of(bare), r = pelvo::bench::median_of(refresh);
    state.counters["bare_ms"] = b;
    state.counters["refresh_ms"] = r;
    state.counters["ratio"] = r / b;
}
BENCHMARK(BM_RefreshAgainstBareLoop)->Unit(benchmark::kMillisecond)->Iterations(200);

// The refresh after a save that changed one server, until the next frame:
// one row's values change, the rest are matched by id.
void BM_RefreshAfterOneServerChangedToFrame(benchmark::State& state)
{
    steady_heap();
    auto list = shown_list();
    sqlite3* db = pelvo::bench::full_workspace().ws.db();
    std::vector<double> ms;
    int k = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string sql = "UPDATE server_records SET purpose='changed " + std::to_string(k++) + "' WHERE id=7";
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            std::abort();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        if (!list->servers()->refresh())
            state.SkipWithError("refresh failed");
        list->page->render();
        ms.push_back(pelvo::bench::ms_since(start));
    }
    state.counters["median_ms"] = pelvo::bench::median_of(ms);
}
BENCHMARK(BM_RefreshAfterOneServerChangedToFrame)->Unit(benchmark::kMillisecond)->Iterations(40);

// Typing into the search field and deleting again, one keystroke per
// iteration, each until the page's next frame. One query narrows to a
// block of servers, the other to every seventh one (many ranges of rows).
void BM_SearchKeystrokeToFrame(benchmark::State& state)
{
    steady_heap();
    auto list = shown_list();
    const std::vector<QString> typed = pelvo::bench::typed_and_deleted({"server-42", "team-3"});
    std::vector<double> ms;
    std::size_t k = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        list->servers()->searchServers(typed[k++ % typed.size()]);
        list->page->render();
        ms.push_back(pelvo::bench::ms_since(start));
    }
    pelvo::bench::report_spread(state, ms);
}
BENCHMARK(BM_SearchKeystrokeToFrame)->Unit(benchmark::kMillisecond)->Iterations(108);

// A click on a column header, until the next frame: name, address, ports,
// tags and a custom column, each way.
void BM_SortToFrame(benchmark::State& state)
{
    steady_heap();
    auto list = shown_list();
    const int codes[] = {1, 0, 2, 3, 4, 5, 12, 13, 14, 15};
    std::vector<double> ms;
    std::size_t k = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        list->servers()->sortServers(codes[k++ % std::size(codes)]);
        list->page->render();
        ms.push_back(pelvo::bench::ms_since(start));
    }
    state.counters["median_ms"] = pelvo::bench::median_of(ms);
}
BENCHMARK(BM_SortToFrame)->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace
