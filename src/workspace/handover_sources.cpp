#include "workspace/handover_sources.h"

#include <algorithm>
#include <unordered_map>

#include "storage/inventory_details.h"
#include "storage/row_reader.h"
#include "storage/sqlite.h"
#include "storage/topology_lists.h"
#include "workspace/markdown_text.h"

namespace pelvo {

namespace {

constexpr const char* kInventoryCountSql = "SELECT count(*) FROM operational_inventory";
constexpr const char* kInventorySql =
    "SELECT id,kind,data,hidden FROM operational_inventory ORDER BY id DESC LIMIT 5001";
constexpr const char* kHostsSql = "SELECT inventory_id,server_id FROM operational_hosts ORDER BY inventory_id,server_id";
// The lookup index alone answers this in this order, without visiting the
// table; the texts of the rows it picks then come from one scan in row order.
constexpr const char* kHistoryOrderSql =
    "SELECT resource_type,resource_id,id FROM resource_history "
    "ORDER BY resource_type,resource_id,occurred_at DESC,id DESC";
constexpr const char* kHistoryTextSql = "SELECT id,occurred_at,summary,action FROM resource_history ORDER BY id";

// A text column as a view into the current row (NULL reads as empty).
std::string_view view(const db::Statement& row, int col)
{
    auto p = reinterpret_cast<const char*>(sqlite3_column_text(row.get(), col));
    if (!p)
        return {};
    return {p, static_cast<std::size_t>(sqlite3_column_bytes(row.get(), col))};
}

std::string name_as(const ServerRecord& server, const std::vector<std::string>& column_names, ServerNaming naming)
{
    return naming == ServerNaming::Display ? server_display_name(server, column_names)
                                           : server_name_without_notes(server);
}

Result<std::vector<InventoryRecord>> read_inventory(sqlite3* db)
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
    if (!std::is_sorted(hosted.begin(), hosted.end()))
        std::sort(hosted.begin(), hosted.end());

    auto count = db::query_int64(db, kInventoryCountSql);
    if (!count)
        return fail(count.error());
    auto st = db::Statement::prepare(db, kInventorySql);
    if (!st)
        return fail(st.error());
    std::vector<InventoryRecord> records;
    records.reserve(static_cast<std::size_t>(std::clamp<std::int64_t>(count->value_or(0), 0, kMaxInventoryRecords)));
    std::int64_t rows = 0;
    std::vector<std::int64_t> host_ids;
    walked = db::for_each_row(*st, [&](const db::Statement& row) -> Status {
        if (++rows > kMaxInventoryRecords)
            return fail(AppError::refused("Inventory exceeds the 5000-record limit"));
        InventoryRecord r;
        std::string_view data;
        if (auto s = db::read_row(row, r.id, r.kind, data, r.hidden); !s)
            return fail(s.error());
        // One unreadable document must not hide all the others; the
        // start-up notice names it.
        auto first = std::lower_bound(hosted.begin(), hosted.end(), std::pair{r.id, INT64_MIN});
        host_ids.clear();
        for (auto it = first; it != hosted.end() && it->first == r.id; ++it)
            host_ids.push_back(it->second);
        auto parsed = parse_details(data);
        if (!parsed)
            return {};
        auto kept = std::make_shared<KeptDetails>(kept_as_stored(std::move(*parsed)));
        kept->hosting_server_ids = host_ids;
        r.kept = std::move(kept);
        records.push_back(std::move(r));
        return {};
    });
    if (!walked)
        return fail(walked.error());
    return records;
}

// A pending service with one known hosting server (active first, then
// archived) is named after that server, named as the document names servers.
void name_pending_services(std::vector<InventoryRecord>& inventory, const ServerListRead& servers,
                           ServerNaming naming)
{
    std::unordered_map<std::int64_t, const ServerRecord*> by_id;
    for (InventoryRecord& r : inventory) {
        if (r.kind != kServiceKind || !r.details().pending_confirmation || r.hosting_server_ids().size() != 1)
            continue;
        if (by_id.empty())
            for (const auto* list : {&servers.active, &servers.hidden})
                for (const ServerRecord& s : *list)
                    by_id.emplace(s.id, &s);
        auto host = by_id.find(r.hosting_server_ids().front());
        if (host == by_id.end())
            continue;
        ServerRecord named = *host->second;
        named.set_name(name_as(named, servers.column_names, naming));
        show_under(r, service_display_name(r, &named));
    }
}

}  // namespace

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

