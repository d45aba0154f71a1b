#pragma once

// The active businesses and every resource link, as the workspace views read
// them.

#include <cstdint>
#include <string_view>
#include <vector>

#include "storage/app_error.h"
#include "storage/row_records.h"

struct sqlite3;

namespace pelvo {

// Active businesses by lower-cased name, then id.
Result<std::vector<BusinessRecord>> list_businesses(sqlite3* db);

// Every link in id order.
Result<std::vector<ResourceLink>> list_resource_links(sqlite3* db);
// The links from or to one asset, in id order.
Result<std::vector<ResourceLink>> list_resource_links_of(sqlite3* db, std::string_view type, std::int64_t id);

// The statements the two step.
inline constexpr const char* kBusinessListSql =
    "SELECT id,name,tags,notes FROM businesses WHERE archived_at IS NULL ORDER BY lower(name),id";
inline constexpr const char* kResourceLinkListSql =
    "SELECT id,source_type,source_id,target_type,target_id,relation_type,notes FROM resource_links ORDER BY id";
inline constexpr const char* kResourceLinksOfSql =
    "SELECT id,source_type,source_id,target_type,target_id,relation_type,notes FROM resource_links "
    "WHERE (source_type=?1 AND source_id=?2) OR (target_type=?1 AND target_id=?2) ORDER BY id";

}  // namespace pelvo
