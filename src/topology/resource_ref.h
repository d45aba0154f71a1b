#pragma once

// How the topology names a resource: a type text and an id, or as one key
// text "<type>:<id>" (service:12). Keys are compared as texts and never
// parsed back.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace pelvo {

inline constexpr std::string_view kBusinessType = "business";
inline constexpr std::string_view kDomainType = "domain";
inline constexpr std::string_view kServerType = "server";
inline constexpr std::string_view kServiceType = "service";

// In byte order, which is also the order of a reference set.
inline constexpr std::array<std::string_view, 4> kResourceTypes{kBusinessType, kDomainType, kServerType,
                                                                 kServiceType};

// Exact match, no case folding or trimming.
bool is_resource_type(std::string_view type);

std::string resource_key(std::string_view type, std::int64_t id);

struct ResourceRef {
    std::string type;
    std::int64_t id = 0;

    auto operator<=>(const ResourceRef&) const = default;
    bool operator==(const ResourceRef&) const = default;
};

}  // namespace pelvo
