#include "workspace/asset_summaries.h"

#include <algorithm>
#include <charconv>

#include "operational/server_summaries.h"
#include "storage/sqlite.h"
#include "storage/tags.h"
#include "storage/topology_lists.h"

namespace pelvo {

namespace {

constexpr std::string_view kKindWords[] = {"server", "service", "domain", "business"};

// Owner, environment and check time from the asset's context; the record's
// own environment unless the context names one.
void apply_context(AssetSummaryTexts& t, AssetKind kind, std::int64_t id, const AssetContextMap& contexts)
{
    const auto c = find_asset_context(contexts, asset_kind_word(kind), id);
    if (!c)
        return;
    t.owner = c->context.owner;
    if (!c->context.environment.empty())
        t.environment = c->context.environment;
    t.verified_at = c->verified_at.value_or(std::string_view());
}

}  // namespace

std::string_view asset_kind_word(AssetKind kind) { return kKindWords[static_cast<std::size_t>(kind)]; }

std::optional<AssetKind> asset_kind_of(std::string_view word)
{
    for (std::size_t i = 0; i < std::size(kKindWords); ++i)
        if (kKindWords[i] == word)
            return static_cast<AssetKind>(i);
    return std::nullopt;
}

bool AssetSummary::operator==(const AssetSummary& other) const
{
    if (m_kind != other.m_kind || m_id != other.m_id || m_pending != other.m_pending)
        return false;
    for (TextPool::Id t = 0; t < kTexts; ++t)
        if (text(static_cast<Text>(t)) != other.text(static_cast<Text>(t)))
            return false;
    return true;
}

void AssetSummaryList::Builder::reserve(std::size_t summaries)
{
    m_entries.reserve(summaries);
    m_pool->reserve(summaries * AssetSummary::kTexts, 0);
}

void AssetSummaryList::Builder::add(AssetKind kind, std::int64_t id, const AssetSummaryTexts& t, bool pending)
{
    const auto first = static_cast<TextPool::Id>(m_pool->size());
    // The order of AssetSummary::Text.
    for (std::string_view text :
         {t.name, t.address, t.purpose, t.tags, t.owner, t.environment, t.verified_at, t.expires})
        m_pool->add(text);
    m_entries.push_back({id, first, kind, pending});
}

AssetSummaryList AssetSummaryList::Builder::finish()
{
    m_pool->shrink_to_fit();
    AssetSummaryList list(std::move(m_pool), m_entries.size());
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        AssetSummary& s = list.m_items[i];
        s.m_id = m_entries[i].id;
        s.m_first = m_entries[i].first;
        s.m_kind = m_entries[i].kind;
        s.m_pending = m_entries[i].pending;
    }
    m_pool = std::make_shared<TextPool>();
    m_entries = {};
    return list;
}

AssetSummaryList::AssetSummaryList() : AssetSummaryList(std::make_shared<const TextPool>(), 0) {}

AssetSummaryList::AssetSummaryList(std::shared_ptr<const TextPool> pool, std::size_t size)
    : m_pool(std::move(pool)), m_items(size ? new AssetSummary[size] : nullptr), m_size(size)
{
    for (std::size_t i = 0; i < size; ++i)
        m_items[i].m_pool = m_pool.get();
}

AssetSummaryList AssetSummaryList::pick(const std::vector<std::size_t>& positions) const
{
    AssetSummaryList list(m_pool, positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const AssetSummary& from = m_items[positions[i]];
        AssetSummary& s = list.m_items[i];
        s.m_id = from.m_id;
        s.m_first = from.m_first;
        s.m_kind = from.m_kind;
        s.m_pending = from.m_pending;
    }
    return list;
}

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
    std::string line = std::string(record.protocol()) + " " + std::string(record.ports());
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

