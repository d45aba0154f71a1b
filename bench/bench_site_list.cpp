// The bookmarks page on the full workspace (bench/full_workspace.h: 5000
// bookmarks), with the page attached (offscreen, software rendering): a
// keystroke in the search, a click on a column header and a scroll step,
// each until the next frame, as median, 90th percentile and maximum (aim: at most 16 ms),
// beside an idle frame of the same page and the read the page did per
// keystroke before it kept its bookmarks.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "full_workspace.h"
#include "main/sites/site_list.h"
#include "main/window/app_window.h"
#include "quick_page.h"
#include "storage/sites.h"

namespace {

using pelvo::bench::full_workspace;

struct ShownSites {
    std::unique_ptr<pelvo::AppWindowInterface> app = pelvo::new_app_window();
    std::unique_ptr<pelvo::bench::PageWindow> page;

    ShownSites()
    {
        pelvo::bench::ensure_gui();
        app->sites()->attach(std::shared_ptr<pelvo::Workspace>(&full_workspace().ws, [](pelvo::Workspace*) {}),
                             std::make_shared<pelvo::SiteListState>());
        if (!app->sites()->refresh(pelvo::SitesController::ListChange::NewView))
            std::abort();
        page = std::make_unique<pelvo::bench::PageWindow>("qrc:/qt/qml/Pelvo/sites/SiteListPage.qml",
                                                          QVariantMap{{"app", QVariant::fromValue(app.get())}},
                                                          1032, 776);
        page->render();
    }
};

void BM_SitesIdleFrame(benchmark::State& state)
{
    ShownSites shown;
    std::vector<double> ms;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        shown.page->render();
        ms.push_back(pelvo::bench::ms_since(start));
    }
    pelvo::bench::report_spread(state, ms);
}
BENCHMARK(BM_SitesIdleFrame)->Unit(benchmark::kMillisecond)->Iterations(40);

void BM_SitesSearchKeystrokeToFrame(benchmark::State& state)
{
    ShownSites shown;
    const std::vector<QString> typed = pelvo::bench::typed_and_deleted({"site-12", "team-3"});
    std::vector<double> ms;
    std::size_t k = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        shown.app->sites()->searchSites(typed[k++ % typed.size()]);
        shown.page->render();
        ms.push_back(pelvo::bench::ms_since(start));
    }
    pelvo::bench::report_spread(state, ms);
}
BENCHMARK(BM_SitesSearchKeystrokeToFrame)->Unit(benchmark::kMillisecond)->Iterations(52);

// Scrolling the 5000 bookmarks a frame per step: a wheel step (120 px) and
// a whole page.
void BM_SitesScroll(benchmark::State& state)
{
    ShownSites shown;
    auto* view = shown.page->page->findChild<QQuickItem*>(QStringLiteral("rows"));
    pelvo::bench::scroll_frames(state, *shown.page, *view, static_cast<double>(state.range(0)));
}
BENCHMARK(BM_SitesScroll)->ArgName("step")->Arg(120)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(120);

void BM_SitesSortToFrame(benchmark::State& state)
{
    ShownSites shown;
    std::vector<double> ms;
    int k = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        shown.app->sites()->sortSites(k++ % 12);
        shown.page->render();
        ms.push_back(pelvo::bench::ms_since(start));
    }
    pelvo::bench::report_spread(state, ms);
}
BENCHMARK(BM_SitesSortToFrame)->Unit(benchmark::kMillisecond)->Iterations(36);

// What each keystroke cost before: both lists read and the view built.
void BM_SitesReadAndBuild(benchmark::State& state)
{
    sqlite3* db = full_workspace().ws.db();
    pelvo::SiteListState list;
    list.query = "site-12";
    for (auto _ : state) {
        auto hidden = pelvo::list_sites(db, true);
        auto active = pelvo::list_sites(db, false);
        if (!hidden || !active)
            state.SkipWithError("read failed");
        // The plain form: no kept order or search texts.
        const std::string q = pelvo::site_query(list.query);
        std::vector<std::int64_t> shown;
        for (std::size_t i : pelvo::site_order(*active, list.sort))
            if (pelvo::site_matches(pelvo::site_search_text((*active)[i]), q))
                shown.push_back((*active)[i].id);
        benchmark::DoNotOptimize(shown);
    }
}
BENCHMARK(BM_SitesReadAndBuild)->Unit(benchmark::kMillisecond);

}  // namespace
