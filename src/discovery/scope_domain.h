#pragma once

#include <string>
#include <string_view>

#include "discovery/discovery_report.h"

namespace pelvo {

// The registrable domain of a host under the public-suffix list (ICANN and
// private rules), or the host itself when it is a suffix.
std::string scope_domain(std::string_view host);

// Records the run's scope (of the report's host) for review.
void add_discovery_scope_observation(DiscoveryReport& report);

}  // namespace pelvo
