#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "main/servers/server_list.h"
#include "main/sites/site_list.h"
#include "main/window/workspace_cells.h"
#include "storage/workspace.h"
#include "table_import/import_mapping.h"
#include "table_import/import_table.h"

namespace pelvo {

// The loaded table of a server import with its mapping and the custom
// columns its index space was built on.
struct ServerImportState {
    std::vector<unsigned> mapping;
    ImportCustomColumns custom_columns;
    std::optional<ImportTable> table;
};

struct SiteImportState {
    std::vector<unsigned> mapping;
    std::optional<ImportTable> table;
};

struct WorkListState {
    std::string query;
    std::int32_t kind_filter = 0;
    std::int32_t status_filter = 0;
    std::int32_t sort_mode = 0;
};

// The shared cells that start-up creates, in creation order. Controllers
// copy the pointers they use; the cells live as long as any of them does.
struct AppCells {
    WorkspaceDb workspace;
    StashedWorkspace stashed = std::make_shared<std::optional<Workspace>>();
    std::shared_ptr<ServerListState> server_list = std::make_shared<ServerListState>();
    std::shared_ptr<SiteListState> site_list = std::make_shared<SiteListState>();
    std::shared_ptr<ServerImportState> server_import = std::make_shared<ServerImportState>();
    std::shared_ptr<SiteImportState> site_import = std::make_shared<SiteImportState>();
    std::shared_ptr<WorkListState> work_list = std::make_shared<WorkListState>();
};

}  // namespace pelvo
