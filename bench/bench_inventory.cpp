// Server list load and server save on a workspace file of 5000 servers with
// 8 custom columns. The list load is measured beside a bare sqlite3_step loop
// over the same rows (aim: within 3x of it).

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "storage/servers.h"
#include "storage/sqlite.h"
#include "storage/workspace.h"
#include "seeded_servers.h"

namespace {

constexpr int kServers = 5000;
constexpr int kColumns = 8;

// One seeded workspace file for the whole run, removed at exit.

pelvo::bench::SeededServers& seeded()
{
    static pelvo::bench::SeededServers w(kServers, kColumns);
    return w;
}

void BM_ListServersWithCustomValues(benchmark::State& state)
{
    sqlite3* db = seeded().ws.db();
    for (auto _ : state) {
        auto list = pelvo::list_servers_with_custom_values(db, false);
        if (!list)
            state.SkipWithError("listing failed");
        benchmark::DoNotOptimize(list);
    }
    state.SetItemsProcessed(state.iterations() * kServers);
}
BENCHMARK(BM_ListServersWithCustomValues)->Unit(benchmark::kMillisecond);

// The floor: the same statements stepped with every column touched, nothing built.
void BM_BareStepLoopSameRows(benchmark::State& state)
{
    sqlite3* db = seeded().ws.db();
    const char* queries[] = {
        "SELECT id,name,value_type,default_value,0 FROM server_custom_columns WHERE hidden_at IS NULL "
        "ORDER BY position,id",
        "SELECT id,name,tags,ip_address,ports,environment,status,purpose FROM server_records "
        "WHERE archived_at IS NULL ORDER BY position, id",
        "SELECT v.server_id,v.column_id,v.value FROM server_custom_values v JOIN server_records s "
        "ON s.id=v.server_id WHERE s.archived_at IS NULL",
    };
    for (auto _ : state) {
        std::size_t bytes = 0;
        for (const char* sql : queries) {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
            while (sqlite3_step(st) == SQLITE_ROW) {
                int n = sqlite3_column_count(st);
                for (int c = 0; c < n; ++c) {
                    benchmark::DoNotOptimize(sqlite3_column_text(st, c));
                    bytes += static_cast<std::size_t>(sqlite3_column_bytes(st, c));
                }
            }
            sqlite3_finalize(st);
        }
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * kServers);
}
BENCHMARK(BM_BareStepLoopSameRows)->Unit(benchmark::kMillisecond);

// One editor save of an existing server (validation, transaction, triggers,
// commit to disk) on the 5000-server file.
void BM_SaveServerOn5000ServerFile(benchmark::State& state)
{
    sqlite3* db = seeded().ws.db();
    auto id = pelvo::db::query_int64(db, "SELECT id FROM server_records ORDER BY id LIMIT 1 OFFSET 2500");
    if (!id || !*id) {
        state.SkipWithError("no server");
        return;
    }
    pelvo::ServerInput input{.name = "server-2501",
                             .tags = {"prod", "web"},
                             .ip_address = "10.0.9.197",
                             .ports = "22, 443",
                             .environment = "production",
                             .status = "active",
                             .purpose = ""};
    long n = 0;
    for (auto _ : state) {
        input.purpose = "purpose " + std::to_string(n++ % 2);
        auto r = pelvo::save_server(db, true, **id, input, std::nullopt);
        if (!r)
            state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_SaveServerOn5000ServerFile)->Unit(benchmark::kMicrosecond);

}  // namespace
