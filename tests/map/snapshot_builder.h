#pragma once

// A topology snapshot made by hand: entries in the given order and links
// with the adjacency the loader would derive from them.

#include <algorithm>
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
        l.id = static_cast<std::int64_t>(m_snapshot.links.size()) + 1;
        l.source_type = source;
        l.source_id = source_id;
        l.target_type = target;
        l.target_id = target_id;
        l.relation_type = relation;
        m_snapshot.links.push_back(l);
        return *this;
    }
    [[nodiscard]] TopologySnapshot build() const
    {
        TopologySnapshot s = m_snapshot;
        for (const auto& l : s.links) {
            const std::string a = resource_key(l.source_type, l.source_id);
            const std::string b = resource_key(l.target_type, l.target_id);
            s.neighbours[a].push_back(b);
            s.neighbours[b].push_back(a);
            const std::string& k = l.relation_type;
            const bool down = k == "owns" || k == "contains" || k == "resolves_to" || k == "origin_on";
            if (down || k == "hosted_on") {
                s.children[down ? a : b].push_back(down ? b : a);
                s.parents[down ? b : a].push_back(down ? a : b);
            }
        }
        for (auto* lists : {&s.neighbours, &s.children, &s.parents})
            for (auto& [key, list] : *lists) {
                std::ranges::sort(list);
                list.erase(std::unique(list.begin(), list.end()), list.end());
            }
        return s;
    }

private:
    TopologySnapshot m_snapshot;
};

}  // namespace pelvo::maptest
