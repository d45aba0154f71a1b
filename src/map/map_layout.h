#pragma once

// The relationship diagram of one map page: a box per shown resource in four
// columns (business, domain, server, service) and an orthogonal route per
// link between two shown resources. Numbers are units of a grid 1220 wide;
// the view scales x to its width and keeps y as it is.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "topology/map_link.h"
#include "topology/topology_orderings.h"
#include "topology/topology_snapshot.h"

namespace pelvo {

inline constexpr float kMapColumnStep = 300;
inline constexpr float kMapLeftMargin = 20;
inline constexpr float kMapNodeWidth = 220;
inline constexpr float kMapRowStep = 108;
inline constexpr float kMapTopMargin = 48;

// One box of the diagram, or one group of the grouped overview.
struct MapNode {
    std::string detail;
    std::string kind;
    std::string label;
    std::int32_t child_count = 0;  // structural children in scope and not hidden; a group's size
    std::int32_t id = 0;           // 0 for a group
    float x = 0;
    float y = 0;
    bool collapsed = false;
    bool group = false;

    bool operator==(const MapNode&) const = default;
};

struct MapDiagram {
    std::vector<MapNode> nodes;
    std::vector<MapLink> links;
    std::array<int, 4> rows{};  // rows used in each column
};

// Breadth-first walk over `adjacency` from `start` (kept whether allowed or
// not), adding only keys of `allowed`.
KeySet walk_keys(const KeyLists& adjacency, const KeySet& start, const KeySet& allowed);

// Lays out `shown` (in snapshot entry order). `scope`, `hidden` and
// `collapsed` only feed the child counts and the collapsed marks.
MapDiagram lay_out_map_diagram(const std::vector<TopologyEntry>& shown, const TopologySnapshot& snapshot,
                               const KeySet& scope, const KeySet& hidden, const KeySet& collapsed);

}  // namespace pelvo
