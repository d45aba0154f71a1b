// The asset directory over 5000 servers, 5000 services and domains and 5000
// web bookmarks (present in the file, not part of the directory): a rebuild
// after a data change (load once, rank, gaps, lists, reminders) against the
// bare summary read it starts from (aim: within 2x of it), and the rebuild
// from cached summaries that a search keystroke costs.

#include <benchmark/benchmark.h>

#include "reminders/reminders.h"
#include "seeded_servers.h"
#include "workspace/asset_directory.h"
#include "workspace/change_polling.h"

namespace {

constexpr int kServers = 5000;
constexpr const char* kNow = "2025-06-15 12:00:00";

const char* const kSeedAssets = R"SQL(
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000)
INSERT INTO operational_inventory(kind, data)
SELECT i % 2, json_object('name', CASE i % 2 WHEN 0 THEN 'service-' || i ELSE 'domain-' || i || '.example' END,
    'address', '', 'version', '', 'ports', '443', 'parent', '', 'registrar', '', 'registered', '',
    'expires', CASE i % 2 WHEN 1 THEN date('2025-06-01', '+' || (i % 90) || ' days') ELSE '' END,
    'cdn', '', 'business', '', 'tags', 'prod, team-' || (i % 7), 'notes', 'notes of asset ' || i,
    'protocol', 'HTTPS', 'transport', 'TCP', 'pending_confirmation', json('false'))
FROM n;
INSERT INTO operational_hosts(inventory_id, server_id)
SELECT id, id FROM operational_inventory WHERE kind = 0;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000)
INSERT INTO sites(name, url, purpose, tags, position)
SELECT 'site ' || i, 'https://site-' || i || '.example/', 'bookmark ' || i, 'web', i FROM n;
INSERT INTO asset_context(resource_type, resource_id, data, verified_at)
SELECT 'server', id, json_object('owner', 'team ' || (id % 11), 'environment', 'production'),
       CASE id % 3 WHEN 0 THEN NULL ELSE datetime('2025-06-01', '-' || (id % 200) || ' days') END
FROM server_records;
)SQL";

pelvo::bench::SeededServers& seeded()
{
    static pelvo::bench::SeededServers w(kServers, 2, kSeedAssets);
    return w;
}

pelvo::DirectoryQuery typical_query()
{
    pelvo::DirectoryQuery q;
    q.search_text = "prod";
    q.sort = 0;
    q.workspace_search_text = "team-3";
    return q;
}

// The floor: the summaries as the directory would first read them.
void BM_AssetSummaryRead(benchmark::State& state)
{
    sqlite3* db = seeded().ws.db();
    for (auto _ : state) {
        auto summaries = pelvo::list_asset_summaries(db, kNow);
        if (!summaries || summaries->size() != 10000)
            state.SkipWithError("summaries failed");
        benchmark::DoNotOptimize(summaries);
    }
}
BENCHMARK(BM_AssetSummaryRead)->Unit(benchmark::kMillisecond);

// What a poll that saw a change costs: reload, then every published value.
void BM_DirectoryRebuildAfterChange(benchmark::State& state)
{
    sqlite3* db = seeded().ws.db();
    pelvo::FixedCalendarClock clock("2025-06-15", kNow);
    pelvo::DirectoryCache cache(pelvo::directory_source_loader([] { return std::string(kNow); }));
    for (auto _ : state) {
        auto source = cache.reload(db, false);
        if (!source)
            state.SkipWithError("load failed");
        auto view = pelvo::build_asset_directory((*source)->summaries, (*source)->contexts, typical_query());
        auto reminders = pelvo::list_reminders(db, (*source)->summaries, clock);
        if (!reminders)
            state.SkipWithError("reminders failed");
        auto rows = pelvo::reminder_rows(*reminders, 0, 9);
        benchmark::DoNotOptimize(view);
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_DirectoryRebuildAfterChange)->Unit(benchmark::kMillisecond);

// A search keystroke: the same published values from the cache.
void BM_DirectoryRebuildFromCache(benchmark::State& state)
{
    sqlite3* db = seeded().ws.db();
    pelvo::DirectoryCache cache(pelvo::directory_source_loader([] { return std::string(kNow); }));
    auto source = cache.refresh(db, false);
    if (!source) {
        state.SkipWithError("load failed");
        return;
    }
    for (auto _ : state) {
        auto view = pelvo::build_asset_directory((*source)->summaries, (*source)->contexts, typical_query());
        benchmark::DoNotOptimize(view);
    }
}
BENCHMARK(BM_DirectoryRebuildFromCache)->Unit(benchmark::kMillisecond);

}  // namespace
