// The services and domains page on a full inventory: 5000 services, each on
// one of 200 servers with a maintenance context, rebuilt with and without a
// search, and exported to CSV.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "operational/inventory_export.h"
#include "operational/inventory_view.h"
#include "storage/sqlite.h"
#include "storage/workspace.h"

namespace {

constexpr int kRecords = 5000;
constexpr int kServers = 200;

pelvo::Workspace& seeded()
{
    static pelvo::Workspace ws = [] {
        auto opened = pelvo::open_demo_database();
        if (!opened)
            std::abort();
        sqlite3* db = opened->db();
        std::string sql =
            "BEGIN;"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<" + std::to_string(kServers) + ") "
            "INSERT INTO server_records(name,purpose,ip_address,ports) SELECT 'srv-'||i,'app',"
            "'10.0.'||(i/250)||'.'||(i%250),'22' FROM n;"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<" + std::to_string(kRecords) + ") "
            "INSERT INTO operational_inventory(kind,data) SELECT 0,json_object('name','svc-'||i,'address','',"
            "'version','1.'||i,'ports','443','parent','','registrar','','registered','','expires','','cdn','',"
            "'business','','tags','prod','notes','note '||i,'protocol','HTTPS','transport','TCP',"
            "'pending_confirmation',json('false')) FROM n;"
            "INSERT INTO operational_hosts(inventory_id,server_id) SELECT o.id,s.id FROM operational_inventory o "
            "JOIN server_records s ON s.id=1+(o.id%" + std::to_string(kServers) + ");"
            "INSERT INTO asset_context(resource_type,resource_id,data) SELECT 'service',id,"
            "json_object('owner','owner '||id,'backup_contact','','environment','Production','documentation','',"
            "'documentation_state',0,'source','wiki') FROM operational_inventory;"
            "COMMIT;";
        if (auto r = pelvo::db::exec(db, sql); !r) {
            std::fprintf(stderr, "seeding failed: %s\n", r.error().debug().c_str());
            std::abort();
        }
        return std::move(*opened);
    }();
    return ws;
}

void run_view(benchmark::State& state, std::string search)
{
    sqlite3* db = seeded().db();
    pelvo::InventoryViewInput in;
    in.filter.search = std::move(search);
    in.service_sort = pelvo::GridSortKey{0, false};
    for (auto _ : state) {
        auto view = pelvo::refresh_inventory_view(db, in);
        if (!view)
            state.SkipWithError("refresh failed");
        benchmark::DoNotOptimize(view);
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_RecordsPageRefresh(benchmark::State& state) { run_view(state, ""); }
BENCHMARK(BM_RecordsPageRefresh)->Unit(benchmark::kMillisecond);

void BM_RecordsPageSearch(benchmark::State& state) { run_view(state, "owner 4999"); }
BENCHMARK(BM_RecordsPageSearch)->Unit(benchmark::kMillisecond);

void BM_InventoryCsvExport(benchmark::State& state)
{
    sqlite3* db = seeded().db();
    auto path = std::filesystem::temp_directory_path() / ("pelvo-bench-inventory-" + std::to_string(::getpid()) + ".csv");
    for (auto _ : state) {
        auto n = pelvo::export_inventory_csv(db, path, pelvo::InventoryFilter{});
        if (!n)
            state.SkipWithError("export failed");
    }
    std::filesystem::remove(path);
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_InventoryCsvExport)->Unit(benchmark::kMillisecond);

}  // namespace
