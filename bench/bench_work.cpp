/*
 * Times four read queries about one work item on a generated graph of resources and relationships.
 * The graph is built once, on first use, and shared by the benchmarks, each of which fetches it
 * before its timed loop. Database results pass through must, which unwraps the value or ends the
 * process, so no figure comes from a failed query.
 */
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cstdio>
#include <cstdlib>
#include <random>

#include "storage/sqlite.h"
#include "storage/work_impact.h"
#include "storage/work_readiness.h"
#include "storage/workspace.h"

namespace {

using namespace pelvo;

[[noreturn]] void die(const AppError& e)
{
    std::fprintf(stderr, "bench setup failed: %s\n", e.debug().c_str());
    std::exit(1);
}

// Takes the result by value and moves the content out, so move-only values such as a prepared
// statement or a transaction can pass through. The overload below serves calls that return only
// success or an error.
template <class T>
T must(Result<T> r)
{
    if (!r)
        die(r.error());
    return std::move(*r);
}

void must(Status r)
{
    if (!r)
        die(r.error());
}

// 5000 resources in 20 projects, 20,000 relationships, one work item with
// three resources in scope.
struct ImpactWorkspace {
    Workspace ws;
    std::int64_t work_id = 0;

    ImpactWorkspace() : ws(must(open_demo_database()))
    {
        sqlite3* db = ws.db();
        // One transaction for the whole build, so that the many inserts do not each pay for a
        // commit of their own.
        auto tx = must(db::Transaction::begin(db));
        // Clears these tables so that the graph holds just the rows made below. Projects are not
        // cleared, which is why their new ids are collected instead of being counted from 1.
        must(db::exec(db, "DELETE FROM work_items; DELETE FROM relationships; DELETE FROM assets;"));
        constexpr int kProjects = 20;
        constexpr int kAssets = 5000;
        constexpr int kRelations = 20000;
        const char* kinds[] = {"website", "domain", "certificate", "server", "service"};
        const char* relation_kinds[] = {"deploys_to", "uses_domain", "protected_by", "depends_on", "serves"};

        std::vector<std::int64_t> projects;
        for (int i = 0; i < kProjects; ++i) {
            must(db::execute(db, "INSERT INTO projects(name,position) VALUES(?1,?2)", fmt::format("Bench {}", i), i));
            projects.push_back(sqlite3_last_insert_rowid(db));
        }
        std::vector<std::int64_t> assets;
        auto add_asset = must(db::Statement::prepare(db, "INSERT INTO assets(project_id,kind,name,position) VALUES(?1,?2,?3,?4)"));
        for (int i = 0; i < kAssets; ++i) {
            add_asset.reset();
            // Each project gets 250 resources of a single kind, because 5 divides 20: resources 7,
            // 27 and 47 all land in project 7 as certificates.
            add_asset.bind_all(projects[i % kProjects], kinds[i % 5], fmt::format("resource-{}", i), i);
            must(add_asset.run());
            assets.push_back(sqlite3_last_insert_rowid(db));
        }
        // The fixed seed makes the graph the same on every run with the same standard library, so
        // figures stay comparable.
        std::mt19937 rng(42);
        std::uniform_int_distribution<std::size_t> pick(0, assets.size() - 1);
        auto add_rel = must(db::Statement::prepare(
            db, "INSERT OR IGNORE INTO relationships(source_asset_id,target_asset_id,kind) VALUES(?1,?2,?3)"));
        int made = 0;
        // Counts stored rows, not attempts: an ignored duplicate reports 0 changes and another
        // pair is drawn. The result is 20,000 links, on average 4 leaving and 4 entering each
        // resource.
        while (made < kRelations) {
            auto s = assets[pick(rng)];
            auto t = assets[pick(rng)];
            if (s == t)
                continue;
            add_rel.reset();
            add_rel.bind_all(s, t, relation_kinds[made % 5]);
            must(add_rel.run());
            made += static_cast<int>(sqlite3_changes(db));
        }
        must(db::execute(db, "INSERT INTO work_items(title,kind) VALUES('bench','change')"));
        work_id = sqlite3_last_insert_rowid(db);
        // These are places in the assets vector, not row ids. The work item's id was saved above
        // because these inserts change the last row id.
        for (int i : {10, 2000, 4321})
            must(db::execute(db, "INSERT INTO work_item_assets(work_item_id,asset_id) VALUES(?1,?2)", work_id, assets[i]));
        must(tx.commit());
    }
};

// Later benchmarks see whatever earlier ones leave here, so one that writes would change what the
// others measure.
ImpactWorkspace& workspace()
{
    static ImpactWorkspace w;
    return w;
}

void BM_ImpactCandidatesDepth2(benchmark::State& state)
{
    auto& w = workspace();
    for (auto _ : state)
        benchmark::DoNotOptimize(must(list_work_impact_candidates(w.ws.db(), w.work_id, 2)));
}
BENCHMARK(BM_ImpactCandidatesDepth2)->Unit(benchmark::kMillisecond);

// Same work item and depth as the candidates benchmark, so the two times can be compared directly.
void BM_UnreviewedCountDepth2(benchmark::State& state)
{
    auto& w = workspace();
    for (auto _ : state)
        benchmark::DoNotOptimize(must(count_unreviewed_impact(w.ws.db(), w.work_id, 2)));
}
BENCHMARK(BM_UnreviewedCountDepth2)->Unit(benchmark::kMillisecond);

void BM_DirectSuggestions(benchmark::State& state)
{
    auto& w = workspace();
    for (auto _ : state)
        benchmark::DoNotOptimize(must(list_work_relationships(w.ws.db(), w.work_id)));
}
BENCHMARK(BM_DirectSuggestions)->Unit(benchmark::kMillisecond);

void BM_Readiness(benchmark::State& state)
{
    auto& w = workspace();
    for (auto _ : state)
        benchmark::DoNotOptimize(must(assess_work_readiness(w.ws.db(), w.work_id)));
}
BENCHMARK(BM_Readiness)->Unit(benchmark::kMillisecond);

}  // namespace
