#pragma once

// The links of one topology read as the map keeps them between its builds:
// while every id fits in 32 bits (as in any workspace of the program's
// limits) each link takes 16 bytes instead of 32; otherwise they are kept
// as they are. A link is made again when asked for.

#include <cstdint>
#include <vector>

#include "topology/topology_snapshot.h"

namespace pelvo {

class CompactLinks {
public:
    CompactLinks() = default;
    explicit CompactLinks(const std::vector<TopologyLink>& links);

    [[nodiscard]] std::size_t size() const { return m_wide.empty() ? m_narrow.size() : m_wide.size(); }
    [[nodiscard]] TopologyLink link(std::size_t i) const;
    // Every link, in order; `out` is replaced.
    void expand_into(std::vector<TopologyLink>& out) const;

private:
    struct Narrow {
        std::int32_t id = 0;
        std::int32_t source_id = 0;
        std::int32_t target_id = 0;
        std::uint8_t source = 0;
        std::uint8_t target = 0;
        std::uint8_t relation = 0;
    };
    static_assert(sizeof(Narrow) == 16);
    std::vector<Narrow> m_narrow;
    std::vector<TopologyLink> m_wide;  // only when an id needs more than 32 bits
};

}  // namespace pelvo
