#pragma once

// One flat summary per active server, visible service or domain and active
// business: the input of the directory, the details panel and the handover.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "operational/asset_context_list.h"
#include "operational/inventory_records.h"
#include "operational/server_summaries.h"
#include "storage/app_error.h"
#include "storage/row_records.h"
#include "storage/servers.h"

struct sqlite3;

namespace pelvo {

struct AssetSummary {
    std::string resource_type;  // "server", "service", "domain" or "business"
    std::int64_t resource_id = 0;
    std::string name;
    std::string address;
    std::string purpose;
    std::string tags;
    std::string owner;
    std::string environment;
    std::string verified_at;
    std::string expires;
    // A proposed service not confirmed yet (services only).
    bool pending_confirmation = false;

    bool operator==(const AssetSummary&) const = default;
};

// Everything the summaries are made of, loaded once so that callers needing
// more than the summaries (gaps, details, actions) read nothing twice.
struct AssetSources {
    ServerList servers;  // active, named as asked
    std::vector<InventoryRecord> inventory;  // every record, newest first
    std::vector<BusinessRecord> businesses;  // active
    AssetContextMap contexts;
};

Result<AssetSources> load_asset_sources(sqlite3* db, std::string_view utc_now,
                                        ServerNaming naming = ServerNaming::Display);

// Servers, then visible services and domains, then businesses.
std::vector<AssetSummary> build_asset_summaries(const AssetSources& sources);
// The same from parts kept elsewhere (the shared inventory read).
std::vector<AssetSummary> build_asset_summaries(const ServerList& servers,
                                                const std::vector<InventoryRecord>& inventory,
                                                const std::vector<BusinessRecord>& businesses,
                                                const AssetContextMap& contexts);
Result<std::vector<AssetSummary>> list_asset_summaries(sqlite3* db, std::string_view utc_now);
// Whether the summaries would list anything, without reading them.
Result<bool> workspace_has_assets(sqlite3* db);

// "server:12".
std::string asset_key(std::string_view resource_type, std::int64_t resource_id);
inline std::string asset_key(const AssetSummary& s) { return asset_key(s.resource_type, s.resource_id); }

// A signed 64-bit decimal: optional "+" or "-", digits only, no overflow.
std::optional<std::int64_t> parse_decimal_int64(std::string_view text);

// Asset key to summary; a later summary with the same key replaces an earlier one.
std::unordered_map<std::string, const AssetSummary*> index_summaries_by_key(const std::vector<AssetSummary>& summaries);

// "SSH 22 · app-1, app-2": protocol, blank, ports, then the active hosting
// servers' display names.
std::string service_protocol_line(const InventoryRecord& record,
                                  const std::unordered_map<std::int64_t, ServerRecord>& servers);

}  // namespace pelvo
