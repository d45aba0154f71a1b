// "Fit columns" over the full workspace's servers (bench/full_workspace.h):
// the controller's fit, texts measured in the table's fonts; and the fit
// with every distinct text laid out against the fit that skips the ASCII
// texts too short to widen their column (bounded by their characters' advances) (the mechanism kept for speed; A/B in one
// run). Aim: the controller's fit within 50 ms.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "full_workspace.h"
#include "main/tables/column_widths.h"
#include "main/tables/drawn_width.h"
#include "main/window/app_window.h"
#include "quick_page.h"
#include "storage/tags.h"

namespace {

struct FitList {
    std::unique_ptr<pelvo::AppWindowInterface> app = pelvo::new_app_window();
    std::vector<pelvo::ServerWidthRow> rows;

    FitList()
    {
        pelvo::bench::ensure_gui();
        app->servers()->attach(std::shared_ptr<pelvo::Workspace>(&pelvo::bench::full_workspace().ws, [](pelvo::Workspace*) {}),
                               std::make_shared<pelvo::ServerListState>());
        if (!app->servers()->refresh(pelvo::ServersController::ListChange::NewView))
            std::abort();
        for (const auto& r : app->servers()->serverRows().rows()) {
            const pelvo::ServerRecord s = r.record();
            pelvo::ServerWidthRow w;
            w.fixed = {std::string(s.name()),        std::string(s.ip_address()), std::string(s.ports()),
                       std::string(s.environment()), std::string(s.status()),     std::string(s.purpose()),
                       pelvo::join_tags(s.tags())};
            w.custom = s.custom_values().strings();
            rows.push_back(std::move(w));
        }
    }
};

void BM_FitServerColumns(benchmark::State& state)
{
    FitList list;
    for (auto _ : state)
        benchmark::DoNotOptimize(list.app->servers()->fitWidths());
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(list.rows.size()));
}
BENCHMARK(BM_FitServerColumns)->Unit(benchmark::kMillisecond);

// Arg 0: every text laid out; 1: ASCII texts that cannot widen skipped.
void BM_FitSkippingShortTexts(benchmark::State& state)
{
    FitList list;
    pelvo::TextMeasure header = pelvo::drawn_width(13, QFont::Bold);
    pelvo::TextMeasure cell = pelvo::drawn_width(13, QFont::Normal);
    if (state.range(0) == 0)
        header.ascii_advances = cell.ascii_advances = {};
    std::int64_t measured = 0;
    const auto counted = [&measured](pelvo::TextMeasure m) {
        return pelvo::TextMeasure{[&measured, inner = m.width](std::string_view t) {
                                      ++measured;
                                      return inner(t);
                                  },
                                  m.ascii_advances};
    };
    header = counted(header);
    cell = counted(cell);
    for (auto _ : state)
        benchmark::DoNotOptimize(pelvo::compute_server_fit_widths({}, list.rows, header, cell));
    state.counters["measured"] = benchmark::Counter(static_cast<double>(measured), benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(list.rows.size()));
}
BENCHMARK(BM_FitSkippingShortTexts)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
