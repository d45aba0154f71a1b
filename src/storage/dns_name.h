#pragma once

#include <string_view>

namespace pelvo {

// Host-name rule of services and domains: at most 253 bytes, at least one
// dot, labels of 1 to 63 ASCII letters, digits or hyphens that neither begin
// nor end with a hyphen. No trimming, lower-casing or lookup.
bool is_valid_dns_name(std::string_view name);

}  // namespace pelvo
