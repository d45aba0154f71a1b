/*
 * Collects entries and links through chained calls and hands out a finished snapshot. Adjacency is
 * derived only in build(), so a link may be added before the entries it joins.
 */
#pragma once

// A topology snapshot made by hand: entries in the given order and links
// with the adjacency the loader derives from them.

#include <cstdint>
#include <string>
#include <vector>

#include "topology/resource_ref.h"
#include "topology/topology_snapshot.h"

namespace pelvo::maptest {

class SnapshotBuilder {
public:
    SnapshotBuilder& entry(const std::string& kind, std::int64_t id, const std::string& label,
                           const std::string& detail = "")
    {
        m_snapshot.entries.push_back({kind, label, detail, id});
        return *this;
    }
    SnapshotBuilder& link(const std::string& source, std::int64_t source_id, const std::string& relation,
                          const std::string& target, std::int64_t target_id)
    {
        ResourceLink l;
        // Ids follow the order of the calls, starting at 1, so the first link is 1 and the next is
        // 2.
        l.id = static_cast<std::int64_t>(m_snapshot.links.size()) + 1;
        l.source_type = source;
        l.source_id = source_id;
        l.target_type = target;
        l.target_id = target_id;
        l.relation_type = relation;
        // value() takes for granted that the link converts; a test has to pass a combination
        // topology_link() accepts.
        m_snapshot.links.push_back(topology_link(l).value());
        return *this;
    }
    [[nodiscard]] TopologySnapshot build() const
    {
        // Works on a copy, so the builder keeps its bare entries and links and can be extended and
        // built again.
        TopologySnapshot s = m_snapshot;
        derive_adjacency(s);
        return s;
    }

private:
    TopologySnapshot m_snapshot;
};

}  // namespace pelvo::maptest
