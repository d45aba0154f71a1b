// The services and domains page on the full workspace (bench/full_workspace.h),
// with the page attached (offscreen, software rendering):
// - a keystroke in the search, and a click on a column header, each until
//   the page's next frame; median, 90th percentile and maximum (aims: the
//   90th percentile at most 33 ms for a keystroke, 50 ms for a sort), with
//   an idle frame of the same page beside them;
// - the page's refresh after a save that changed one record (a new read);
// - the view built from the database alone, and the CSV export.

#include <benchmark/benchmark.h>

#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "full_workspace.h"
#include "main/window/app_window.h"
#include "operational/inventory_export.h"
#include "operational/inventory_view.h"
#include "quick_page.h"

namespace {

using pelvo::bench::full_workspace;

// The window's interface on the full workspace with the records page shown
// for one kind (0 services, 1 domains).
struct ShownRecords {
    std::unique_ptr<pelvo::AppWindowInterface> app = pelvo::new_app_window();
    std::unique_ptr<pelvo::bench::PageWindow> page;

    explicit ShownRecords(int kind)
    {
        pelvo::bench::ensure_gui();
        // The workspace stays the fixture's: the window only borrows it.
        app->records()->attach(std::shared_ptr<pelvo::Workspace>(&full_workspace().ws, [](pelvo::Workspace*) {}), {});
        app->records()->newRecord(kind);
        app->records()->refreshRecords();
        page = std::make_unique<pelvo::bench::PageWindow>("qrc:/qt/qml/Pelvo/records/RecordsPage.qml",
                                                          QVariantMap{{"app", QVariant::fromValue(app.get())}},
                                                          1032, 776);
        page->render();
    }
    pelvo::RecordsController* records() { return app->records(); }
};

// One frame of the page with nothing changed: the floor of the figures below.
void BM_RecordsIdleFrame(benchmark::State& state)
{
    ShownRecords shown(static_cast<int>(state.range(0)));
    std::vector<double> ms;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        shown.page->render();
        ms.push_back(pelvo::bench::ms_since(start));
    }
    pelvo::bench::report_spread(state, ms);
    // What the frame holds: the page's items and the listed rows.
    state.counters["items"] = pelvo::bench::count_items(shown.page->page.get());
    state.counters["rows"] = shown.records()->recordGridRows().size();
}
BENCHMARK(BM_RecordsIdleFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(40);

// Typing a name and a tag into the search and deleting them again, one
// keystroke per iteration, each until the next frame.
void BM_RecordsSearchKeystrokeToFrame(benchmark::State& state)
{
    const int kind = static_cast<int>(state.range(0));
    ShownRecords shown(kind);
    const std::vector<QString> typed = pelvo::bench::typed_and_deleted({kind == 0 ? "service-12" : "domain-27", "team-3"});
    std::vector<double> ms;
    std::size_t k = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        shown.records()->searchRecords(typed[k++ % typed.size()]);
        shown.page->render();
        ms.push_back(pelvo::bench::ms_since(start));
    }
    pelvo::bench::report_spread(state, ms);
}
BENCHMARK(BM_RecordsSearchKeystrokeToFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(64);

// A click on each column header, each way, until the next frame.
void BM_RecordsSortToFrame(benchmark::State& state)
{
    const int kind = static_cast<int>(state.range(0));
    ShownRecords shown(kind);
    std::vector<double> ms;
    int k = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        shown.records()->sortRecords(kind + 1, (k / 2) % 7, k % 2 == 1);
        shown.page->render();
        ms.push_back(pelvo::bench::ms_since(start));
        ++k;
    }
    pelvo::bench::report_spread(state, ms);
}
BENCHMARK(BM_RecordsSortToFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(42);

// A save elsewhere changed one record: the page reads again, until the frame.
void BM_RecordsRefreshAfterSaveToFrame(benchmark::State& state)
{
    ShownRecords shown(0);
    sqlite3* db = full_workspace().ws.db();
    std::vector<double> ms;
    int k = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string sql = "UPDATE operational_inventory SET data = json_set(data, '$.notes', 'changed " +
                                std::to_string(k++) + "') WHERE id = 7";
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            std::abort();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        if (!shown.records()->refresh())
            state.SkipWithError("refresh failed");
        shown.page->render();
        ms.push_back(pelvo::bench::ms_since(start));
    }
    pelvo::bench::report_spread(state, ms);
}
BENCHMARK(BM_RecordsRefreshAfterSaveToFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_InventoryCsvExport(benchmark::State& state)
{
    sqlite3* db = full_workspace().ws.db();
    auto path = std::filesystem::temp_directory_path() / ("pelvo-bench-inventory-" + std::to_string(::getpid()) + ".csv");
    for (auto _ : state) {
        auto n = pelvo::export_inventory_csv(db, path, pelvo::InventoryFilter{});
        if (!n)
            state.SkipWithError("export failed");
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_InventoryCsvExport)->Unit(benchmark::kMillisecond);

}  // namespace
