// The server list rebuild (read, sort, search, rows into the window) over
// 5000 servers with 8 custom columns, beside the bare storage reads of the
// same rows. Aim: the rebuild within 2x of the reads, so the model build
// does not dominate.

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "main/controller/server_contact_texts.h"
#include "main/window/app_window.h"
#include "storage/custom_columns.h"
#include "storage/servers.h"
#include "storage/sqlite.h"
#include "storage/workspace.h"
#include "seeded_servers.h"

namespace {

constexpr int kServers = 5000;
constexpr int kColumns = 8;


pelvo::bench::SeededServers& seeded()
{
    static pelvo::bench::SeededServers w(kServers, kColumns,
                                           "INSERT INTO asset_context(resource_type, resource_id, data) "
            "SELECT 'server', id, json_object('owner', 'owner ' || id) FROM server_records WHERE id % 10 = 0;"
            "UPDATE server_records SET archived_at = CURRENT_TIMESTAMP WHERE id % 50 = 0;");
    return w;
}

void run_refresh(benchmark::State& state, pelvo::ServerListState list_state,
                 pelvo::ServersController::ListChange change = pelvo::ServersController::ListChange::NewView)
{
    // The workspace stays the fixture's: the window only borrows it.
    auto window = pelvo::new_app_window();
    window->servers()->attach(std::shared_ptr<pelvo::Workspace>(&seeded().ws, [](pelvo::Workspace*) {}),
                              std::make_shared<pelvo::ServerListState>(list_state));
    for (auto _ : state) {
        if (!window->servers()->refresh(change))
            state.SkipWithError("refresh failed");
    }
    state.SetItemsProcessed(state.iterations() * kServers);
}

void BM_RefreshServerList(benchmark::State& state) { run_refresh(state, {}); }
BENCHMARK(BM_RefreshServerList)->Unit(benchmark::kMillisecond);

// Sorted by address and searched: every searched text is lower-cased.
void BM_RefreshServerListSortedAndSearched(benchmark::State& state)
{
    pelvo::ServerListState s;
    s.query = "owner 4";
    s.sort = 3;
    run_refresh(state, s);
}
BENCHMARK(BM_RefreshServerListSortedAndSearched)->Unit(benchmark::kMillisecond);

// The refresh after a save: the rows are matched by id and only changes are
// announced (here none), instead of a reset.
void BM_RefreshServerListKeepingRows(benchmark::State& state)
{
    run_refresh(state, {}, pelvo::ServersController::ListChange::SameView);
}
BENCHMARK(BM_RefreshServerListKeepingRows)->Unit(benchmark::kMillisecond);

// What the rebuild reads: custom columns, both server lists, the contexts.
void BM_ServerListStorageReads(benchmark::State& state)
{
    sqlite3* db = seeded().ws.db();
    for (auto _ : state) {
        auto columns = pelvo::list_custom_columns(db);
        auto hidden = pelvo::list_servers_with_custom_values(db, true);
        auto active = pelvo::list_servers_with_custom_values(db, false);
        auto contexts = pelvo::load_server_contact_texts(db);
        if (!columns || !hidden || !active || !contexts)
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(active);
    }
    state.SetItemsProcessed(state.iterations() * kServers);
}
BENCHMARK(BM_ServerListStorageReads)->Unit(benchmark::kMillisecond);

}  // namespace
