/*
 * Matches type texts against the fixed list and builds "<type>:<id>" keys, without checking the
 * type it is given.
 */
#include "topology/resource_ref.h"

#include <algorithm>

namespace pelvo {

bool is_resource_type(std::string_view type)
{
    return std::ranges::find(kResourceTypes, type) != kResourceTypes.end();
}

std::string resource_key(std::string_view type, std::int64_t id)
{
    std::string key(type);
    key += ':';
    key += std::to_string(id);
    return key;
}

}  // namespace pelvo
