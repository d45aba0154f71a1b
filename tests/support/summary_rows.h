#pragma once

// Directory summaries for tests: written out field by field for a list made
// by hand, or read the plain way, every source of the whole workspace anew.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "operational/asset_context_list.h"
#include "operational/inventory_records.h"
#include "operational/server_summaries.h"
#include "storage/topology_lists.h"
#include "workspace/asset_summaries.h"

namespace pelvo::test {

struct SummaryRow {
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
    bool pending_confirmation = false;
};

// What the whole workspace's summaries are made of, each list read anew.
inline Result<AssetSources> read_asset_sources(sqlite3* db, std::string_view utc_now)
{
    AssetSources sources;
    auto contexts = list_asset_contexts(db, utc_now);
    if (!contexts)
        return fail(contexts.error());
    sources.contexts = std::move(*contexts);
    auto servers = list_server_summaries(db, false);
    if (!servers)
        return fail(servers.error());
    sources.servers = std::move(*servers);
    auto inventory = list_inventory_records(db);
    if (!inventory)
        return fail(inventory.error());
    sources.inventory = std::move(*inventory);
    auto businesses = list_businesses(db);
    if (!businesses)
        return fail(businesses.error());
    sources.businesses = std::move(*businesses);
    return sources;
}

// The whole workspace's summaries, from one load of their sources.
inline Result<AssetSummaryList> read_asset_summaries(sqlite3* db, std::string_view utc_now)
{
    auto sources = read_asset_sources(db, utc_now);
    if (!sources)
        return fail(sources.error());
    return build_asset_summaries(*sources);
}

inline AssetSummaryList summary_list(const std::vector<SummaryRow>& rows)
{
    AssetSummaryList::Builder list;
    list.reserve(rows.size());
    for (const SummaryRow& r : rows) {
        const auto kind = asset_kind_of(r.resource_type);
        if (!kind)
            throw std::invalid_argument("no such kind: " + r.resource_type);
        list.add(*kind, r.resource_id,
                 {r.name, r.address, r.purpose, r.tags, r.owner, r.environment, r.verified_at, r.expires},
                 r.pending_confirmation);
    }
    return list.finish();
}

}  // namespace pelvo::test
