#pragma once

// The buttons of the asset details panel that hand a service's recorded
// address to the browser or the clipboard. Nothing here contacts a service.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/app_error.h"
#include "workspace/asset_summaries.h"

struct sqlite3;

namespace pelvo {

struct AssetConnectionAction {
    std::string label;   // "Open in browser", "Copy SSH command" or "Copy connection address" [+ " - " target]
    std::string target;  // URL, SSH command or host:port
    bool opens_browser = false;
    bool operator==(const AssetConnectionAction&) const = default;
};

inline constexpr const char* kConnectionChanged = "This connection changed. Reopen the asset details.";
inline constexpr const char* kOpenedServiceAddress = "Opened recorded service address; availability is not monitored.";
inline constexpr const char* kConnectionCopyLabel = "Connection";

// The actions of one asset from loaded sources; only visible, confirmed
// services with a usable target have any.
std::vector<AssetConnectionAction> connection_actions_for(std::string_view key, const AssetSources& sources);
// The same from the records and active servers of a read kept elsewhere.
std::vector<AssetConnectionAction> connection_actions_for(std::string_view key, const InventoryRecords& inventory,
                                                          const ServerList& servers);
Result<std::vector<AssetConnectionAction>> list_connection_actions(sqlite3* db, std::string_view key);

// The action to run: the fresh action at `index`, but only while it still
// has the label and target the panel showed. A negative index runs nothing.
Result<std::optional<AssetConnectionAction>> pick_connection_action(const std::vector<AssetConnectionAction>& fresh,
                                                                    int index, std::string_view shown_label,
                                                                    std::string_view shown_target);

// The documentation URL to open for the shown asset: only when its
// availability is "Link available". A malformed key gives nothing.
Result<std::optional<std::string>> asset_documentation_link(sqlite3* db, std::string_view key);

}  // namespace pelvo
