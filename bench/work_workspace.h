#pragma once

// The limits workspace with work items, for the work page's benches.

#include <string>

#include "full_workspace.h"

namespace pelvo::bench {

// The limits workspace with 5000 resources in 20 projects and 20,000
// relationships between them, each of its 5000 work items with two
// resources and a server in scope; a file of its own, as a user's.
inline SeededServers& work_workspace()
{
    const std::string n5000 = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<5000) ";
    static SeededServers w(
        kFullServers, kFullColumns,
        full_workspace_sql() +
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<20) "
            "INSERT INTO projects(name,position) SELECT 'Bench '||i,100+i FROM n;" +
            n5000 +
            "INSERT INTO assets(project_id,kind,name,position) SELECT "
            "(SELECT id FROM projects WHERE name='Bench '||(1+i%20)),"
            "CASE i%5 WHEN 0 THEN 'website' WHEN 1 THEN 'domain' WHEN 2 THEN 'certificate' WHEN 3 THEN 'server' "
            "ELSE 'service' END,'resource-'||i,i FROM n;" +
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<20000) "
            "INSERT OR IGNORE INTO relationships(source_asset_id,target_asset_id,kind) "
            "SELECT f.first+(i*7919)%5000,f.first+(i*104729+13)%5000,'depends_on' "
            "FROM n, (SELECT MIN(id) AS first FROM assets) f WHERE (i*7919)%5000<>(i*104729+13)%5000;" +
            "INSERT INTO work_item_assets(work_item_id,asset_id,origin) "
            "SELECT w.id,f.first+(w.position*3)%5000,'direct' FROM work_items w, (SELECT MIN(id) AS first FROM assets) f;"
            "INSERT OR IGNORE INTO work_item_assets(work_item_id,asset_id,origin) "
            "SELECT w.id,f.first+(w.position*11+1)%5000,'direct' FROM work_items w, (SELECT MIN(id) AS first FROM assets) f;"
            "INSERT INTO work_item_servers(work_item_id,server_id) "
            "SELECT w.id,(SELECT MIN(id) FROM server_records)+w.position%5000 FROM work_items w;");
    return w;
}

}  // namespace pelvo::bench
