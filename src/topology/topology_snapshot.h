#pragma once

// The read model of the whole topology: every visible resource as an entry in
// the map's fixed order, every link, and the adjacency of the links by
// resource key. Built only when the workspace changed; otherwise the cached
// snapshot is handed out again.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "storage/app_error.h"
#include "storage/row_records.h"

struct sqlite3;

namespace pelvo {

struct TopologyEntry {
    std::string kind;    // business, domain, server or service
    std::string label;   // the name
    std::string detail;  // tags, parent or CDN, IP address, protocol / ports
    std::int64_t id = 0;

    bool operator==(const TopologyEntry&) const = default;
};

// What moves when the workspace changes: this connection's writes, another
// connection's commits, and the switch to or from the demo workspace.
struct TopologyChangeToken {
    std::int64_t total_changes = 0;
    std::int64_t data_version = 0;
    bool sample_mode = false;

    bool operator==(const TopologyChangeToken&) const = default;
};

// Key text -> key texts, each list in byte order without repeats.
using KeyLists = std::map<std::string, std::vector<std::string>>;

struct TopologySnapshot {
    std::vector<TopologyEntry> entries;
    std::vector<ResourceLink> links;
    KeyLists neighbours;  // both ends of every link
    KeyLists children;    // structural kinds: parent -> child
    KeyLists parents;     // the same pairs reversed
    TopologyChangeToken token;
};

// Empty, or the last snapshot built.
using TopologySnapshotCache = std::shared_ptr<const TopologySnapshot>;

// Businesses by name, root domains, subdomains, servers in list order, then
// services after their first visible hosting server (unhosted ones last).
Result<std::vector<TopologyEntry>> list_topology_entries(sqlite3* db);

// The cached snapshot while the token is unchanged, else a new one, which
// replaces it in the cache. A failure leaves the cache as it was.
Result<std::shared_ptr<const TopologySnapshot>> load_topology_snapshot(sqlite3* db, bool sample_mode,
                                                                       TopologySnapshotCache& cache);

// The token of the connection as it stands.
Result<TopologyChangeToken> read_change_token(sqlite3* db, bool sample_mode);

}  // namespace pelvo
