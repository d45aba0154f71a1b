/*
 * Reads what the handover document is built from: servers, inventory, contexts, businesses and
 * links, plus recent history lines on request. load_handover_sources runs the reads in a fixed
 * order, because naming a pending service needs the server lists first, and it gives up at the
 * first failure. Links are held compactly, with type codes and offsets into one shared text, and
 * resource_links expands them into ordinary records. HandoverHistory stands apart: it prepares its
 * reader once and then appends Markdown lines for one resource at a time.
 */
#include "workspace/handover_sources.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>

#include "storage/inventory_details.h"
#include "storage/row_reader.h"
#include "storage/sqlite.h"
#include "storage/topology_lists.h"
#include "workspace/markdown_text.h"

namespace pelvo {

namespace {

constexpr const char* kInventoryCountSql = "SELECT count(*) FROM operational_inventory";
// Hidden records are read too. The limit is one row above the 5000 allowed, so that an oversized
// inventory shows itself and is refused rather than silently cut short.
constexpr const char* kInventorySql =
    "SELECT id,kind,data,hidden FROM operational_inventory ORDER BY id DESC LIMIT 5001";
constexpr const char* kHostsSql = "SELECT inventory_id,server_id FROM operational_hosts ORDER BY inventory_id,server_id";

// A pending service with one known hosting server (active first, then
// archived) is named after that server, named as the document names servers
// (as `active` already is).
class PendingNames {
public:
    PendingNames(const ServerList& active, const ServerListRead& servers, ServerNaming naming)
        : m_active(active), m_servers(servers), m_naming(naming)
    {
    }

