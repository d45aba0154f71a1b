#include "map/map_model.h"

#include <algorithm>
#include <array>
#include <limits>
#include <unordered_map>

#include <fmt/format.h>

#include "storage/asset_context.h"
#include "storage/row_reader.h"
#include "storage/sqlite.h"
#include "storage/text.h"
#include "topology/resource_ref.h"
#include "storage/topology_lists.h"
#include "topology/topology_orderings.h"
#include "topology/topology_store.h"
#include "operational/asset_context_list.h"

namespace pelvo {

namespace {

constexpr std::array<std::string_view, 4> kSingulars{"business", "domain", "server", "service"};
constexpr std::array<std::string_view, 4> kPlurals{"businesses", "domains", "servers", "services"};

std::vector<TopologyEntry> entries_in(const std::vector<TopologyEntry>& entries, const KeySet& keys)
{
    std::vector<TopologyEntry> out;
    for (const auto& e : entries)
        if (key_set_contains(keys, entry_key(e)))
            out.push_back(e);
    return out;
}

// The lines of the focus and revealed texts that are in scope, with their
// neighbours in scope, and everything above them.
KeySet candidate_keys(const TopologySnapshot& snapshot, const KeySet& scope, const MapViewState& view)
{
    const std::string text = text::trim(view.focus_key + "\n" + view.revealed_keys);
    if (text.empty())
        return scope;
    KeySet r;
    std::string_view rest = text;
    while (!rest.empty()) {
        std::string_view line = pelvo::text::take_line(rest);
        if (!key_set_contains(scope, line))
            continue;
        r.emplace_back(line);
        for (auto& n : neighbour_keys(snapshot, line))
            if (key_set_contains(scope, n))
                r.push_back(std::move(n));
    }
    make_key_set(r);
    return walk_keys(snapshot.parents, r, scope);
}

// What of `candidates` stays: in scope, not hidden, and not below a
// collapsed resource unless also reached from outside every collapsed branch.
KeySet visible_keys(const TopologySnapshot& snapshot, const KeySet& scope, const KeySet& candidates,
                    const KeySet& hidden, const KeySet& collapsed)
{
    const KeySet below = walk_keys(snapshot.children, collapsed, scope);
    KeySet top = keys_without_marked_parent(collapsed, snapshot.parents, below);
    if (!collapsed.empty() && top.empty())
        top.push_back(collapsed.front());
    // A collapsed resource's own parent is outside its branch by nature, so
    // it stays without opening its branch; only what lies below a collapsed
    // resource and also hangs from outside spreads downwards, and not
    // through another collapsed resource.
    KeySet spreading;
    KeySet reach;
    for (const auto& k : keys_with_outside_parent(snapshot.parents, below, scope))
        (key_set_contains(collapsed, k) ? reach : spreading).push_back(k);
    KeySet open_scope;
    std::ranges::set_difference(scope, collapsed, std::back_inserter(open_scope));
    for (auto& k : walk_keys(snapshot.children, spreading, open_scope))
        reach.push_back(std::move(k));
    make_key_set(reach);
    KeySet out;
    for (const auto& k : candidates) {
        if (!key_set_contains(scope, k) || key_set_contains(hidden, k))
            continue;
        if (key_set_contains(below, k) && !key_set_contains(top, k) && !key_set_contains(reach, k))
            continue;
        out.push_back(k);
    }
    return out;
}

void grouped_overview(MapModel& out, const TopologySnapshot& snapshot, const KeySet& visible)
{
    std::array<int, 4> counts{};
    for (const auto& e : snapshot.entries) {
        for (std::size_t p = 0; p < kResourceTypes.size(); ++p)
            if (e.kind == kResourceTypes[p] && key_set_contains(visible, entry_key(e)))
                ++counts[p];
    }
    for (std::size_t p = 0; p < counts.size(); ++p) {
        if (counts[p] == 0)
            continue;
        MapNode n;
        n.detail = "Open this group to browse assets";
        n.kind = kResourceTypes[p];
        n.label = text::counted(static_cast<long long>(counts[p]), kSingulars[p], kPlurals[p]);
        n.child_count = counts[p];
        n.x = kMapLeftMargin + kMapColumnStep * static_cast<float>(p);
        n.y = kMapTopMargin;
        n.collapsed = true;
        n.group = true;
        out.nodes.push_back(std::move(n));
    }
    out.height = kMapOverviewHeight;
    out.page_index = 0;
    out.page_count = 1;
    out.summary = text::counted(static_cast<long long>(visible.size()), "asset", "assets") +
                  " in this scope | Open a group or search any asset";
    out.status = "Group counts are an overview, not connection links. Choose a business above to narrow the scope.";
}

std::string page_count(std::string_view filter, std::size_t total)
{
    const auto n = static_cast<long long>(total);
    if (filter == kBusinessType)
        return text::counted(n, "business", "businesses");
    if (filter == kServiceType)
        return text::counted(n, "service", "services");
    if (filter == kDomainType)
        return text::counted(n, "domain", "domains");
    if (filter == kServerType)
        return text::counted(n, "server", "servers");
    return text::counted(n, "asset", "assets");
}

void paged_diagram(MapModel& out, const TopologySnapshot& snapshot, const MapViewState& view, const KeySet& scope,
                   const KeySet& visible, const KeySet& hidden, const KeySet& collapsed)
{
    std::vector<TopologyEntry> candidates;
    const bool any_kind = view.kind_filter.empty() || view.kind_filter == kBrowseAll;
    for (const auto& e : snapshot.entries)
        if ((any_kind || e.kind == view.kind_filter) && key_set_contains(visible, entry_key(e)))
            candidates.push_back(e);
    if (!view.focus_key.empty())
        sort_nodes_focused_first(candidates, view.focus_key);

    const std::size_t total = candidates.size();
    const std::size_t pages = std::max<std::size_t>(1, (total + kMapPageSize - 1) / kMapPageSize);
    const std::size_t page = std::clamp<std::size_t>(static_cast<std::size_t>(std::max(view.page_index, 0)), 0,
                                                     pages - 1);
    const std::size_t offset = page * kMapPageSize;
    const KeySet page_keys = page_node_key_set(candidates, offset, kMapPageSize);

    const KeySet upward = walk_keys(snapshot.parents, page_keys, visible);
    std::vector<TopologyEntry> context;
    for (const auto& e : snapshot.entries) {
        const std::string key = entry_key(e);
        if (key_set_contains(upward, key) && !key_set_contains(page_keys, key))
            context.push_back(e);
    }
    if (!view.focus_key.empty())
        sort_nodes_scope_first(context, walk_keys(snapshot.parents, line_key_set(view.focus_key), visible));
    const std::size_t outside = context.size() > kMapContextLimit ? context.size() - kMapContextLimit : 0;
    context.resize(std::min(context.size(), kMapContextLimit));
    KeySet shown_keys = page_keys;
    for (const auto& e : context)
        shown_keys.push_back(entry_key(e));
    make_key_set(shown_keys);
    const std::size_t context_count = shown_keys.size() - page_keys.size();

    out.page_index = static_cast<int>(page);
    out.page_count = static_cast<int>(std::min<std::size_t>(pages, std::numeric_limits<int>::max()));
    const std::size_t first = total == 0 ? 0 : offset + 1;
    const std::size_t last = std::min(offset + kMapPageSize, total);
    out.summary = fmt::format("{}-{} of {} | {}", first, last, page_count(view.kind_filter, total),
                              text::counted(static_cast<long long>(context_count), "context asset", "context assets"));
    if (outside > 0)
        out.summary += " | " + text::counted(static_cast<long long>(outside), "ancestor", "ancestors") +
                       " outside this page; focus an asset to inspect";

    MapDiagram diagram =
        lay_out_map_diagram(entries_in(snapshot.entries, shown_keys), snapshot, scope, hidden, collapsed);
    out.height = 80.0 + 108.0 * *std::ranges::max_element(diagram.rows);
    std::size_t omitted = 0;
    if (diagram.links.size() > kMapLinkLimit) {
        sort_links_by_priority(diagram.links, view.focus_key);
        omitted = diagram.links.size() - kMapLinkLimit;
        diagram.links.resize(kMapLinkLimit);
    }
    out.nodes = std::move(diagram.nodes);
    out.links = std::move(diagram.links);
    out.status = text::counted(static_cast<long long>(visible.size()), "asset", "assets") +
                 " in scope. Select a node to trace links; + / - expands or collapses its branch.";
    if (omitted > 0)
        out.status += fmt::format(" {} additional links omitted here; focus an asset to inspect its connections.",
                                  omitted);
}

// The businesses' contexts only: the grid needs no other asset's.
Result<std::unordered_map<std::int64_t, AssetContextRecord>> list_business_contexts(sqlite3* db)
{
    auto st = db::Statement::prepare(db, "SELECT resource_id,data,verified_at,verified_by,verified_at IS NULL OR "
                                         "datetime(verified_at)<datetime('now','-90 days') FROM asset_context "
                                         "WHERE resource_type=?1");
    if (!st)
        return fail(st.error());
    st->bind(1, kBusinessType);
    std::unordered_map<std::int64_t, AssetContextRecord> map;
    std::string data;
    auto walked = db::for_each_row(*st, [&](const db::Statement& row) -> Status {
        AssetContextRecord record;
        record.resource_type = std::string(kBusinessType);
        if (auto s = db::read_row(row, record.resource_id, data, record.verified_at, record.verified_by,
                                  record.review_due);
            !s)
            return fail(s.error());
        // Unreadable text lists as an empty context, as every list shows it.
        record.context = stored_asset_context(data);
        map.insert_or_assign(record.resource_id, std::move(record));
        return {};
    });
    if (!walked)
        return fail(walked.error());
    return map;
}

// Whether the lower-cased "<kind> <label> <detail>" holds `needle` (lower
// case, not empty). `hay` is scratch space, kept between calls so that the
// usual ASCII entry costs no allocation.
bool entry_matches(std::string& hay, std::string_view kind, std::string_view label, std::string_view detail,
                   std::string_view needle)
{
    hay.assign(kind);
    hay += ' ';
    hay += label;
    hay += ' ';
    hay += detail;
    bool ascii = true;
    for (char& c : hay) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x80) {
            ascii = false;
            break;
        }
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    if (!ascii)
        hay = text::unicode_lower(std::string(kind) + " " + std::string(label) + " " + std::string(detail));
    return hay.find(needle) != std::string::npos;
}

}  // namespace

