#pragma once

// The scope of a work item: the projects, servers and resources (assets) it
// concerns, with the editor's choice lists and the origin of each resource link.

#include <cstdint>
#include <string>
#include <vector>

#include "storage/app_error.h"

struct sqlite3;

namespace pelvo {

struct ScopeChoice {
    std::int64_t id = 0;
    std::string label;
    bool selected = false;
};

struct AssetScopeChoice {
    std::int64_t id = 0;
    std::string label;
    bool selected = false;
    std::string origin;  // "direct", "manual", or empty when not linked
};

struct WorkScopeChoices {
    std::vector<ScopeChoice> projects;
    std::vector<ScopeChoice> servers;
};

// Active projects and servers, each flagged when the work item links it. An id
// that is no work item (0 for a new one) gives nothing selected.
Result<WorkScopeChoices> list_work_scope_choices(sqlite3* db, std::int64_t work_item_id);

// Active assets of active projects, flagged with the link and its origin.
Result<std::vector<AssetScopeChoice>> list_work_asset_choices(sqlite3* db, std::int64_t work_item_id);

// Links one resource from the impact suggestions ("manual" unless already
// linked) and removes its exclusion. `Conflict` when the asset is archived or
// missing.
Status add_asset_to_work_scope(sqlite3* db, std::int64_t work_item_id, std::int64_t asset_id);

}  // namespace pelvo
