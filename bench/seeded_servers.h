#pragma once

// A workspace file of `servers` servers with `columns` text custom columns,
// each cell filled, in a private temp folder removed on destruction. `extra`
// SQL runs inside the same seeding transaction.

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "storage/sqlite.h"
#include "storage/workspace.h"

namespace pelvo::bench {

struct SeededServers {
    std::filesystem::path dir;
    Workspace ws;
    bool keep = false;  // leave the folder for another process

    SeededServers(int servers, int columns, const std::string& extra = {})
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "pelvo-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        dir = pattern;
        auto opened = open_workspace_in(dir);
        if (!opened)
            std::abort();
        ws = std::move(*opened);
        std::string seed =
            "BEGIN;"
            "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < " +
            std::to_string(columns) +
            ") INSERT INTO server_custom_columns(name, value_type, position) SELECT 'field ' || i, 'text', i FROM c;"
            "WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < " +
            std::to_string(servers) +
            ") INSERT INTO server_records(name, purpose, ip_address, ports, tags, position) "
            "SELECT 'server-' || i, 'purpose of server ' || i, '10.' || (i / 65536) || '.' || (i / 256 % 256) || '.' "
            "|| (i % 256), '22, 443', 'prod, web, team-' || (i % 7), i FROM s;"
            "INSERT INTO server_custom_values(server_id, column_id, value) "
            "SELECT s.id, c.id, 'value ' || s.id || '/' || c.id FROM server_records s, server_custom_columns c;" +
            extra + "COMMIT;";
        if (!db::exec(ws.db(), seed))
            std::abort();
    }
    ~SeededServers()
    {
        ws.connection.reset();
        if (keep)
            return;
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

}  // namespace pelvo::bench
