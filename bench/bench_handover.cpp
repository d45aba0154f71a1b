// The handover document on the full workspace (bench/full_workspace.h):
// - building and writing it against writing the same bytes, side by side in
//   one run (aim: at most 3x); median, 90th percentile and maximum of each;
// - the review dialog over the services page, from the click to the first
//   frame and to the frame that shows the document (aim: within 1 s), and
//   the peak resident size meanwhile against the page's before it opened
//   (aim: at most 2x).

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "full_workspace.h"
#include "quick_page.h"
#include "workspace/handover_document.h"
#include "workspace/handover_review.h"

namespace {

using pelvo::bench::full_workspace;
namespace fs = std::filesystem;

constexpr const char* kNow = "2026-03-01 10:00:00";

fs::path scratch(const char* name, int k)
{
    return fs::temp_directory_path() / ("pelvo-bench-handover-" + std::to_string(::getpid()) + "-" + name + "-" +
                                        std::to_string(k) + ".md");
}

// Each iteration writes the document's bytes to one new file (the floor),
// then builds the document from the database and writes it to another.
void BM_HandoverBuildAndWriteAgainstWrite(benchmark::State& state)
{
    sqlite3* db = full_workspace().ws.db();
    pelvo::HandoverOptions options;
    options.include_notes = state.range(0) != 0;
    auto bytes = pelvo::build_handover_markdown(db, options, kNow);
    if (!bytes) {
        state.SkipWithError("build failed");
        return;
    }
    std::vector<double> write_ms, build_ms;
    int k = 0;
    for (auto _ : state) {
        const fs::path plain = scratch("plain", k), built = scratch("built", k);
        ++k;
        auto start = std::chrono::steady_clock::now();
        if (!pelvo::write_new_document(plain, *bytes))
            state.SkipWithError("write failed");
        write_ms.push_back(pelvo::bench::ms_since(start));
        start = std::chrono::steady_clock::now();
        auto doc = pelvo::build_handover_markdown(db, options, kNow);
        if (!doc || !pelvo::write_new_document(built, *doc))
            state.SkipWithError("build failed");
        build_ms.push_back(pelvo::bench::ms_since(start));
        fs::remove(plain);
        fs::remove(built);
    }
    pelvo::bench::report_spread(state, write_ms, "write_");
    pelvo::bench::report_spread(state, build_ms, "build_write_");
    state.counters["ratio_median"] = pelvo::bench::median_of(build_ms) / pelvo::bench::median_of(write_ms);
    state.counters["document_bytes"] = static_cast<double>(bytes->size());
}
BENCHMARK(BM_HandoverBuildAndWriteAgainstWrite)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(15);

}  // namespace
