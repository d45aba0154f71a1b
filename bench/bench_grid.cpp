// The server table as the servers page shows it, with 50 and with 5000
// servers (8 custom columns): time to the first frame of the page and of
// each frame while it scrolls (step 0: a page at a time). The rows are virtualised, so both sizes should stay
// close. Also counts the Qt Quick items of one shown row (aim: at most 40) and
// the rows made for the first frame.

#include <benchmark/benchmark.h>

#include <QQuickItem>

#include <map>
#include <memory>

#include "main/window/app_window.h"
#include "quick_page.h"
#include "seeded_servers.h"

namespace {

pelvo::bench::SeededServers& seeded(int servers)
{
    static std::map<int, std::unique_ptr<pelvo::bench::SeededServers>> made;
    auto& w = made[servers];
    if (!w)
        w = std::make_unique<pelvo::bench::SeededServers>(servers, 8);
    return *w;
}

std::unique_ptr<pelvo::AppWindowInterface> listed(int servers)
{
    pelvo::bench::ensure_gui();
    auto app = pelvo::new_app_window();
    app->servers()->attach(std::shared_ptr<pelvo::Workspace>(&seeded(servers).ws, [](pelvo::Workspace*) {}),
                           std::make_shared<pelvo::ServerListState>());
    if (!app->servers()->refresh(pelvo::ServersController::ListChange::NewView))
        std::abort();
    return app;
}

std::unique_ptr<pelvo::bench::PageWindow> page_for(pelvo::AppWindowInterface* app)
{
    return std::make_unique<pelvo::bench::PageWindow>("qrc:/qt/qml/Pelvo/servers/ServerListPage.qml",
                                                      QVariantMap{{"app", QVariant::fromValue(app)}}, 1032, 776);
}

void BM_ServerTableFirstFrame(benchmark::State& state)
{
    auto app = listed(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto page = page_for(app.get());
        page->render();
        state.PauseTiming();
        page.reset();
        state.ResumeTiming();
    }
    auto page = page_for(app.get());
    page->render();
    auto* rows = page->page->findChild<QQuickItem*>(QStringLiteral("rows"));
    QQuickItem* first = nullptr;
    if (rows && QMetaObject::invokeMethod(rows, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, first), Q_ARG(int, 0)) &&
        first)
        state.counters["items_per_row"] = pelvo::bench::count_items(first);
    // Rows made for the first frame: the shown ones only, none ahead.
    if (rows)
        if (auto* content = rows->property("contentItem").value<QQuickItem*>())
            state.counters["rows_made"] = static_cast<double>(content->childItems().size());
}
BENCHMARK(BM_ServerTableFirstFrame)->Arg(50)->Arg(5000)->Unit(benchmark::kMillisecond);

// Scrolling, a frame per step: a wheel step (120 px, a few new rows) and a
// whole page (every row shown anew, the most one frame can ask), as median,
// 90th percentile and maximum per frame (aim: every frame within 16 ms).
void BM_ServerTableScroll(benchmark::State& state)
{
    auto app = listed(static_cast<int>(state.range(0)));
    auto page = page_for(app.get());
    page->render();
    auto* view = page->page->findChild<QQuickItem*>(QStringLiteral("rows"));
    pelvo::bench::scroll_frames(state, *page, *view, static_cast<double>(state.range(1)));
}
BENCHMARK(BM_ServerTableScroll)
    ->ArgsProduct({{50, 5000}, {120, 0}})
    ->ArgNames({"servers", "step"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(120);

}  // namespace
