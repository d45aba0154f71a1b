#pragma once

// The fixed orders of the relationship map and its ordered sets. Key sets are
// sorted by the bytes of their UTF-8 texts without repeats. Every sort is
// stable.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "storage/row_records.h"
#include "topology/map_link.h"
#include "topology/resource_ref.h"
#include "topology/topology_snapshot.h"

namespace pelvo {

using KeySet = std::vector<std::string>;
using IdSet = std::vector<std::int64_t>;

std::string entry_key(const TopologyEntry& entry);
bool key_set_contains(const KeySet& set, std::string_view key);

// Entries whose key equals `focused` move to the front.
void sort_nodes_focused_first(std::vector<TopologyEntry>& entries, std::string_view focused);
// Entries whose key is in `scope` move to the front.
void sort_nodes_scope_first(std::vector<TopologyEntry>& entries, const KeySet& scope);
// Grouped by the first business key among each entry's ancestors within
// `list_keys` (groups in byte order, entries without a business last), each
// group by kind, then as before.
void sort_nodes_by_business_group(std::vector<TopologyEntry>& entries, const KeyLists& parents,
                                  const KeySet& list_keys);
// Links touching the focused key first, then structural ones, then the rest.
void sort_links_by_priority(std::vector<MapLink>& links, std::string_view focused);

// The upward reach of `key` through `parents`, visiting only keys of
// `within`; the key itself included.
KeySet ancestor_key_set(std::string_view key, const KeyLists& parents, const KeySet& within);

KeySet node_key_set(const std::vector<TopologyEntry>& entries);
KeySet page_node_key_set(const std::vector<TopologyEntry>& entries, std::size_t skip, std::size_t take);
IdSet node_id_set_of_kind(const std::vector<TopologyEntry>& entries, std::string_view kind);
IdSet contains_target_ids(const std::vector<ResourceLink>& links);
IdSet contains_target_ids(const std::vector<TopologyLink>& links);
// The lines of a text ("\n" or "\r\n" endings), empty lines left out.
KeySet line_key_set(std::string_view text);
// Keys of `x` none of whose listed parents is in `marked`.
KeySet keys_without_marked_parent(const KeySet& x, const KeyLists& parents, const KeySet& marked);
// Keys of `parents` that are in `a` and have a listed parent in `b` but not in `a`.
KeySet keys_with_outside_parent(const KeyLists& parents, const KeySet& a, const KeySet& b);

// Sorts and drops repeats, in place.
void make_key_set(KeySet& keys);

}  // namespace pelvo
