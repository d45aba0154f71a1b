// The discovery inbox page with 5000 observations and 5000 bookmarks, every
// observation a page endpoint (the costliest matching), against reading the
// same page rows and bookmarks bare. The goal is at most 3x the bare read.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "discovery/discovery_store.h"
#include "storage/sqlite.h"
#include "storage/workspace.h"

namespace {

// Builds the workspace on the first call and hands the same one to both benchmarks, so they read
// identical rows. Each benchmark calls it before its timed loop, which keeps the seeding out of
// the measurement.
pelvo::Workspace& seeded()
{
    static pelvo::Workspace ws = [] {
        auto opened = pelvo::open_demo_database();
        if (!opened)
            std::abort();
        // One transaction spans all 10001 inserts, so they commit once. The observations name run
        // 1, so the run inserted just before them must get id 1. Observation and bookmark i share
        // the host h<i>.example.com, but only the observed value ends in a slash, so the two texts
        // are never equal as they stand.
        const char* sql =
            "BEGIN;"
            "INSERT INTO discovery_runs(input_url,host) VALUES('https://shop.example.com/','shop.example.com');"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<5000) "
            "INSERT INTO discovery_observations(run_id,kind,value,source,evidence,confidence) "
            "SELECT 1,'public-endpoint','https://h'||i||'.example.com/','page','HTTP endpoint responded',80 FROM n;"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<5000) "
            "INSERT INTO sites(name,url,purpose,position) SELECT 'site '||i,'https://h'||i||'.example.com','',i FROM n;"
            "COMMIT;";
        if (auto r = pelvo::db::exec(opened->db(), sql); !r) {
            std::fprintf(stderr, "seeding failed: %s\n", r.error().debug().c_str());
            std::abort();
        }
        return std::move(*opened);
    }();
    return ws;
}

void BM_DiscoveryInboxPage(benchmark::State& state)
{
    sqlite3* db = seeded().db();
    for (auto _ : state) {
        // Every seeded value contains "example", so the search narrows nothing and page 3 is a
        // full one.
        auto page = pelvo::load_discovery_page(db, {.search = "example", .page = 3});
        if (!page || page->observations.size() != 20)
            state.SkipWithError("page not read");
        benchmark::DoNotOptimize(page);
    }
}
BENCHMARK(BM_DiscoveryInboxPage);

// Baseline: the same count, page rows and bookmarks read without matching.
void BM_DiscoveryInboxBareRows(benchmark::State& state)
{
    sqlite3* db = seeded().db();
    for (auto _ : state) {
        std::size_t bytes = 0;
        // The filter works on a lowercased concatenation, so counting has to test the text of
        // every observation.
        auto count = pelvo::db::query_int64(
            db, "SELECT COUNT(*) FROM discovery_observations o WHERE instr(lower(o.value||' '||o.evidence||' '||o.source),'example')>0");
        benchmark::DoNotOptimize(count);
        // OFFSET 60 is page 3 at 20 rows a page, counted from zero (3 * 20). The bookmarks have no
        // LIMIT: all 5000 are read for those 20 rows.
        for (const char* sql : {"SELECT o.id,o.kind,o.value,o.source,o.evidence FROM discovery_observations o WHERE "
                                "instr(lower(o.value||' '||o.evidence||' '||o.source),'example')>0 ORDER BY o.id DESC "
                                "LIMIT 20 OFFSET 60",
                                "SELECT id,name,url,purpose,archived_at IS NOT NULL FROM sites ORDER BY id"}) {
            auto st = pelvo::db::Statement::prepare(db, sql);
            while (st && st->step().value_or(false))
                bytes += st->text(2).size();
        }
        // Using the sum keeps the compiler from dropping the text reads.
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_DiscoveryInboxBareRows);

}  // namespace
