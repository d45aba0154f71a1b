// The work page over 5000 work items, 5000 resources with 20,000
// relationships, on the limits workspace (offscreen, software rendering),
// each step until the next frame is drawn, run in turn with a baseline (the
// same window drawing a single text) so that the ratio, not the machine's
// speed, is the figure:
// - opening the page on the inbox view; aim: at most 100 ms;
// - a keystroke in the search; aim: the 90th percentile at most 16 ms;
// - selecting an item (editor, scope lists, impact at its depth, readiness);
//   aim: at most 100 ms.
// Median, 90th percentile and maximum of each.
// The impact read at depth 2 alone is BM_ImpactCandidatesDepth2
// (bench_work.cpp); aim: under 20 ms.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "main/window/app_window.h"
#include "full_workspace.h"
#include "work_workspace.h"
#include "quick_page.h"
#include "storage/sqlite.h"
#include "storage/workspace.h"

namespace {

constexpr int kItems = 5000;

pelvo::Workspace& seeded() { return pelvo::bench::work_workspace().ws; }

// The window's interface on the seeded workspace, its work list read.
struct WorkWindow {
    std::unique_ptr<pelvo::AppWindowInterface> app = pelvo::new_app_window();

    WorkWindow()
    {
        pelvo::bench::ensure_gui();
        // The workspace stays the fixture's: the window only borrows it.
        const std::shared_ptr<pelvo::Workspace> borrowed(&seeded(), [](pelvo::Workspace*) {});
        app->work()->attach(borrowed, std::make_shared<pelvo::WorkListState>());
        app->impact()->attach(borrowed);
        if (!app->work()->refreshList())
            std::abort();
        app->work()->setProperty("workTableView", false);
        app->work()->refreshWork();
    }
    pelvo::WorkController* work() { return app->work(); }
};

std::unique_ptr<pelvo::bench::PageWindow> open_page(pelvo::AppWindowInterface* app)
{
    return std::make_unique<pelvo::bench::PageWindow>("qrc:/qt/qml/Pelvo/work/WorkPage.qml",
                                                      QVariantMap{{"app", QVariant::fromValue(app)}}, 1192, 896);
}

// What any frame of this window costs: one text, drawn.
std::unique_ptr<pelvo::bench::PageWindow> baseline_page()
{
    return std::make_unique<pelvo::bench::PageWindow>("qrc:/qt/qml/Pelvo/widgets/PlainText.qml", QVariantMap{},
                                                      1192, 896);
}

// The step until its frame; `handler_ms`, when given, gets the step alone.
double timed_frame(pelvo::bench::PageWindow& page, const std::function<void()>& step,
                   std::vector<double>* handler_ms = nullptr)
{
    const auto start = std::chrono::steady_clock::now();
    step();
    if (handler_ms)
        handler_ms->push_back(pelvo::bench::ms_since(start));
    page.render();
    return pelvo::bench::ms_since(start);
}

void report(benchmark::State& state, const std::vector<double>& base, const std::vector<double>& ms)
{
    const double b = pelvo::bench::median_of(base), m = pelvo::bench::median_of(ms);
    state.counters["baseline_ms"] = b;
    state.counters["median_ms"] = m;
    state.counters["ratio"] = b > 0 ? m / b : 0;
    pelvo::bench::report_spread(state, ms);
}

void BM_OpenWorkPageToFrame(benchmark::State& state)
{
    WorkWindow w;
    std::vector<double> base, ms;
    for (auto _ : state) {
        std::unique_ptr<pelvo::bench::PageWindow> b, page;
        auto start = std::chrono::steady_clock::now();
        b = baseline_page();
        b->render();
        base.push_back(pelvo::bench::ms_since(start));
        start = std::chrono::steady_clock::now();
        page = open_page(w.app.get());
        page->render();
        ms.push_back(pelvo::bench::ms_since(start));
    }
    report(state, base, ms);
}
BENCHMARK(BM_OpenWorkPageToFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_FilterKeystrokeToFrame(benchmark::State& state)
{
    WorkWindow w;
    auto page = open_page(w.app.get());
    auto base = baseline_page();
    page->render();
    const std::vector<QString> typed = pelvo::bench::typed_and_deleted({"work item 42", "owner 7"});
    std::vector<double> b, ms, handler;
    std::size_t k = 0;
    for (auto _ : state) {
        b.push_back(timed_frame(*base, [] {}));
        const QString text = typed[k++ % typed.size()];
        ms.push_back(timed_frame(*page, [&] {
            w.work()->setProperty("workSearchText", text);
            w.work()->filterWork();
        }, &handler));
    }
    report(state, b, ms);
    pelvo::bench::report_spread(state, handler, "handler_");
}
BENCHMARK(BM_FilterKeystrokeToFrame)->Unit(benchmark::kMillisecond)->Iterations(46);

void BM_SelectItemToFrame(benchmark::State& state)
{
    WorkWindow w;
    auto page = open_page(w.app.get());
    auto base = baseline_page();
    page->render();
    std::vector<qint64> ids;
    for (const auto& row : w.work()->workRows().rows())
        ids.push_back(row.id);
    std::vector<double> b, ms, handler;
    std::size_t k = 0;
    for (auto _ : state) {
        b.push_back(timed_frame(*base, [] {}));
        const qint64 id = ids[(k++ * 997) % ids.size()];
        ms.push_back(timed_frame(*page, [&] { w.work()->selectWork(id); }, &handler));
    }
    report(state, b, ms);
    pelvo::bench::report_spread(state, handler, "handler_");
    state.counters["items"] = static_cast<double>(ids.size());
    (void)kItems;
}
BENCHMARK(BM_SelectItemToFrame)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace
