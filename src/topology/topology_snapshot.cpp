/*
 * Reads the map's entries and links from SQLite into one snapshot and derives parent and child
 * lists from the links. read_topology_snapshot drives the work inside a single read scope: entries
 * first, then link rows in compact form, then adjacency, and last the stamp. Entries come from
 * several reads and carry a rank and a second number until one stable sort fixes their order. A
 * failed read ends the whole call with its error, so callers never get a partial snapshot.
 */
#include "topology/topology_snapshot.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <iterator>
#include <limits>
#include <unordered_map>

#include "operational/inventory_records.h"
#include "storage/row_reader.h"
#include "storage/sqlite.h"
#include "topology/resource_ref.h"
#include "storage/topology_lists.h"
#include "operational/server_summaries.h"

namespace pelvo {

namespace {

// Whether `key` is the key text of (type, id), without building it.
bool is_key_of(std::string_view key, std::string_view type, std::int64_t id)
{
    // The length test must come first: it keeps the index of the colon within the key. For
    // service:12 and type service, the colon is at 7 and the rest is compared with "12".
    if (key.size() <= type.size() || !key.starts_with(type) || key[type.size()] != ':')
        return false;
    // Room for any 64-bit id, which needs at most 20 characters with its sign.
    char digits[24];
    auto [end, ec] = std::to_chars(std::begin(digits), std::end(digits), id);
    return ec == std::errc() && key.substr(type.size() + 1) == std::string_view(digits, end);
}

// The index must fit in a byte, which holds for the two short lists used here. In kResourceTypes,
// "server" gives 2.
template <std::size_t N>
std::optional<std::uint8_t> position_in(const std::array<std::string_view, N>& list, std::string_view text)
{
    auto it = std::ranges::find(list, text);
    if (it == list.end())
        return std::nullopt;
    return static_cast<std::uint8_t>(it - list.begin());
}

// Sort record for one entry: rank 0 is businesses, 1 domains, 2 servers, 3 services. `second`
// orders entries within a rank.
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
    // All three must be known, because TopologyLink's accessors index the fixed lists without a
    // bounds check.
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
    for (const auto& l : snapshot.links) {
        const std::string_view kind = l.relation_type();
        // In these kinds the source is the parent. Apart from hosted_on, the remaining kinds say
        // nothing about rank and stay out of the adjacency.
        const bool downward = kind == "owns" || kind == "contains" || kind == "resolves_to" || kind == "origin_on";
        if (!downward && kind != "hosted_on")
            continue;
        // A hosted service sits below its server.
        std::string source = resource_key(l.source_type(), l.source_id);
        std::string target = resource_key(l.target_type(), l.target_id);
        // Pairs are stored parent first: service:5 hosted_on server:2 becomes server:2, service:5.
        if (downward)
            down.emplace_back(std::move(source), std::move(target));
        else
            down.emplace_back(std::move(target), std::move(source));
    }
    // Both lists come from the same pairs, so they cannot disagree. Any earlier adjacency is
    // replaced.
    snapshot.children = KeyLists(std::move(down));
    snapshot.parents = snapshot.children.reversed();
}

// Looks at every relation kind, not just the structural ones, and at both ends of each link. Key
// texts are built only for links that touch `key`; two links to the same resource give one
// neighbour.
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
    auto businesses = list_businesses(db);
    if (!businesses)
        return fail(businesses.error());
    auto both = list_all_server_summaries(db);
    if (!both)
        return fail(both.error());
    const auto* servers = &both->active;
    const auto* archived = &both->archived;

    // Hosting rows first, so each record is named and placed as it is read.
    auto hosts = db::Statement::prepare(db, "SELECT inventory_id,server_id FROM operational_hosts "
                                            "ORDER BY inventory_id,server_id");
    if (!hosts)
        return fail(hosts.error());
    std::unordered_map<std::int64_t, std::vector<std::int64_t>> host_map;
    if (auto walked = db::for_each_row(*hosts, [&](const db::Statement& row) -> Status {
            std::int64_t record_id = 0, server_id = 0;
            if (auto s = db::read_row(row, record_id, server_id); !s)
                return fail(s.error());
            host_map[record_id].push_back(server_id);
            return {};
        });
        !walked)
        return fail(walked.error());

    // Positions cover active servers only, while the records below also include archived ones. An
    // archived host can thus help name a service but never place it.
    std::unordered_map<std::int64_t, std::uint64_t> server_position;
    std::unordered_map<std::int64_t, ServerRecord> server_by_id;
    server_position.reserve(servers->size());
    server_by_id.reserve(servers->size() + archived->size());
    for (std::size_t i = 0; i < servers->size(); ++i) {
        server_position.emplace((*servers)[i].id(), i);
        server_by_id.emplace((*servers)[i].id(), (*servers)[i]);
    }
    // emplace keeps an existing entry, so an active record wins over an archived one with the same
    // id.
    for (const ServerRecord s : *archived)
        server_by_id.emplace(s.id(), s);

    std::vector<Keyed> keyed;
    keyed.reserve(businesses->size() + servers->size());
    // Name and tags are moved out, so the list is of no more use and its memory is given up before
    // the inventory is read.
    for (auto& b : *businesses)
        keyed.push_back({0, 0, {std::string(kBusinessType), std::move(b.name), std::move(b.tags), b.id}});
    businesses->clear();
    businesses->shrink_to_fit();
    // All servers share `second` 0; the stable sort then keeps them in list order.
    for (const ServerRecord s : *servers)
        keyed.push_back({2, 0, {std::string(kServerType), std::string(s.name()), std::string(s.ip_address()), s.id()}});

