#include "map/map_layout.h"

#include <algorithm>
#include <climits>
#include <deque>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "topology/resource_ref.h"

namespace pelvo {

namespace {

int column_of(std::string_view kind)
{
    if (kind == kBusinessType)
        return 0;
    if (kind == kDomainType)
        return 1;
    if (kind == kServerType)
        return 2;
    return 3;
}

int row_of(float y)
{
    const int row = static_cast<int>((y - kMapTopMargin) / kMapRowStep);
    return std::max(row, 0);
}

float y_of(int row) { return kMapTopMargin + kMapRowStep * static_cast<float>(row); }

// Running k of n, where n was counted beforehand.
struct Spread {
    int total = 0;
    int used = 0;
    float next() { return static_cast<float>(++used) / static_cast<float>(total + 1); }
};

struct Candidate {
    const TopologyLink* link;
    std::size_t source;
    std::size_t target;
    bool leaves_right;
    bool enters_right;
    int gap_a;
    int gap_b;
    int row_key;
};

std::string port_key(const std::string& key, bool right) { return key + (right ? "|r" : "|l"); }

}  // namespace

KeySet walk_keys(const KeyLists& adjacency, const KeySet& start, const KeySet& allowed)
{
    std::unordered_set<std::string> seen(start.begin(), start.end());
    KeySet result = start;
    std::deque<std::string> queue(start.begin(), start.end());
    while (!queue.empty()) {
        const std::string key = std::move(queue.front());
        queue.pop_front();
        for (const auto& next : adjacency.of(key)) {
            if (!key_set_contains(allowed, next) || !seen.insert(next).second)
                continue;
            result.push_back(next);
            queue.push_back(next);
        }
    }
    make_key_set(result);
    return result;
}

MapDiagram lay_out_map_diagram(const std::vector<TopologyEntry>& shown, const TopologySnapshot& snapshot,
                               const KeySet& scope, const KeySet& hidden, const KeySet& collapsed)
{
    std::vector<TopologyEntry> order = shown;
    const KeySet shown_keys = node_key_set(shown);
    sort_nodes_by_business_group(order, snapshot.parents, shown_keys);
    const IdSet server_ids = node_id_set_of_kind(shown, kServerType);
    const IdSet service_ids = node_id_set_of_kind(shown, kServiceType);
    auto has_id = [](const IdSet& set, std::int64_t id) { return std::ranges::binary_search(set, id); };

    // A service stands beside the server of its first hosting link.
    std::unordered_map<std::int64_t, std::int64_t> server_of;
    std::unordered_map<std::int64_t, int> hosted_count;
    for (const auto& l : snapshot.links) {
        if (l.relation_type() != "hosted_on" || l.source_type() != kServiceType || l.target_type() != kServerType)
            continue;
        if (!has_id(service_ids, l.source_id) || !has_id(server_ids, l.target_id))
            continue;
        if (server_of.emplace(l.source_id, l.target_id).second)
            ++hosted_count[l.target_id];
    }

    std::unordered_map<std::int64_t, int> server_row;
    int server_rows = 0;
    for (const auto& e : order) {
        if (e.kind != kServerType)
            continue;
        server_row[e.id] = server_rows;
        auto it = hosted_count.find(e.id);
        server_rows += std::max(1, it == hosted_count.end() ? 0 : it->second);
    }

    MapDiagram out;
    std::array<int, 4> counter{0, 0, server_rows, server_rows};
    std::unordered_map<std::int64_t, int> placed_beside;
    std::unordered_map<std::string, std::size_t> position;
    out.nodes.reserve(order.size());
    for (const auto& e : order) {
        const std::string key = entry_key(e);
        const int column = column_of(e.kind);
        int row = 0;
        if (e.kind == kServerType) {
            row = server_row[e.id];
        } else if (auto host = e.kind == kServiceType ? server_of.find(e.id) : server_of.end();
                   host != server_of.end()) {
            row = server_row[host->second] + placed_beside[host->second]++;
        } else {
            row = counter[static_cast<std::size_t>(column)]++;
        }
        MapNode node;
        const bool is_collapsed = key_set_contains(collapsed, key);
        node.detail = is_collapsed ? e.detail + " | Branch collapsed" : e.detail;
        node.kind = e.kind;
        node.label = e.label;
        node.id = static_cast<std::int32_t>(e.id);
        node.x = kMapLeftMargin + kMapColumnStep * static_cast<float>(column);
        node.y = y_of(row);
        node.collapsed = is_collapsed;
        for (const auto& child : snapshot.children.of(key))
            if (key_set_contains(scope, child) && !key_set_contains(hidden, child))
                ++node.child_count;
        position.emplace(key, out.nodes.size());
        out.nodes.push_back(std::move(node));
    }

    // Domains, then businesses, move up beside the highest row below them.
    auto anchor_column = [&](int column, std::vector<std::string_view> tracked) {
        std::vector<std::pair<int, std::size_t>> anchors;
        for (std::size_t i = 0; i < out.nodes.size(); ++i) {
            const MapNode& n = out.nodes[i];
            if (column_of(n.kind) != column)
                continue;
            int anchor = row_of(n.y);
            for (const auto& k : walk_keys(snapshot.children, {resource_key(n.kind, n.id)}, shown_keys)) {
                auto at = position.find(k);
                if (at == position.end())
                    continue;
                const MapNode& d = out.nodes[at->second];
                if (std::ranges::find(tracked, std::string_view(d.kind)) != tracked.end())
                    anchor = std::min(anchor, row_of(d.y));
            }
            anchors.emplace_back(anchor, i);
        }
        std::ranges::sort(anchors);
        std::unordered_set<int> taken;
        int rows = 0;
        for (const auto& [anchor, i] : anchors) {
            int row = anchor;
            while (taken.contains(row))
                ++row;
            taken.insert(row);
            rows = std::max(rows, row + 1);
            out.nodes[i].y = y_of(row);
        }
        return rows;
    };
    out.rows[1] = anchor_column(1, {kServerType});
    out.rows[0] = anchor_column(0, {kDomainType, kServerType});
    out.rows[2] = counter[2];
    out.rows[3] = counter[3];

    // Candidates, then a counting pass, so every port, lane and detour
    // spreads its users evenly.
    std::vector<Candidate> candidates;
    std::unordered_map<std::string, Spread> ports;
    std::map<int, Spread> lanes;
    std::unordered_map<int, Spread> detours;
    for (const auto& l : snapshot.links) {
        auto s = position.find(resource_key(l.source_type(), l.source_id));
        auto t = position.find(resource_key(l.target_type(), l.target_id));
        if (s == position.end() || t == position.end())
            continue;
        const MapNode& sn = out.nodes[s->second];
        const MapNode& tn = out.nodes[t->second];
        const int cs = std::max(0, static_cast<int>((sn.x - kMapLeftMargin) / kMapColumnStep));
        const int ct = std::max(0, static_cast<int>((tn.x - kMapLeftMargin) / kMapColumnStep));
        Candidate c{&l, s->second, t->second, ct >= cs, cs >= ct, ct < cs ? cs - 1 : cs, cs < ct ? ct - 1 : ct,
                    static_cast<int>(std::min<float>(sn.y, static_cast<float>(INT_MAX)))};
        ++ports[port_key(s->first, c.leaves_right)].total;
        ++ports[port_key(t->first, c.enters_right)].total;
        ++lanes[c.gap_a].total;
        if (c.gap_b != c.gap_a) {
            ++lanes[c.gap_b].total;
            ++detours[c.row_key].total;
        }
        candidates.push_back(c);
    }
    const IdSet parented = contains_target_ids(snapshot.links);
    auto lane_x = [&](int gap) {
        return kMapColumnStep * static_cast<float>(gap) + kMapLeftMargin + kMapNodeWidth + 8 + 64 * lanes[gap].next();
    };
    out.links.reserve(candidates.size());
    for (const auto& c : candidates) {
        const TopologyLink& l = *c.link;
        const MapNode& sn = out.nodes[c.source];
        const MapNode& tn = out.nodes[c.target];
        const std::string source_key = resource_key(l.source_type(), l.source_id);
        const std::string target_key = resource_key(l.target_type(), l.target_id);
        const float source_offset = 8 + 50 * ports[port_key(source_key, c.leaves_right)].next();
        const float target_offset = 8 + 50 * ports[port_key(target_key, c.enters_right)].next();
        MapLink m;
        m.lane_a_x = lane_x(c.gap_a);
        if (c.gap_b == c.gap_a) {
            m.lane_b_x = m.lane_a_x;
            m.mid_y = tn.y + target_offset;
        } else {
            m.lane_b_x = lane_x(c.gap_b);
            m.mid_y = sn.y + 92 + 14 * detours[c.row_key].next();
        }
        m.start_x = sn.x + (c.leaves_right ? kMapNodeWidth : 0);
        m.start_y = sn.y + source_offset;
        m.end_x = tn.x + (c.enters_right ? kMapNodeWidth : 0);
        m.end_y = tn.y + target_offset;
        m.relation = l.relation_type();
        std::ranges::replace(m.relation, '_', ' ');
        m.description = sn.label + " -> " + m.relation + " -> " + tn.label;
        m.source_key = source_key;
        m.target_key = target_key;
        m.id = static_cast<std::int32_t>(l.id);
        m.drawn = true;
        m.end_on_right = c.enters_right;
        const std::string_view kind = l.relation_type();
        m.structural = kind == "contains" || kind == "origin_on" || kind == "resolves_to" || kind == "hosted_on" ||
                       (kind == "owns" && l.target_type() == kDomainType &&
                        !std::ranges::binary_search(parented, l.target_id));
        out.links.push_back(std::move(m));
    }
    return out;
}

}  // namespace pelvo
