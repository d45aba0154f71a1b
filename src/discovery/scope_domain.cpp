#include "discovery/scope_domain.h"

#include "outside/outside_calls.h"
#include "outside/outside_loader.h"

namespace pelvo {

std::string scope_domain(std::string_view host)
{
    // A run checks the module before it starts; without it the host is its
    // own scope, as for a host the list does not know.
    const auto calls = outside_calls();
    return calls ? (*calls)->registrable_domain(host) : std::string(host);
}

void add_discovery_scope_observation(DiscoveryReport& report)
{
    push_observation(report, new_report_observation("discovery-scope", scope_domain(report.host), "public-suffix-list",
                                                    "Offline public/private suffix rules. Shared-hosting tenants stay "
                                                    "separate. Scope does not establish ownership.",
                                                    90));
}

}  // namespace pelvo