bool HandoverHistory::append_lines(std::string& out, int type_code, std::int64_t resource_id) const
{
    auto it = std::lower_bound(m_resources.begin(), m_resources.end(), std::pair{type_code, resource_id},
                               [](const Resource& r, const std::pair<int, std::int64_t>& key) {
                                   return std::pair{r.type_code, r.resource_id} < key;
                               });
    if (it == m_resources.end() || it->type_code != type_code || it->resource_id != resource_id)
        return false;
    for (std::size_t i = it->first_line; i < it->first_line + it->line_count; ++i)
        out.append(m_text, m_lines[i].begin, m_lines[i].end - m_lines[i].begin);
    return it->line_count > 0;
}

Result<HandoverHistory> read_handover_history(sqlite3* db)
{
    HandoverHistory history;
    std::vector<std::pair<std::int64_t, std::size_t>> wanted;  // row id, line
    {
        auto st = db::Statement::prepare(db, kHistoryOrderSql);
        if (!st)
            return fail(st.error());
        std::string last_type;
        int type_code = -1;
        HandoverHistory::Resource* current = nullptr;
        auto walked = db::for_each_row(*st, [&](const db::Statement& row) {
            const std::string_view type = view(row, 0);
            const std::int64_t id = row.int64(1);
            if (type != last_type) {
                last_type.assign(type);
                type_code = handover_type_code(type);
                current = nullptr;
            }
            if (type_code < 0)
                return;
            if (!current || current->resource_id != id) {
                history.m_resources.push_back({type_code, id, history.m_lines.size(), 0});
                current = &history.m_resources.back();
            }
            if (current->line_count >= HandoverHistory::kLinesShown)
                return;
            wanted.emplace_back(row.int64(2), history.m_lines.size());
            history.m_lines.emplace_back();
            ++current->line_count;
        });
        if (!walked)
            return fail(walked.error());
    }
    const auto by_resource = [](const HandoverHistory::Resource& a, const HandoverHistory::Resource& b) {
        return std::pair{a.type_code, a.resource_id} < std::pair{b.type_code, b.resource_id};
    };
    if (!std::is_sorted(history.m_resources.begin(), history.m_resources.end(), by_resource))
        std::sort(history.m_resources.begin(), history.m_resources.end(), by_resource);
    if (wanted.empty())
        return history;

    std::sort(wanted.begin(), wanted.end());
    auto st = db::Statement::prepare(db, kHistoryTextSql);
    if (!st)
        return fail(st.error());
    history.m_text.reserve(wanted.size() * 64);
    std::size_t next = 0;
    auto walked = db::for_each_row(*st, [&](const db::Statement& row) -> db::Walk {
        const std::int64_t id = row.int64(0);
        while (next < wanted.size() && wanted[next].first < id)
            ++next;
        if (next == wanted.size())
            return db::Walk::stop;
        if (wanted[next].first != id)
            return db::Walk::next;
        std::string& out = history.m_text;
        HandoverHistory::Line& line = history.m_lines[wanted[next].second];
        line.begin = out.size();
        out += "- ";
        append_markdown_text(out, view(row, 1));
        out += ": ";
        append_markdown_text(out, view(row, 2));
        out += " (";
        append_markdown_text(out, view(row, 3));
        out += ")\n";
        line.end = out.size();
        return db::Walk::next;
    });
    if (!walked)
        return fail(walked.error());
    return history;
}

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
    auto inventory = read_inventory(db);
    if (!inventory)
        return fail(inventory.error());
    sources.inventory = std::move(*inventory);
    // Services take their server's name before the servers are renamed.
    name_pending_services(sources.inventory, sources.servers, naming);
    for (ServerRecord& s : sources.servers.active)
        s.set_name(name_as(s, sources.servers.column_names, naming));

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
    auto history = read_handover_history(db);
    if (!history)
        return fail(history.error());
    sources.history = std::move(*history);
    return sources;
}

std::vector<HandoverSourceStatement> handover_source_statements()
{
    return {{kServerListColumnsSql, false}, {kServerListValuesSql, false}, {kServerListServersSql, false},
            {kHostsSql, false},            {kInventoryCountSql, false},   {kInventorySql, false},        {kAssetContextListSql, true},
            {kBusinessListSql, false},     {kResourceLinkListSql, false}, {kHistoryOrderSql, false},
            {kHistoryTextSql, false}};
}

}  // namespace pelvo