    // Falls back to the record's own name unless it is a pending service with exactly one host and
    // that host is in one of the two server lists.
    std::string shown(std::int64_t kind, const Details& d, std::span<const std::int64_t> hosts)
    {
        if (kind != kServiceKind || !d.pending_confirmation || hosts.size() != 1)
            return d.name;
        // The hidden servers are named and the id map is filled only when the first such service
        // turns up; an inventory without one never pays for it. A filled `m_hidden` also marks the
        // map as ready.
        if (!m_hidden) {
            m_hidden = named_servers(m_servers.hidden, m_servers.column_names, m_naming);
            // emplace keeps the entry already there, so an id found in both lists resolves to the
            // active server. The cast gives both list elements the same pointer type, which the
            // braced list needs.
            for (const ServerList* list : {&m_active, static_cast<const ServerList*>(&*m_hidden)})
                for (const ServerRecord s : *list)
                    m_byId.emplace(s.id(), s);
        }
        auto host = m_byId.find(hosts.front());
        if (host == m_byId.end())
            return d.name;
        return service_display_name(
            ServiceNameParts{kServiceKind, d.name, true, d.protocol, d.ports, hosts.size()}, host->second);
    }

private:
    // Both lists are held by reference and must outlive this object.
    const ServerList& m_active;
    const ServerListRead& m_servers;
    ServerNaming m_naming;
    std::optional<ServerList> m_hidden;
    std::unordered_map<std::int64_t, ServerRecord> m_byId;
};

Result<InventoryRecords> read_inventory(sqlite3* db, const ServerList& active, const ServerListRead& servers,
                                        ServerNaming naming)
{
    auto hosts = db::Statement::prepare(db, kHostsSql);
    if (!hosts)
        return fail(hosts.error());
    std::vector<std::pair<std::int64_t, std::int64_t>> hosted;  // record, server; sorted
    auto walked = db::for_each_row(*hosts, [&](const db::Statement& row) -> Status {
        std::int64_t record_id = 0, server_id = 0;
        if (auto s = db::read_row(row, record_id, server_id); !s)
            return fail(s.error());
        hosted.emplace_back(record_id, server_id);
        return {};
    });
    if (!walked)
        return fail(walked.error());
    // The binary search below relies on this order. The query already asks for it, so normally
    // only the linear check is paid.
    if (!std::is_sorted(hosted.begin(), hosted.end()))
        std::sort(hosted.begin(), hosted.end());

    auto count = db::query_int64(db, kInventoryCountSql);
    if (!count)
        return fail(count.error());
    auto st = db::Statement::prepare(db, kInventorySql);
    if (!st)
        return fail(st.error());
    InventoryRecords::Builder records;
    // The count only sizes the reservation, so it is clamped to the allowed range; the limit
    // itself is enforced row by row below.
    records.reserve(static_cast<std::size_t>(std::clamp<std::int64_t>(count->value_or(0), 0, kMaxInventoryRecords)));
    std::int64_t rows = 0;
    std::vector<std::int64_t> host_ids;
    PendingNames names(active, servers, naming);
    walked = db::for_each_row(*st, [&](const db::Statement& row) -> Status {
        if (++rows > kMaxInventoryRecords)
            return fail(AppError::refused("Inventory exceeds the 5000-record limit"));
        InventoryFlags r;
        std::string_view data;
        if (auto s = db::read_row(row, r.id, r.kind, data, r.hidden); !s)
            return fail(s.error());
        // One unreadable document must not hide all the others; the
        // start-up notice names it.
        auto first = std::lower_bound(hosted.begin(), hosted.end(), std::pair{r.id, INT64_MIN});
        // INT64_MIN sorts before any other server id, so `first` is the record's first pair. With
        // pairs (3,7), (5,2), (5,9) and record 5, it stands at (5,2) and the loop collects 2 and
        // 9. The buffer is reused, hence the clear.
        host_ids.clear();
        for (auto it = first; it != hosted.end() && it->first == r.id; ++it)
            host_ids.push_back(it->second);
        auto parsed = parse_details(data);
        // Success here lets the walk go on; the skipped row has still counted towards the limit.
        if (!parsed)
            return {};
        const std::string shown = names.shown(r.kind, *parsed, host_ids);
        records.add(r, *parsed, {shown, {}, std::nullopt}, host_ids);
        return {};
    });
    if (!walked)
        return fail(walked.error());
    return std::move(records).finish();
}

}  // namespace

// The position in the table is the code, so the order must match handover_type_code. A code
// outside 0 to 3, such as the -1 for an unknown type, gives an empty name.
std::string_view handover_type_name(int type_code)
{
    static constexpr std::string_view kNames[] = {"business", "domain", "server", "service"};
    return type_code >= 0 && type_code < 4 ? kNames[type_code] : std::string_view();
}

int handover_type_code(std::string_view resource_type)
{
    if (resource_type == "business")
        return 0;
    if (resource_type == "domain")
        return 1;
    if (resource_type == "server")
        return 2;
    if (resource_type == "service")
        return 3;
    return -1;
}

Result<HandoverHistory> HandoverHistory::prepare(sqlite3* db)
{
    auto reader = RecentHistoryReader::prepare(db);
    if (!reader)
        return fail(reader.error());
    return HandoverHistory(std::move(*reader));
}

// Returns whether any line was added, so a caller can tell an empty history from a written one.
// The read comes before the first append, so a failure leaves `out` as it was.
Result<bool> HandoverHistory::append_lines(std::string& out, std::string_view resource_type, std::int64_t resource_id)
{
    auto lines = m_reader.read(resource_type, resource_id, kLinesShown);
    if (!lines)
        return fail(lines.error());
    for (const HistoryLine& line : *lines) {
        out += "- ";
        append_markdown_text(out, line.occurred_at);
        out += ": ";
        append_markdown_text(out, line.summary);
        out += " (";
        append_markdown_text(out, line.action);
        out += ")\n";
    }
    return !lines->empty();
}

// Rebuilds full records with strings of their own, which no longer depend on the shared text. A
// type that was not recognised on reading comes out with an empty name.
std::vector<ResourceLink> HandoverLinks::resource_links() const
{
    std::vector<ResourceLink> out;
    out.reserve(m_links.size());
    for (const Link& link : m_links)
        out.push_back({.source_type = std::string(handover_type_name(link.source_type)),
                       .source_id = link.source_id,
                       .target_type = std::string(handover_type_name(link.target_type)),
                       .target_id = link.target_id,
                       .relation_type = std::string(relation(link)),
                       .notes = std::string(notes(link))});
    return out;
}

Result<HandoverLinks> read_handover_links(sqlite3* db)
{
    auto st = db::Statement::prepare(db, kResourceLinkListSql);
    if (!st)
        return fail(st.error());
    HandoverLinks links;
    // Stores offsets rather than views, because the shared text may move as it grows. Starting
    // from empty text, a relation of 4 bytes gets begin 0 and size 4, and notes of 2 bytes get
    // begin 4 and size 2.
    auto keep = [&](std::string_view text, std::uint32_t& begin, std::uint32_t& size) {
        begin = static_cast<std::uint32_t>(links.m_text.size());
        size = static_cast<std::uint32_t>(text.size());
        links.m_text += text;
    };
    auto walked = db::for_each_row(*st, [&](const db::Statement& row) -> Status {
        HandoverLinks::Link link;
        std::int64_t id = 0;
        std::string_view source_type, target_type, relation, notes;
        if (auto s = db::read_row(row, id, source_type, link.source_id, target_type, link.target_id, relation, notes);
            !s)
            return fail(s.error());
        link.source_type = handover_type_code(source_type);
        link.target_type = handover_type_code(target_type);
        keep(relation, link.relation_begin, link.relation_size);
        keep(notes, link.notes_begin, link.notes_size);
        links.m_links.push_back(link);
        return {};
    });
    if (!walked)
        return fail(walked.error());
    return links;
}

Result<HandoverSources> load_handover_sources(sqlite3* db, std::string_view utc_now, ServerNaming naming)
{
    HandoverSources sources;
    auto servers = read_server_list(db);
    if (!servers)
        return fail(servers.error());
    sources.servers = std::move(*servers);
    // Kept apart from `sources.servers.active` while the inventory is read, as read_inventory
    // holds a reference to it; only afterwards does the named list replace the one that was read.
    ServerList active = named_servers(sources.servers.active, sources.servers.column_names, naming);
    auto inventory = read_inventory(db, active, sources.servers, naming);
    if (!inventory)
        return fail(inventory.error());
    sources.inventory = std::move(*inventory);
    sources.servers.active = std::move(active);

    auto contexts = list_asset_contexts(db, utc_now);
    if (!contexts)
        return fail(contexts.error());
    sources.contexts = std::move(*contexts);
    auto businesses = list_businesses(db);
    if (!businesses)
        return fail(businesses.error());
    sources.businesses = std::move(*businesses);
    auto links = read_handover_links(db);
    if (!links)
        return fail(links.error());
    sources.links = std::move(*links);
    return sources;
}

}  // namespace pelvo
