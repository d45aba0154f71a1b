#pragma once

// The read model of the whole topology: every visible resource as an entry in
// the map's fixed order, every link, and the adjacency of the links by
// resource key. Its stamp says whether it still stands: the map reads a new
// one only once what it read moved.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/app_error.h"
#include "storage/change_detector.h"
#include "storage/row_records.h"
#include "storage/sqlite.h"
#include "topology/key_lists.h"
#include "topology/resource_links.h"
#include "topology/resource_ref.h"

struct sqlite3;

namespace pelvo {

struct TopologyEntry {
    std::string kind;    // business, domain, server or service
    std::string label;   // the name
    std::string detail;  // tags, parent or CDN, IP address, protocol / ports
    std::int64_t id = 0;

    bool operator==(const TopologyEntry&) const = default;
};

// One stored link as the map reads it: its type texts are positions in
// the fixed lists of types and relation kinds, its notes are left out.
struct TopologyLink {
    std::int64_t id = 0;
    std::int64_t source_id = 0;
    std::int64_t target_id = 0;
    std::uint8_t source = 0;    // in kResourceTypes
    std::uint8_t target = 0;    // in kResourceTypes
    std::uint8_t relation = 0;  // in kRelationKinds

    [[nodiscard]] std::string_view source_type() const { return kResourceTypes[source]; }
    [[nodiscard]] std::string_view target_type() const { return kResourceTypes[target]; }
    [[nodiscard]] std::string_view relation_type() const { return kRelationKinds[relation]; }
    bool operator==(const TopologyLink&) const = default;
};

// The link in that form; a type or kind outside the fixed lists (which the
// schema refuses) gives nothing.
std::optional<TopologyLink> topology_link(const ResourceLink& link);

struct TopologySnapshot {
    std::vector<TopologyEntry> entries;
    std::vector<TopologyLink> links;
    KeyLists children;  // structural kinds: parent -> child
    KeyLists parents;   // the same pairs reversed
    db::ReadStamp stamp;  // what the read read
};

// Fills `children` and `parents` from `links`.
void derive_adjacency(TopologySnapshot& snapshot);

// The keys at the other end of every link touching `key`, in byte order
// without repeats.
std::vector<std::string> neighbour_keys(const TopologySnapshot& snapshot, std::string_view key);

// Businesses by name, root domains, subdomains, servers in list order, then
// services after their first visible hosting server (unhosted ones last).
Result<std::vector<TopologyEntry>> list_topology_entries(sqlite3* db);

// A new snapshot of the workspace, with the stamp of what it read.
Result<TopologySnapshot> read_topology_snapshot(sqlite3* db);

}  // namespace pelvo
