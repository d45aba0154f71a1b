/*
 * Puts map entries and links into their fixed orders and builds the sorted, duplicate-free sets
 * used for lookups. Each sort orders small records that hold an index, then moves the entries or
 * links into a new vector, so ties keep their earlier order. Sorts can therefore be layered: the
 * last one called decides first and earlier ones break its ties. Membership is a binary search, so
 * a KeySet passed in must already be sorted, as the set builders here leave it.
 */
#include "topology/topology_orderings.h"

#include <algorithm>
#include <utility>

namespace pelvo {

namespace {

// Sorting comes first because unique only drops equal neighbours: 3,1,3 becomes 1,3,3 and then
// 1,3.
template <class T>
std::vector<T> make_set(std::vector<T> items)
{
    std::ranges::stable_sort(items);
    auto [first, last] = std::ranges::unique(items);
    items.erase(first, last);
    return items;
}

// Stable partition that keeps the order on both sides.
template <class T, class Pred>
void members_first(std::vector<T>& items, Pred is_member)
{
    // Membership is negated because false sorts before true. It is worked out once per item,
    // before anything is moved. With members at 1 and 3 of four items, the final order is 1,3,0,2.
    std::vector<std::pair<bool, std::size_t>> keys;
    keys.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i)
        keys.emplace_back(!is_member(items[i]), i);
    std::ranges::stable_sort(keys, [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<T> out;
    out.reserve(items.size());
    for (const auto& k : keys)
        out.push_back(std::move(items[k.second]));
    items = std::move(out);
}

// The colon belongs to the prefix, so only keys of exactly this type match.
constexpr std::string_view kBusinessPrefix = "business:";

}  // namespace

std::string entry_key(const TopologyEntry& entry) { return resource_key(entry.kind, entry.id); }

bool key_set_contains(const KeySet& set, std::string_view key)
{
    return std::ranges::binary_search(set, key, std::less<>{});
}

void make_key_set(KeySet& keys) { keys = make_set(std::move(keys)); }

// An empty `focused` changes nothing, since an entry key always contains a colon.
void sort_nodes_focused_first(std::vector<TopologyEntry>& entries, std::string_view focused)
{
    members_first(entries, [&](const TopologyEntry& e) { return entry_key(e) == focused; });
}

void sort_nodes_scope_first(std::vector<TopologyEntry>& entries, const KeySet& scope)
{
    members_first(entries, [&](const TopologyEntry& e) { return key_set_contains(scope, entry_key(e)); });
}

KeySet ancestor_key_set(std::string_view key, const KeyLists& parents, const KeySet& within)
{
    // Holds keys in the order found, so it is searched linearly and sorted only at the end.
    // Checking it before queuing a parent is what ends the walk when links form a cycle.
    KeySet seen{std::string(key)};
    std::vector<std::string> pending{std::string(key)};
    while (!pending.empty()) {
        // Moved out before the pop, because the pushes below may reuse or reallocate that slot.
        std::string current = std::move(pending.back());
        pending.pop_back();
        for (const auto& parent : parents.of(current)) {
            // A parent outside `within` also cuts off everything above it on that path. If
            // service:5 has parent server:2 and that has business:1, leaving out server:2 yields
            // just service:5.
            if (!key_set_contains(within, parent) || std::ranges::find(seen, parent) != seen.end())
                continue;
            seen.push_back(parent);
            pending.push_back(parent);
        }
    }
    make_key_set(seen);
    return seen;
}

void sort_nodes_by_business_group(std::vector<TopologyEntry>& entries, const KeyLists& parents,
                                  const KeySet& list_keys)
{
    struct Key {
        bool no_business = true;
        std::string business;
        std::size_t position = 0;
    };
    std::vector<Key> keys(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        keys[i].position = i;
        // The set is in byte order, so the first business found is the smallest as text:
        // business:10 wins over business:9. A business counts among its own ancestors and so
        // always has a group.
        for (const auto& k : ancestor_key_set(entry_key(entries[i]), parents, list_keys)) {
            if (k.size() >= 9 && k.starts_with(kBusinessPrefix)) {
                keys[i].no_business = false;
                keys[i].business = k;
                break;
            }
        }
    }
    std::ranges::stable_sort(keys, [&](const Key& a, const Key& b) {
        if (a.no_business != b.no_business)
            return !a.no_business;
        if (a.business != b.business)
            return a.business < b.business;
        // Entries are only read here; moving them starts once the sort is done, or the kinds would
        // be gone.
        const auto& ka = entries[a.position].kind;
        const auto& kb = entries[b.position].kind;
        return ka < kb;
    });
    std::vector<TopologyEntry> out;
    out.reserve(entries.size());
    for (const auto& k : keys)
        out.push_back(std::move(entries[k.position]));
    entries = std::move(out);
}

void sort_links_by_priority(std::vector<MapLink>& links, std::string_view focused)
{
    // Lower ranks come first. With no focus, rank 0 is never given and structural links lead.
    auto rank = [&](const MapLink& l) {
        if (!focused.empty() && (l.source_key == focused || l.target_key == focused))
            return 0;
        return l.structural ? 1 : 2;
    };
    std::vector<std::pair<int, std::size_t>> keys;
    keys.reserve(links.size());
    for (std::size_t i = 0; i < links.size(); ++i)
        keys.emplace_back(rank(links[i]), i);
    std::ranges::stable_sort(keys, [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<MapLink> out;
    out.reserve(links.size());
    for (const auto& k : keys)
        out.push_back(std::move(links[k.second]));
    links = std::move(out);
}

KeySet node_key_set(const std::vector<TopologyEntry>& entries)
{
    KeySet keys;
    keys.reserve(entries.size());
    for (const auto& e : entries)
        keys.push_back(entry_key(e));
    return make_set(std::move(keys));
}

KeySet page_node_key_set(const std::vector<TopologyEntry>& entries, std::size_t skip, std::size_t take)
{
    KeySet keys;
    // Subtracting `skip` rather than adding `take` to it keeps a huge `take` from overflowing. A
    // `skip` past the end gives an empty set.
    for (std::size_t i = skip; i < entries.size() && i - skip < take; ++i)
        keys.push_back(entry_key(entries[i]));
    return make_set(std::move(keys));
}

IdSet node_id_set_of_kind(const std::vector<TopologyEntry>& entries, std::string_view kind)
{
    IdSet ids;
    for (const auto& e : entries)
        if (e.kind == kind)
            ids.push_back(e.id);
    return make_set(std::move(ids));
}

IdSet contains_target_ids(const std::vector<ResourceLink>& links)
{
    IdSet ids;
    for (const auto& l : links)
        if (l.relation_type == "contains")
            ids.push_back(l.target_id);
    return make_set(std::move(ids));
}

IdSet contains_target_ids(const std::vector<TopologyLink>& links)
{
    IdSet ids;
    for (const auto& l : links)
        if (l.relation_type() == "contains")
            ids.push_back(l.target_id);
    return make_set(std::move(ids));
}

KeySet line_key_set(std::string_view text)
{
    KeySet keys;
    while (!text.empty()) {
        auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Only a line closed by a newline loses its carriage return; an unterminated last line
        // keeps it. "b\r\n\na" gives a and b.
        if (end != std::string_view::npos && line.ends_with('\r'))
            line.remove_suffix(1);
        if (!line.empty())
            keys.emplace_back(line);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return make_set(std::move(keys));
}

KeySet keys_without_marked_parent(const KeySet& x, const KeyLists& parents, const KeySet& marked)
{
    KeySet out;
    for (const auto& k : x) {
        // One marked parent is enough to drop a key; a key without parents stays.
        const bool marked_parent = std::ranges::any_of(
            parents.of(k), [&](const std::string& p) { return key_set_contains(marked, p); });
        if (!marked_parent)
            out.push_back(k);
    }
    return out;  // x is already a key set
}

KeySet keys_with_outside_parent(const KeyLists& parents, const KeySet& a, const KeySet& b)
{
    KeySet out;
    // Only keys of `a` can qualify, and `a` is the smaller set.
    for (const auto& k : a) {
        // A single parent in `b` but outside `a` qualifies the key, whatever its other parents
        // are.
        if (std::ranges::any_of(parents.of(k), [&](const std::string& p) {
                return key_set_contains(b, p) && !key_set_contains(a, p);
            }))
            out.push_back(k);
    }
    return make_set(std::move(out));
}

}  // namespace pelvo
