#pragma once

// The rows of the workspace's short lists (business groups, recently
// checked, handover gaps, search hits), their caps and their count lines.

#include <cstddef>
#include <string>

#include "workspace/asset_summaries.h"
#include "workspace/asset_summaries.h"

namespace pelvo {

inline constexpr std::size_t kDirectoryRowCap = 1000;
inline constexpr std::size_t kWorkspaceSearchCap = 50;
inline constexpr std::size_t kOverviewListCap = 5;

struct AssetListRow {
    std::string key;
    std::string subtitle;
    std::string title;
    bool operator==(const AssetListRow&) const = default;
};

// Key, "type · address" (or purpose when the address is empty), name.
AssetListRow asset_list_row(const AssetSummary& summary);

// `text` counts `count`; past `cap` the list says it shows only the first.
std::string count_with_note(std::string text, std::size_t count, std::size_t cap);

}  // namespace pelvo
