#include <benchmark/benchmark.h>

#include "storage/workspace.h"

// Opening the in-memory workspace: the floor under every demo switch.
static void BM_OpenDemoDatabase(benchmark::State& state)
{
    for (auto _ : state) {
        auto ws = pelvo::open_demo_database();
        benchmark::DoNotOptimize(ws);
    }
}
BENCHMARK(BM_OpenDemoDatabase);
