// One asset's details and one record's hosting popup on the full workspace
// (bench/full_workspace.h), as the window's handlers open them (aim: at most
// 50 ms each), median, 90th percentile and maximum:
// - the details panel of a server, a service, a domain and a business with
//   the assets page shown (its share of the inventory read), two assets of
//   the kind in turn;
// - the same with nothing read yet (the window on a page that lists none)
//   or the services page's lesser share;
// - the same after a one-row write to another asset, the panel open;
// - a record's hosting popup;
// - the details panel of a business owning 125 domains, opened until its
//   first frame, then the longest turn of the window until all its rows
//   are made (aim: each at most 50 ms);
// - beside them, the details built the plain way, everything read anew.

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "full_workspace.h"
#include "main/ports/hosting_details.h"
#include "main/records/records_controller.h"
#include "main/shell/window_shell.h"
#include "main/window/app_window.h"
#include "quick_page.h"
#include "support/plain_asset_details.h"
#include "workspace/asset_details.h"
#include "workspace/calendar_clock.h"

namespace {

using pelvo::bench::full_workspace;

constexpr const char* kToday = "2026-01-15";
constexpr const char* kNow = "2026-01-15 12:00:00";

// Two assets of each kind: a server, a service, a domain, a business.
const char* const kKeys[4][2] = {{"server:1234", "server:2345"},
                                 {"service:17", "service:1800"},
                                 {"domain:3000", "domain:4500"},
                                 {"business:5", "business:600"}};

std::shared_ptr<pelvo::Workspace> borrowed()
{
    return {&full_workspace().ws, [](pelvo::Workspace*) {}};
}

// The window's interface attached to the full workspace on `page`; the
// directory's page reads its share of the inventory.
struct Window {
    std::unique_ptr<pelvo::AppWindowInterface> app = pelvo::new_app_window();

    explicit Window(int page)
    {
        pelvo::bench::ensure_gui();
        app->navigation()->setCurrentPage(page);
        app->directory()->attach(borrowed(), {}, std::make_shared<pelvo::FixedCalendarClock>(kToday, kNow));
        app->records()->attach(borrowed(), {});
        if (page == 9)
            app->directory()->refreshAssetDirectory();
    }
    pelvo::DirectoryController* dir() { return app->directory(); }
};

void open_details(benchmark::State& state, pelvo::DirectoryController* dir, const QString& key)
{
    dir->selectAsset(key);
    if (!dir->assetDetailsOpen() || dir->selectedAssetKey() != key)
        state.SkipWithError("the details did not open");
}

void BM_AssetDetailsShown(benchmark::State& state)
{
    Window w(9);
    const auto& keys = kKeys[state.range(0)];
    std::vector<double> ms;
    std::size_t k = 0;
    for (auto _ : state) {
        const QString key = QString::fromLatin1(keys[k++ % 2]);
        const auto start = std::chrono::steady_clock::now();
        open_details(state, w.dir(), key);
        ms.push_back(pelvo::bench::ms_since(start));
    }
    pelvo::bench::report_spread(state, ms);
}
BENCHMARK(BM_AssetDetailsShown)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(20);

// From the map's page, no share of the inventory read before (0), or from
// the services page, which read its lesser share (1).
void BM_AssetDetailsNotHeld(benchmark::State& state)
{
    const auto& keys = kKeys[state.range(0)];
    const bool servicesPage = state.range(1) == 1;
    std::vector<double> ms;
    std::size_t k = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<Window>(servicesPage ? 4 : 7);
        if (servicesPage && !w->app->inventoryCache().refresh(full_workspace().ws.db(),
                                                              pelvo::RecordsController::inventoryNeeds(0)))
            state.SkipWithError("read failed");
        const QString key = QString::fromLatin1(keys[k++ % 2]);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        open_details(state, w->dir(), key);
        ms.push_back(pelvo::bench::ms_since(start));
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
    pelvo::bench::report_spread(state, ms);
}
BENCHMARK(BM_AssetDetailsNotHeld)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// Another service's notes written, then the change check with the panel
// open on a service: the directory's rebuild and the panel's.
void BM_AssetDetailsChangeCheck(benchmark::State& state)
{
    Window w(9);
    sqlite3* db = full_workspace().ws.db();
    open_details(state, w.dir(), QString::fromLatin1(kKeys[1][0]));
    std::vector<double> ms;
    int k = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string sql = "UPDATE operational_inventory SET data = json_set(data, '$.notes', 'changed " +
                                std::to_string(k++) + "') WHERE id = 40";
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            std::abort();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        w.dir()->pollDataChanges();
        ms.push_back(pelvo::bench::ms_since(start));
        if (!w.dir()->assetDetailsOpen())
            state.SkipWithError("the panel closed");
    }
    pelvo::bench::report_spread(state, ms);
}
BENCHMARK(BM_AssetDetailsChangeCheck)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_HostingDetails(benchmark::State& state)
{
    Window w(4);
    std::vector<double> ms;
    std::int64_t k = 0;
    for (auto _ : state) {
        const std::int64_t id = (k++ % 2) ? 17 : 4500;
        const auto start = std::chrono::steady_clock::now();
        w.app->records()->viewRecord(id);
        ms.push_back(pelvo::bench::ms_since(start));
        if (!w.app->records()->hostingServerDialogOpen())
            state.SkipWithError("the popup did not open");
    }
    pelvo::bench::report_spread(state, ms);
}
BENCHMARK(BM_HostingDetails)->Unit(benchmark::kMillisecond)->Iterations(20);

