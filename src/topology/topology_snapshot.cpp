#include "topology/topology_snapshot.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <iterator>
#include <limits>
#include <unordered_map>

#include "operational/inventory_records.h"
#include "storage/sqlite.h"
#include "topology/resource_ref.h"
#include "storage/topology_lists.h"
#include "operational/server_summaries.h"

namespace pelvo {

namespace {

// Whether `key` is the key text of (type, id), without building it.
bool is_key_of(std::string_view key, std::string_view type, std::int64_t id)
{
    if (key.size() <= type.size() || !key.starts_with(type) || key[type.size()] != ':')
        return false;
    char digits[24];
    auto [end, ec] = std::to_chars(std::begin(digits), std::end(digits), id);
    return ec == std::errc() && key.substr(type.size() + 1) == std::string_view(digits, end);
}

template <std::size_t N>
std::optional<std::uint8_t> position_in(const std::array<std::string_view, N>& list, std::string_view text)
{
    auto it = std::ranges::find(list, text);
    if (it == list.end())
        return std::nullopt;
    return static_cast<std::uint8_t>(it - list.begin());
}

struct Keyed {
    int rank = 0;
    std::uint64_t second = 0;
    TopologyEntry entry;
};

}  // namespace

std::optional<TopologyLink> topology_link(const ResourceLink& link)
{
    auto source = position_in(kResourceTypes, link.source_type);
    auto target = position_in(kResourceTypes, link.target_type);
    auto relation = position_in(kRelationKinds, link.relation_type);
    if (!source || !target || !relation)
        return std::nullopt;
    return TopologyLink{.id = link.id,
                        .source_id = link.source_id,
                        .target_id = link.target_id,
                        .source = *source,
                        .target = *target,
                        .relation = *relation};
}

void derive_adjacency(TopologySnapshot& snapshot)
{
    std::vector<std::pair<std::string, std::string>> down;
    std::vector<std::pair<std::string, std::string>> up;
    for (const auto& l : snapshot.links) {
        const std::string_view kind = l.relation_type();
        const bool downward = kind == "owns" || kind == "contains" || kind == "resolves_to" || kind == "origin_on";
        if (!downward && kind != "hosted_on")
            continue;
        // A hosted service sits below its server.
        std::string source = resource_key(l.source_type(), l.source_id);
        std::string target = resource_key(l.target_type(), l.target_id);
        std::string& parent = downward ? source : target;
        std::string& child = downward ? target : source;
        down.emplace_back(parent, child);
        up.emplace_back(std::move(child), std::move(parent));
    }
    snapshot.children = KeyLists(std::move(down));
    snapshot.parents = KeyLists(std::move(up));
}

std::vector<std::string> neighbour_keys(const TopologySnapshot& snapshot, std::string_view key)
{
    std::vector<std::string> out;
    for (const auto& l : snapshot.links) {
        if (is_key_of(key, l.source_type(), l.source_id))
            out.push_back(resource_key(l.target_type(), l.target_id));
        if (is_key_of(key, l.target_type(), l.target_id))
            out.push_back(resource_key(l.source_type(), l.source_id));
    }
    std::ranges::sort(out);
    out.erase(std::ranges::unique(out).begin(), out.end());
    return out;
}

Result<std::vector<TopologyEntry>> list_topology_entries(sqlite3* db)
{
    auto records = list_inventory_records(db);
    if (!records)
        return fail(records.error());
    auto businesses = list_businesses(db);
    if (!businesses)
        return fail(businesses.error());
    auto servers = list_server_summaries(db, false);
    if (!servers)
        return fail(servers.error());

    std::unordered_map<std::int64_t, std::uint64_t> server_position;
    for (std::size_t i = 0; i < servers->size(); ++i)
        server_position.emplace((*servers)[i].id, i);

    std::vector<Keyed> keyed;
    keyed.reserve(businesses->size() + records->size() + servers->size());
    for (auto& b : *businesses)
        keyed.push_back({0, 0, {std::string(kBusinessType), std::move(b.name), std::move(b.tags), b.id}});
    for (const auto& r : *records) {
        if (r.kind != kDomainKind || r.hidden)
            continue;
        const auto& d = r.details;
        const bool sub = !d.parent.empty();
        keyed.push_back({1, sub ? 1u : 0u, {std::string(kDomainType), d.name, sub ? "Subdomain of " + d.parent : d.cdn, r.id}});
    }
    for (const auto& s : *servers)
        keyed.push_back({2, 0, {std::string(kServerType), std::string(s.name()), std::string(s.ip_address()), s.id}});
    for (const auto& r : *records) {
        if (r.kind != kServiceKind || r.hidden)
            continue;
        std::uint64_t first = std::numeric_limits<std::uint64_t>::max();
        for (auto server : r.hosting_server_ids)
            if (auto it = server_position.find(server); it != server_position.end())
                first = std::min(first, it->second);
        const auto& d = r.details;
        keyed.push_back({3, first, {std::string(kServiceType), d.name, d.protocol + " / " + d.ports, r.id}});
    }
    std::ranges::stable_sort(keyed, [](const Keyed& a, const Keyed& b) {
        return a.rank != b.rank ? a.rank < b.rank : a.second < b.second;
    });

    std::vector<TopologyEntry> entries;
    entries.reserve(keyed.size());
    for (auto& k : keyed)
        entries.push_back(std::move(k.entry));
    return entries;
}

Result<TopologyChangeToken> read_change_token(sqlite3* db, bool sample_mode)
{
    TopologyChangeToken token{.total_changes = sqlite3_total_changes64(db), .sample_mode = sample_mode};
    auto version = db::query_int64(db, "PRAGMA data_version");
    if (!version)
        return fail(version.error());
    token.data_version = version->value_or(0);
    return token;
}

Result<std::shared_ptr<const TopologySnapshot>> load_topology_snapshot(sqlite3* db, bool sample_mode,
                                                                       TopologySnapshotCache& cache)
{
    auto token = read_change_token(db, sample_mode);
    if (!token)
        return fail(token.error());
    if (cache && cache->token == *token)
        return cache;

    auto snapshot = std::make_shared<TopologySnapshot>();
    auto entries = list_topology_entries(db);
    if (!entries)
        return fail(entries.error());
    auto links = list_resource_links(db);
    if (!links)
        return fail(links.error());
    snapshot->entries = std::move(*entries);
    snapshot->entries.shrink_to_fit();
    snapshot->links.reserve(links->size());
    for (const auto& l : *links)
        if (auto compact = topology_link(l))
            snapshot->links.push_back(*compact);
    links->clear();
    links->shrink_to_fit();
    derive_adjacency(*snapshot);
    snapshot->token = *token;
    cache = snapshot;
    return cache;
}

}  // namespace pelvo