Result<AssetSources> load_asset_sources_of(sqlite3* db, std::string_view key, std::string_view utc_now)
{
    AssetSources sources;
    const auto colon = key.find(':');
    if (colon == std::string_view::npos)
        return sources;
    const auto kind = asset_kind_of(key.substr(0, colon));
    const auto id = parse_decimal_int64(key.substr(colon + 1));
    if (!kind || !id)
        return sources;
    const std::string_view type = asset_kind_word(*kind);

    // The asset and the far ends of its links, by the table they live in.
    std::vector<std::int64_t> servers, records, businesses;
    const auto note = [&](AssetKind k, std::int64_t at) {
        (k == AssetKind::Server ? servers : k == AssetKind::Business ? businesses : records).push_back(at);
    };
    note(*kind, *id);
    auto links = list_resource_links_of(db, type, *id);
    if (!links)
        return fail(links.error());
    for (const auto& link : *links) {
        const bool from = link.source_type == type && link.source_id == *id;
        if (const auto far = asset_kind_of(from ? link.target_type : link.source_type))
            note(*far, from ? link.target_id : link.source_id);
    }

    // The records first, unnamed: their hosting servers are read with the others.
    static const ServerList kNoServers;
    auto inventory = read_inventory_records_of(db, records, kNoServers, kNoServers);
    if (!inventory)
        return fail(inventory.error());
    for (const InventoryRecord r : *inventory)
        for (std::int64_t host : r.hosting_server_ids())
            servers.push_back(host);
    std::ranges::sort(servers);
    servers.erase(std::unique(servers.begin(), servers.end()), servers.end());
    auto both = list_server_summaries_of(db, servers, ServerNaming::Display, ServerDetail::Summary);
    if (!both)
        return fail(both.error());
    rename_inventory_records(*inventory, both->active, both->archived);
    sources.servers = std::move(both->active);
    sources.inventory = std::move(*inventory);

    auto contexts = list_asset_context_of(db, utc_now, type, *id);
    if (!contexts)
        return fail(contexts.error());
    sources.contexts = std::move(*contexts);
    if (!businesses.empty()) {
        auto all = list_businesses(db);
        if (!all)
            return fail(all.error());
        for (auto& b : *all)
            if (std::ranges::find(businesses, b.id) != businesses.end())
                sources.businesses.push_back(std::move(b));
    }
    return sources;
}

AssetSummaryList build_asset_summaries(const AssetSources& sources)
{
    return build_asset_summaries(sources.servers, sources.inventory, sources.businesses, sources.contexts);
}

AssetSummaryList build_asset_summaries(const ServerList& servers, const InventoryRecords& inventory,
                                       const std::vector<BusinessRecord>& businesses,
                                       const AssetContextMap& contexts)
{
    AssetSummaryList::Builder out;
    out.reserve(servers.size() + inventory.size() + businesses.size());
    std::unordered_map<std::int64_t, ServerRecord> by_id;
    by_id.reserve(servers.size());
    std::string made;  // a text the record does not hold as such
    for (const ServerRecord server : servers) {
        by_id.emplace(server.id(), server);
        made = join_tags(server.tags());
        AssetSummaryTexts t{.name = server.name(),
                            .address = server.ip_address(),
                            .purpose = server.purpose(),
                            .tags = made,
                            .environment = server.environment()};
        apply_context(t, AssetKind::Server, server.id(), contexts);
        out.add(AssetKind::Server, server.id(), t);
    }
    for (const InventoryRecord record : inventory) {
        if (record.hidden)
            continue;
        const AssetKind kind = record.kind == kServiceKind ? AssetKind::Service : AssetKind::Domain;
        if (kind == AssetKind::Service)
            made = service_protocol_line(record, by_id);
        AssetSummaryTexts t{.name = record.name(),
                            .address = kind == AssetKind::Service ? std::string_view(made) : record.name(),
                            .purpose = record.notes(),
                            .tags = record.tags(),
                            .expires = record.expires()};
        apply_context(t, kind, record.id, contexts);
        out.add(kind, record.id, t, kind == AssetKind::Service && record.pending_confirmation());
    }
    for (const auto& business : businesses) {
        AssetSummaryTexts t{.name = business.name, .purpose = business.notes, .tags = business.tags};
        apply_context(t, AssetKind::Business, business.id, contexts);
        out.add(AssetKind::Business, business.id, t);
    }
    return out.finish();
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

}  // namespace pelvo