int count_named(const QQuickItem* item, const QString& name)
{
    int n = item->objectName() == name ? 1 : 0;
    for (const QQuickItem* child : item->childItems())
        n += count_named(child, name);
    return n;
}

void BM_BusinessDetailsPanelToFrame(benchmark::State& state)
{
    Window w(9);
    pelvo::WindowShell shell;
    shell.setApp(w.app.get());
    const QString key = QStringLiteral("business:1");
    const QString row = QStringLiteral("connectionRow");
    std::vector<double> first, longest;
    for (auto _ : state) {
        state.PauseTiming();
        w.dir()->closeAssetDetails();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        open_details(state, w.dir(), key);
        pelvo::bench::PageWindow panel(
            "qrc:/qt/qml/Pelvo/workspace/AssetDetailsPanel.qml",
            QVariantMap{{"app", QVariant::fromValue(w.app.get())}, {"shell", QVariant::fromValue(&shell)}}, 530, 728);
        panel.render();
        first.push_back(pelvo::bench::ms_since(start));
        const int rows = w.dir()->assetDetailEntries().size();
        double worst = 0;
        const auto began = std::chrono::steady_clock::now();
        while (count_named(panel.page.get(), row) < rows && pelvo::bench::ms_since(began) < 10000) {
            const auto turn = std::chrono::steady_clock::now();
            QCoreApplication::processEvents();
            worst = std::max(worst, pelvo::bench::ms_since(turn));
        }
        if (count_named(panel.page.get(), row) != rows)
            state.SkipWithError("the rows were not all made");
        longest.push_back(worst);
        state.counters["rows"] = rows;
    }
    pelvo::bench::report_spread(state, first, "first_frame_");
    pelvo::bench::report_spread(state, longest, "longest_turn_after_");
}
BENCHMARK(BM_BusinessDetailsPanelToFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

// Everything read and built anew for one asset, as a comparison.
void BM_AssetDetailsPlainRead(benchmark::State& state)
{
    sqlite3* db = full_workspace().ws.db();
    const auto& keys = kKeys[state.range(0)];
    std::vector<double> ms;
    std::size_t k = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto d = pelvo::test::plain_asset_details(db, keys[k++ % 2], kNow);
        ms.push_back(pelvo::bench::ms_since(start));
        if (!d)
            state.SkipWithError("build failed");
    }
    pelvo::bench::report_spread(state, ms);
}
BENCHMARK(BM_AssetDetailsPlainRead)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