MapResourceSearch search_topology_entries(const std::vector<TopologyEntry>& entries, std::string_view query,
                                          bool texts)
{
    const std::string needle = text::unicode_lower(text::trim_view(query));
    MapResourceSearch out;
    std::string hay;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& e = entries[i];
        if (!needle.empty() && !entry_matches(hay, e.kind, e.label, e.detail, needle))
            continue;
        if (texts) {
            out.labels.push_back(e.kind + ": " + e.label);
            out.keys.push_back(entry_key(e));
        }
        out.positions.push_back(i);
    }
    return out;
}

MapModel build_map_view(const TopologySnapshot& snapshot, const std::vector<BusinessRecord>& businesses,
                        const MapViewState& view)
{
    MapModel out;
    if (view.entry_texts) {
        out.resource_choices.reserve(snapshot.entries.size());
        out.resource_keys.reserve(snapshot.entries.size());
        for (const auto& e : snapshot.entries) {
            out.resource_choices.push_back(e.kind + ": " + e.label);
            out.resource_keys.push_back(entry_key(e));
        }
    }
    out.group_choices.emplace_back(kAllBusinessesChoice);
    for (const auto& b : businesses)
        out.group_choices.push_back(b.name);
    out.group_index = view.group_index < 0 || static_cast<std::size_t>(view.group_index) >= out.group_choices.size()
                          ? 0
                          : view.group_index;

    // Scope: the chosen business and everything below it, or everything.
    const KeySet all_keys = node_key_set(snapshot.entries);
    KeySet scope = all_keys;
    if (out.group_index > 0) {
        const auto& chosen = businesses[static_cast<std::size_t>(out.group_index - 1)];
        const KeySet reached = walk_keys(snapshot.children, {resource_key(kBusinessType, chosen.id)}, all_keys);
        scope.clear();
        std::ranges::set_intersection(reached, all_keys, std::back_inserter(scope));
    }
    const KeySet hidden = line_key_set(view.hidden_keys);
    const KeySet collapsed = line_key_set(view.collapsed_keys);
    const KeySet visible = visible_keys(snapshot, scope, candidate_keys(snapshot, scope, view), hidden, collapsed);
    out.hidden_count = static_cast<int>(scope.size() - visible.size());

    // What this scope can show again, in the order the diagram uses.
    std::vector<TopologyEntry> restorable;
    for (const auto& e : snapshot.entries) {
        const std::string key = entry_key(e);
        if (key_set_contains(scope, key) && (key_set_contains(hidden, key) || key_set_contains(collapsed, key)))
            restorable.push_back(e);
    }
    sort_nodes_by_business_group(restorable, snapshot.parents, scope);
    for (const auto& e : restorable) {
        const std::string key = entry_key(e);
        const char* verb = key_set_contains(hidden, key) ? "Show " : "Expand ";
        out.restore_labels.push_back(verb + e.kind + ": " + e.label);
        out.restore_keys.push_back(key);
    }

    out.overview = visible.size() >= kMapOverviewThreshold && view.focus_key.empty() && view.kind_filter.empty();
    if (out.overview)
        grouped_overview(out, snapshot, visible);
    else
        paged_diagram(out, snapshot, view, scope, visible, hidden, collapsed);
    if (text::trim_view(view.search_query).empty()) {
        // Every entry: the choices above are the results.
        out.search.positions.resize(snapshot.entries.size());
        for (std::size_t i = 0; i < snapshot.entries.size(); ++i)
            out.search.positions[i] = i;
        out.search.all_choices = true;
    } else {
        out.search = search_topology_entries(snapshot.entries, view.search_query, view.entry_texts);
    }
    return out;
}

