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
#include "main/controller/server_handlers.h"
#include "main/window/app_window.h"
#include "storage/custom_columns.h"
#include "storage/servers.h"
#include "storage/sqlite.h"
#include "storage/workspace.h"

namespace {

constexpr int kServers = 5000;
constexpr int kColumns = 8;

struct ServerListWorkspace {
    std::filesystem::path dir;
    pelvo::Workspace ws;

    ServerListWorkspace()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "pelvo-bench-list-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        dir = pattern;
        auto opened = pelvo::open_workspace_in(dir);
        if (!opened)
            std::abort();
        ws = std::move(*opened);
        std::string seed =
            "BEGIN;"
            "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < " +
            std::to_string(kColumns) +
            ") INSERT INTO server_custom_columns(name, value_type, position) SELECT 'field ' || i, 'text', i FROM c;"
            "WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < " +
            std::to_string(kServers) +
            ") INSERT INTO server_records(name, purpose, ip_address, ports, tags, position) "
            "SELECT 'server-' || i, 'purpose of server ' || i, '10.' || (i / 65536) || '.' || (i / 256 % 256) || '.' "
            "|| (i % 256), '22, 443', 'prod, web, team-' || (i % 7), i FROM s;"
            "INSERT INTO server_custom_values(server_id, column_id, value) "
            "SELECT s.id, c.id, 'value ' || s.id || '/' || c.id FROM server_records s, server_custom_columns c;"
            "INSERT INTO asset_context(resource_type, resource_id, data) "
            "SELECT 'server', id, json_object('owner', 'owner ' || id) FROM server_records WHERE id % 10 = 0;"
            "UPDATE server_records SET archived_at = CURRENT_TIMESTAMP WHERE id % 50 = 0;"
            "COMMIT;";
        if (!pelvo::db::exec(ws.db(), seed))
            std::abort();
    }
    ~ServerListWorkspace()
    {
        ws.connection.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

ServerListWorkspace& seeded()
{
    static ServerListWorkspace w;
    return w;
}

void run_refresh(benchmark::State& state, pelvo::ServerListState list_state)
{
    sqlite3* db = seeded().ws.db();
    auto window = pelvo::new_app_window();
    for (auto _ : state) {
        if (!pelvo::refresh_server_list(*window, db, list_state))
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
