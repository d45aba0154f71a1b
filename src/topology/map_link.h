#pragma once

// One drawn resource link of the map diagram, before it becomes a view row.

#include <cstdint>
#include <string>

namespace pelvo {

struct MapLink {
    std::string relation;     // relation kind with blanks for "_"
    std::string description;  // "{source} -> {relation} -> {target}"
    std::string source_key;
    std::string target_key;
    std::int32_t id = 0;
    float lane_a_x = 0;
    float lane_b_x = 0;
    float mid_y = 0;
    float start_x = 0;
    float start_y = 0;
    float end_x = 0;
    float end_y = 0;
    bool drawn = true;
    bool end_on_right = false;
    bool structural = false;  // part of the hierarchy

    bool operator==(const MapLink&) const = default;
};

}  // namespace pelvo
