#include <benchmark/benchmark.h>

#include "seeded_servers.h"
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

// The start-up check of stored values on its own read-only connection, over
// the start-up benchmark's workspace (5000 servers, 8 custom columns, their
// history): it runs beside the session's reading and must end before it.
static void BM_CheckStoredValues(benchmark::State& state)
{
    pelvo::bench::SeededServers seeded(5000, 8,
                                       "INSERT INTO asset_context(resource_type, resource_id, data) "
                                       "SELECT 'server', id, json_object('owner', 'owner ' || id) FROM server_records "
                                       "WHERE id % 10 = 0;");
    const auto file = seeded.ws.path.value();
    for (auto _ : state) {
        auto found = pelvo::check_stored_values(file);
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_CheckStoredValues)->Unit(benchmark::kMillisecond);
