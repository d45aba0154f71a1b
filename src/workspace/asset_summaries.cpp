#include "workspace/asset_summaries.h"

#include <charconv>

#include "operational/server_summaries.h"
#include "storage/sqlite.h"
#include "storage/tags.h"
#include "storage/topology_lists.h"

namespace pelvo {

namespace {

// Fills owner, environment and check time from the asset's context.
void apply_context(AssetSummary& s, const AssetContextMap& contexts)
{
    const auto c = find_asset_context(contexts, s.resource_type, s.resource_id);
    if (!c)
        return;
    s.owner = c->context.owner;
    if (!c->context.environment.empty())
        s.environment = c->context.environment;
    s.verified_at = c->verified_at.value_or(std::string_view());
}

}  // namespace

std::string asset_key(std::string_view resource_type, std::int64_t resource_id)
{
    std::string key;
    key.reserve(resource_type.size() + 21);
    key.append(resource_type);
    key += ':';
    key += std::to_string(resource_id);
    return key;
}

std::optional<std::int64_t> parse_decimal_int64(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    bool negative = false;
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9')
            return std::nullopt;
    // Parse as unsigned magnitude so that the most negative value fits.
    std::uint64_t magnitude = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    constexpr std::uint64_t kMax = static_cast<std::uint64_t>(INT64_MAX);
    if (negative) {
        if (magnitude > kMax + 1)
            return std::nullopt;
        return magnitude == kMax + 1 ? INT64_MIN : -static_cast<std::int64_t>(magnitude);
    }
    if (magnitude > kMax)
        return std::nullopt;
    return static_cast<std::int64_t>(magnitude);
}

std::string service_protocol_line(const InventoryRecord& record,
                                  const std::unordered_map<std::int64_t, ServerRecord>& servers)
{
    std::string line = std::string(record.details().protocol) + " " + std::string(record.details().ports);
    bool first = true;
    for (std::int64_t id : record.hosting_server_ids()) {
        auto it = servers.find(id);
        if (it == servers.end())
            continue;
        line += first ? " · " : ", ";
        line += it->second.name();
        first = false;
    }
    return line;
}

Result<AssetSources> load_asset_sources(sqlite3* db, std::string_view utc_now, ServerNaming naming)
{
    AssetSources sources;
    auto contexts = list_asset_contexts(db, utc_now);
    if (!contexts)
        return fail(contexts.error());
    sources.contexts = std::move(*contexts);
    auto servers = list_server_summaries(db, false, naming);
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

std::vector<AssetSummary> build_asset_summaries(const AssetSources& sources)
{
    return build_asset_summaries(sources.servers, sources.inventory, sources.businesses, sources.contexts);
}

namespace {

// Hands each summary to `sink` in the order of the list: servers, visible
// services and domains, businesses.
template <class Sink>
void each_summary(const ServerList& servers, const std::vector<InventoryRecord>& inventory,
                  const std::vector<BusinessRecord>& businesses, const AssetContextMap& contexts, Sink&& sink)
{
    std::unordered_map<std::int64_t, ServerRecord> by_id;
    by_id.reserve(servers.size());
    for (const ServerRecord server : servers) {
        by_id.emplace(server.id(), server);
        AssetSummary s;
        s.resource_type = "server";
        s.resource_id = server.id();
        s.name = server.name();
        s.address = server.ip_address();
        s.purpose = server.purpose();
        s.tags = join_tags(server.tags());
        s.environment = server.environment();
        apply_context(s, contexts);
        sink(std::move(s));
    }
    for (const auto& record : inventory) {
        if (record.hidden)
            continue;
        const Details& d = record.details();
        AssetSummary s;
        s.resource_id = record.id;
        s.name = d.name;
        if (record.kind == kServiceKind) {
            s.resource_type = "service";
            s.address = service_protocol_line(record, by_id);
            s.pending_confirmation = d.pending_confirmation;
        } else {
            s.resource_type = "domain";
            s.address = d.name;
        }
        s.purpose = d.notes;
        s.tags = d.tags;
        s.expires = d.expires;
        apply_context(s, contexts);
        sink(std::move(s));
    }
    for (const auto& business : businesses) {
        AssetSummary s;
        s.resource_type = "business";
        s.resource_id = business.id;
        s.name = business.name;
        s.purpose = business.notes;
        s.tags = business.tags;
        apply_context(s, contexts);
        sink(std::move(s));
    }
}

}  // namespace

std::vector<AssetSummary> build_asset_summaries(const ServerList& servers,
                                                const std::vector<InventoryRecord>& inventory,
                                                const std::vector<BusinessRecord>& businesses,
                                                const AssetContextMap& contexts)
{
    std::vector<AssetSummary> out;
    out.reserve(servers.size() + inventory.size() + businesses.size());
    each_summary(servers, inventory, businesses, contexts, [&](AssetSummary&& s) { out.push_back(std::move(s)); });
    return out;
}

Result<std::vector<AssetSummary>> list_asset_summaries(sqlite3* db, std::string_view utc_now)
{
    auto sources = load_asset_sources(db, utc_now);
    if (!sources)
        return fail(sources.error());
    return build_asset_summaries(*sources);
}

Result<bool> workspace_has_assets(sqlite3* db)
{
    auto found = db::query_int64(db, "SELECT EXISTS(SELECT 1 FROM server_records WHERE archived_at IS NULL) "
                                     "OR EXISTS(SELECT 1 FROM operational_inventory WHERE hidden = 0) "
                                     "OR EXISTS(SELECT 1 FROM businesses WHERE archived_at IS NULL)");
    if (!found)
        return fail(found.error());
    return found->value_or(0) != 0;
}

std::unordered_map<std::string, const AssetSummary*> index_summaries_by_key(const std::vector<AssetSummary>& summaries)
{
    std::unordered_map<std::string, const AssetSummary*> index;
    index.reserve(summaries.size());
    for (const auto& s : summaries)
        index.insert_or_assign(asset_key(s), &s);
    return index;
}

}  // namespace pelvo
