// The global search popup over the full workspace (bench/full_workspace.h).
// Goal: a keystroke to the next frame within 33 ms at the 90th percentile, both for the keystroke itself
// (the query changes, the highlight goes to the first row) and for the
// refresh that follows it (rank, 50 rows, count line). Each step is timed
// beside a bare frame of the same popup, so the ratio to it is the figure
// to read on a machine whose speed drifts.

#include <benchmark/benchmark.h>

#include <QString>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "full_workspace.h"
#include "main/window/app_window.h"
#include "quick_page.h"

namespace {

// The window's interface on the seeded workspace with the popup shown.
struct ShownSearch {
    std::unique_ptr<pelvo::AppWindowInterface> app = pelvo::new_app_window();
    std::unique_ptr<pelvo::bench::PageWindow> popup;

    ShownSearch()
    {
        pelvo::bench::ensure_gui();
        auto* dir = app->directory();
        dir->attach(std::shared_ptr<pelvo::Workspace>(&pelvo::bench::full_workspace().ws, [](pelvo::Workspace*) {}), {},
                    std::make_shared<pelvo::FixedCalendarClock>("2025-06-15", "2025-06-15 12:00:00"));
        app->search()->setSearchOpen(true);
        dir->refreshAssetDirectory();
        popup = std::make_unique<pelvo::bench::PageWindow>("qrc:/qt/qml/Pelvo/dialogs/SearchPopup.qml",
                                                           QVariantMap{{"app", QVariant::fromValue(app.get())}},
                                                           1240, 800);
        popup->render();
    }
    pelvo::DirectoryController* dir() { return app->directory(); }
    pelvo::SearchController* search() { return app->search(); }
};

double p90_of(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(0.9 * static_cast<double>(v.size() - 1))];
}

// Queries typed one character after another, as a user would: every step
// changes the results ("s", "se", "ser", ...), then starts over.
const std::vector<QString>& typed()
{
    static const std::vector<QString> q = [] {
        std::vector<QString> out;
        for (const QString& word : {QStringLiteral("server-42"), QStringLiteral("owner 3"),
                                    QStringLiteral("domain-77"), QStringLiteral("business 1")})
            for (qsizetype n = 1; n <= word.size(); ++n)
                out.push_back(word.left(n));
        return out;
    }();
    return q;
}

void BM_SearchKeystrokeToFrame(benchmark::State& state)
{
    ShownSearch shown;
    std::vector<double> bare, keystroke, refreshed;
    std::size_t k = 0;
    for (auto _ : state) {
        const QString& text = typed()[k++ % typed().size()];
        auto start = std::chrono::steady_clock::now();
        shown.popup->render();
        bare.push_back(pelvo::bench::ms_since(start));

        start = std::chrono::steady_clock::now();
        shown.search()->searchQueryEdited(text);
        shown.popup->render();
        keystroke.push_back(pelvo::bench::ms_since(start));

        // What the refresh timer does a moment later.
        start = std::chrono::steady_clock::now();
        shown.dir()->setDirectoryRefreshPending(false);
        shown.dir()->refreshAssetDirectory();
        shown.popup->render();
        refreshed.push_back(pelvo::bench::ms_since(start));
    }
    const double b = p90_of(bare);
    state.counters["bare_frame_p90_ms"] = b;
    state.counters["keystroke_p90_ms"] = p90_of(keystroke);
    state.counters["refresh_p90_ms"] = p90_of(refreshed);
    state.counters["keystroke_ratio"] = p90_of(keystroke) / b;
    state.counters["refresh_ratio"] = p90_of(refreshed) / b;
}
BENCHMARK(BM_SearchKeystrokeToFrame)->Unit(benchmark::kMillisecond)->Iterations(120);

// The first letter typed into the popup of a window that has just shown
// the overview (which reads only what it shows), through the refresh that
// follows it, until the next frame; a fresh window each time. Aim: at most
// 100 ms.
void BM_SearchFirstLetterToFrame(benchmark::State& state)
{
    std::vector<double> first;
    for (auto _ : state) {
        state.PauseTiming();
        auto shown = std::make_unique<ShownSearch>();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        shown->app->search()->searchQueryEdited(QStringLiteral("s"));
        shown->dir()->setDirectoryRefreshPending(false);
        shown->dir()->refreshAssetDirectory();
        shown->popup->render();
        first.push_back(pelvo::bench::ms_since(start));
        state.PauseTiming();
        shown.reset();
        state.ResumeTiming();
    }
    std::sort(first.begin(), first.end());
    state.counters["median_ms"] = first[first.size() / 2];
    state.counters["max_ms"] = first.back();
}
BENCHMARK(BM_SearchFirstLetterToFrame)->Unit(benchmark::kMillisecond)->Iterations(9);

}  // namespace
