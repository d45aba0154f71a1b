// The relationship map at its limits: 5000 servers, the inventory's 5000
// records (2500 services, 2500 domains) and 20,000 links. The baseline is reading the topology snapshot; a view
// action (focus, reveal, page change) builds the model and the diagram from
// the cached snapshot and should cost at most twice that read. Compare the
// lines side by side; nothing here is a pass or fail.

#include <benchmark/benchmark.h>

#include <string>

#include "map/map_model.h"
#include "storage/inventory_details.h"
#include "storage/sqlite.h"
#include "storage/workspace.h"
#include "topology/topology_snapshot.h"

namespace {

constexpr int kServers = 5000;
constexpr int kEach = 2500;  // services, and domains

struct MapWorkspace {
    pelvo::Workspace ws;
    bool ok = false;

    MapWorkspace()
    {
        auto opened = pelvo::open_demo_database();
        if (!opened)
            return;
        ws = std::move(*opened);
        pelvo::Details d;
        d.protocol = "tcp";
        d.ports = "443";
        auto json = pelvo::serialize_details(d);
        if (!json)
            return;
        const std::string n = std::to_string(kEach);
        const std::string servers = std::to_string(kServers);
        auto r = pelvo::db::execute(
            ws.db(),
            "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < " + servers +
                ") INSERT INTO server_records(id, name, purpose, ip_address, ports, position) "
                "SELECT i, 'srv-' || i, 'bench', '10.0.' || (i / 250) || '.' || (i % 250 + 1), '22', i FROM c");
        r = r ? pelvo::db::execute(ws.db(),
                                   "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < " + n +
                                       ") INSERT INTO operational_inventory(id, kind, data) "
                                       "SELECT i, 0, json_set(?1, '$.name', 'svc-' || i) FROM c UNION ALL "
                                       "SELECT " + n + " + i, 1, json_set(?1, '$.name', 'd' || i || '.test') FROM c",
                                   *json)
              : r;
        // Per index i: hosted on, origin on, resolves to, depends on, and
        // four related links (servers with each other twice).
        r = r ? pelvo::db::exec(ws.db(),
                                "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < " + n +
                                    ") INSERT INTO resource_links(source_type, source_id, target_type, target_id, "
                                    "relation_type) "
                                    "SELECT 'service', i, 'server', i, 'hosted_on' FROM c UNION ALL "
                                    "SELECT 'domain', " + n + " + i, 'server', i, 'origin_on' FROM c UNION ALL "
                                    "SELECT 'domain', " + n + " + i, 'service', i, 'resolves_to' FROM c UNION ALL "
                                    "SELECT 'service', i, 'service', i % " + n + " + 1, 'depends_on' FROM c UNION ALL "
                                    "SELECT 'domain', " + n + " + i, 'service', i % " + n + " + 1, 'related_to' FROM c "
                                    "UNION ALL SELECT 'service', i, 'server', " + n + " + i, 'related_to' FROM c "
                                    "UNION ALL SELECT 'server', i, 'server', " + n + " + i, 'related_to' FROM c "
                                    "UNION ALL SELECT 'server', " + n + " + i, 'server', i % " + n + " + 1, "
                                    "'related_to' FROM c")
              : r;
        ok = r.has_value();
    }
};

MapWorkspace& workspace()
{
    static MapWorkspace w;
    return w;
}

// The baseline: a first build of the snapshot, as after any change.
void BM_MapSnapshotRead(benchmark::State& state)
{
    auto& w = workspace();
    if (!w.ok) {
        state.SkipWithError("seeding failed");
        return;
    }
    for (auto _ : state) {
        pelvo::TopologySnapshotCache cache;
        auto s = pelvo::load_topology_snapshot(w.ws.db(), false, cache);
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_MapSnapshotRead)->Unit(benchmark::kMillisecond);

// One view action from the cached snapshot: the cache check, the model and
// the diagram of the page.
void view_action(benchmark::State& state, const pelvo::MapViewState& view)
{
    auto& w = workspace();
    if (!w.ok) {
        state.SkipWithError("seeding failed");
        return;
    }
    pelvo::TopologySnapshotCache cache;
    if (auto first = pelvo::load_topology_snapshot(w.ws.db(), false, cache); !first) {
        state.SkipWithError(first.error().debug().c_str());
        return;
    }
    for (auto _ : state) {
        auto s = pelvo::load_topology_snapshot(w.ws.db(), false, cache);
        auto m = pelvo::build_topology_model(w.ws.db(), **s, view);
        benchmark::DoNotOptimize(m);
    }
}

void BM_MapFocusAction(benchmark::State& state) { view_action(state, {.focus_key = "server:2500", .kind_filter = "all"}); }
BENCHMARK(BM_MapFocusAction)->Unit(benchmark::kMillisecond);

void BM_MapRevealAction(benchmark::State& state)
{
    view_action(state, {.focus_key = "server:2500", .revealed_keys = "domain:3000\nservice:10", .kind_filter = "all"});
}
BENCHMARK(BM_MapRevealAction)->Unit(benchmark::kMillisecond);

void BM_MapPageChange(benchmark::State& state) { view_action(state, {.kind_filter = "all", .page_index = 90}); }
BENCHMARK(BM_MapPageChange)->Unit(benchmark::kMillisecond);

// A rebuild after a change: a fresh snapshot, then the model.
void BM_MapRebuildAfterChange(benchmark::State& state)
{
    auto& w = workspace();
    if (!w.ok) {
        state.SkipWithError("seeding failed");
        return;
    }
    for (auto _ : state) {
        pelvo::TopologySnapshotCache cache;
        auto s = pelvo::load_topology_snapshot(w.ws.db(), false, cache);
        auto m = pelvo::build_topology_model(w.ws.db(), **s, {.kind_filter = "all"});
        benchmark::DoNotOptimize(m);
    }
}
BENCHMARK(BM_MapRebuildAfterChange)->Unit(benchmark::kMillisecond);

}  // namespace