Result<std::vector<MapBusinessRow>> list_map_business_rows(sqlite3* db, bool hidden, std::string_view search)
{
    auto contexts = list_business_contexts(db);
    if (!contexts)
        return fail(contexts.error());
    auto rows = list_business_rows(db, hidden);
    if (!rows)
        return fail(rows.error());
    const std::string needle = text::unicode_lower(text::trim_view(search));
    const AssetContextRecord none;
    std::vector<MapBusinessRow> out;
    for (auto& b : *rows) {
        const auto at = contexts->find(b.id);
        const AssetContextRecord* found = at == contexts->end() ? nullptr : &at->second;
        const AssetContextRecord& ctx = found ? *found : none;
        if (!needle.empty()) {
            const std::string contact = found ? build_contact_search_text(ctx.context) : std::string();
            const std::string hay = text::unicode_lower(b.name + " " + b.tags + " " + b.notes + " " + contact);
            if (hay.find(needle) == std::string::npos)
                continue;
        }
        out.push_back({std::move(b.name), format_contact_summary(ctx.context) + " | " + format_check_status(ctx),
                       std::move(b.tags), b.id});
    }
    return out;
}

Result<MapModel> build_topology_model(sqlite3* db, const TopologySnapshot& snapshot, const MapViewState& view)
{
    auto rows = list_map_business_rows(db, view.show_hidden_businesses, view.business_search);
    if (!rows)
        return fail(rows.error());
    auto businesses = list_businesses(db);
    if (!businesses)
        return fail(businesses.error());
    MapModel out = build_map_view(snapshot, *businesses, view);
    out.business_rows = std::move(*rows);
    return out;
}

}  // namespace pelvo
