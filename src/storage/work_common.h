#pragma once

// Helpers shared by the work storage files: the name checks of work items
// and checklist steps, and the errors for rows that are not there.

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <vector>

#include "storage/app_error.h"

namespace pelvo {
struct WorkItemInput;
}

namespace pelvo::work_detail {

// Trims the text and checks it is neither empty nor longer than `limit`
// characters; gives the trimmed text.
Result<std::string> checked_name(std::string_view text, std::size_t limit);

// The `Database` error of a lookup that found no row.
AppError no_row(std::string_view what);

// The steps of the saves, each inside a transaction its caller holds.
// Validates and inserts or updates one item; gives its id.
Result<std::int64_t> store_work_item(sqlite3* db, bool existing, std::int64_t id, const WorkItemInput& input);
// Replaces the project and server links; repeated ids give one link.
Status store_project_and_server_links(sqlite3* db, std::int64_t work_item_id, const std::vector<std::int64_t>& project_ids,
                                      const std::vector<std::int64_t>& server_ids);
// Replaces the resource links, keeping the origin of those that stay (a new
// one is "direct"); each saved resource loses its exclusion.
Status store_asset_links(sqlite3* db, std::int64_t work_item_id, const std::vector<std::int64_t>& asset_ids);

inline std::int64_t changed_rows(sqlite3* db) { return sqlite3_changes64(db); }

}  // namespace pelvo::work_detail