    // One document parsed at a time: the map keeps only its entries, never
    // the whole inventory. Newest first, as the inventory lists them.
    auto st = db::Statement::prepare(db, "SELECT id,kind,data,hidden FROM operational_inventory "
                                         "ORDER BY id DESC LIMIT 5001");
    if (!st)
        return fail(st.error());
    // Counts hidden and unreadable rows too. The query fetches one row more than the 5000 allowed,
    // so an oversized inventory shows up without being read in full.
    std::int64_t rows = 0;
    InventoryFlags r;
    std::string data;
    auto walked = db::for_each_row(*st, [&](const db::Statement& row) -> Status {
        ++rows;
        if (auto s = db::read_row(row, r.id, r.kind, data, r.hidden); !s)
            return fail(s.error());
        if (r.hidden)
            return {};
        // An unreadable document is left out, as the inventory leaves it out.
        auto parsed = parse_details(data);
        if (!parsed)
            return {};
        const Details& d = *parsed;
        // Gives the reference below something lasting to bind to when a record has no hosts,
        // without adding an empty list to the map.
        static const std::vector<std::int64_t> kNoHosts;
        const auto found = host_map.find(r.id);
        const std::vector<std::int64_t>& hosts = found == host_map.end() ? kNoHosts : found->second;
        if (r.kind == kDomainKind) {
            const bool sub = !d.parent.empty();
            // Roots get 0 and subdomains 1, so all roots come before any subdomain.
            keyed.push_back({1, sub ? 1u : 0u,
                             {std::string(kDomainType), std::string(d.name),
                              sub ? "Subdomain of " + std::string(d.parent) : std::string(d.cdn), r.id}});
            return {};
        }
        if (r.kind != kServiceKind)
            return {};
        // Set only when exactly one host is recorded and its server is known. Otherwise the name
        // is formed without a server, from the host count and the document's fields.
        std::optional<ServerRecord> host;
        if (hosts.size() == 1)
            if (auto it = server_by_id.find(hosts.front()); it != server_by_id.end())
                host = it->second;
        // The largest value stands for no active host and sorts last. A service on servers at
        // positions 3 and 1 gets 1.
        std::uint64_t first = std::numeric_limits<std::uint64_t>::max();
        for (auto server : hosts)
            if (auto it = server_position.find(server); it != server_position.end())
                first = std::min(first, it->second);
        // Texts are copied into the entry because the parsed document lasts only for this row.
        keyed.push_back({3, first,
                         {std::string(kServiceType),
                          service_display_name(ServiceNameParts{r.kind, d.name, d.pending_confirmation, d.protocol,
                                                                d.ports, hosts.size()},
                                               host),
                          std::string(d.protocol) + " / " + std::string(d.ports), r.id}});
        return {};
    });
    if (!walked)
        return fail(walked.error());
    // Refuses the whole list rather than returning a truncated one.
    if (rows > kMaxInventoryRecords)
        return fail(AppError::refused("Inventory exceeds the 5000-record limit"));
    host_map = {};

    // Rows were read by descending id, so domains or services that tie on `second` stay newest
    // first.
    std::ranges::stable_sort(keyed, [](const Keyed& a, const Keyed& b) {
        return a.rank != b.rank ? a.rank < b.rank : a.second < b.second;
    });

    std::vector<TopologyEntry> entries;
    entries.reserve(keyed.size());
    for (auto& k : keyed)
        entries.push_back(std::move(k.entry));
    return entries;
}

Result<TopologySnapshot> read_topology_snapshot(sqlite3* db)
{
    TopologySnapshot out;
    // Opened before the first query so that entries, links and the stamp all belong to the same
    // scope.
    db::ReadScope scope(db);
    auto entries = list_topology_entries(db);
    if (!entries)
        return fail(entries.error());
    out.entries = std::move(*entries);
    out.entries.shrink_to_fit();
    // Each link goes straight into its compact form: the texts of 20,000
    // links are never all held at once.
    auto count = db::query_int64(db, "SELECT count(*) FROM resource_links");
    if (!count)
        return fail(count.error());
    // The count only sizes the vector; a missing or negative value becomes 0 before the cast to an
    // unsigned type.
    out.links.reserve(static_cast<std::size_t>(std::max<std::int64_t>(0, count->value_or(0))));
    auto st = db::Statement::prepare(
        db, "SELECT id,source_type,source_id,target_type,target_id,relation_type FROM resource_links ORDER BY id");
    if (!st)
        return fail(st.error());
    // Reused for each row. Notes are not selected, so they stay empty.
    ResourceLink link;
    auto walked = db::for_each_row(*st, [&](const db::Statement& row) -> Status {
        if (auto s = db::read_row(row, link.id, link.source_type, link.source_id, link.target_type, link.target_id,
                                  link.relation_type);
            !s)
            return fail(s.error());
        // A link with an unknown type or kind is skipped and does not fail the read.
        if (auto compact = topology_link(link))
            out.links.push_back(*compact);
        return {};
    });
    if (!walked)
        return fail(walked.error());
    out.links.shrink_to_fit();
    // Needs the complete link list, so it runs after the walk.
    derive_adjacency(out);
    // Finished after the last query. If this fails, the snapshot is dropped even though its data
    // was read.
    auto stamp = scope.finish();
    if (!stamp)
        return fail(stamp.error());
    out.stamp = std::move(*stamp);
    return out;
}

}  // namespace pelvo
