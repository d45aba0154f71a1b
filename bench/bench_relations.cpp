// Service relations written in bulk: every row passes through the link and
// history triggers, whose CHECK lists build a small index per row.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "storage/sqlite.h"
#include "storage/workspace.h"

namespace {

void BM_RelationsThroughTriggers(benchmark::State& state)
{
    auto ws = pelvo::open_demo_database();
    if (!ws) {
        state.SkipWithError("no workspace");
        return;
    }
    sqlite3* db = ws->db();
    const auto rows = state.range(0);
    // 150 services give 22,350 ordered pairs, enough for any size here.
    if (!pelvo::db::exec(db, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 150) "
                             "INSERT INTO operational_inventory(kind, data) SELECT 0, json_object('name', 's' || i) "
                             "FROM n")) {
        state.SkipWithError("seeding failed");
        return;
    }
    for (auto _ : state) {
        auto tx = pelvo::db::Transaction::begin(db);
        auto r = pelvo::db::execute(db,
                                    "INSERT INTO operational_relations(source_id, target_id, kind) "
                                    "SELECT x.id, y.id, 2 FROM operational_inventory x, operational_inventory y "
                                    "WHERE x.kind = 0 AND y.kind = 0 AND x.id <> y.id LIMIT ?1",
                                    rows);
        if (!tx || !r)
            state.SkipWithError("insert failed");
        // The transaction rolls back when it goes out of scope.
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_RelationsThroughTriggers)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
