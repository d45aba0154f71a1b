#pragma once

// Everything the asset details panel shows for one asset key: from reads the
// caller already holds plus the asset's own rows (links, history, reviews),
// or from the database in one go. Writes nothing.

#include <string>
#include <string_view>
#include <vector>

#include "storage/app_error.h"
#include "workspace/asset_summaries.h"
#include "workspace/connection_actions.h"

struct sqlite3;

namespace pelvo {

inline constexpr const char* kAssetUnavailable = "This asset is hidden or no longer available. Refresh the workspace.";
inline constexpr const char* kNotRecorded = "Not recorded";

struct AssetDetailField {
    std::string label;
    std::string value;
    bool copyable = false;
    bool operator==(const AssetDetailField&) const = default;
};

struct ConnectedAssetRow {
    std::string key;
    std::string relation;  // "depends on · service", "owns this asset · business"
    std::string name;
    bool operator==(const ConnectedAssetRow&) const = default;
};

struct AssetDetails {
    std::string key;
    std::string title;
    std::string kind;
    std::string purpose;
    std::string documentation_url;  // only with a link recorded
    std::vector<AssetDetailField> fields;
    std::vector<AssetConnectionAction> actions;
    std::string activity_text;
    std::vector<ConnectedAssetRow> connected;
};

// One read of the workspace held elsewhere: the summaries and the parts they
// were built from (as `build_asset_summaries` takes them). The caller sees
// to it that they are current; none is read again here.
struct HeldAssetReads {
    const AssetSummaryList& summaries;
    const ServerList& servers;  // active
    const InventoryRecords& inventory;
    const AssetContextMap& contexts;
};

// The panel's content, or `kAssetUnavailable` when the key names no current
// asset, or `Json` when its stored context is one the reader refuses. Reads only the asset's links, history and expiry reviews.
Result<AssetDetails> build_asset_details(sqlite3* db, const HeldAssetReads& held, std::string_view key);

}  // namespace pelvo
