#pragma once

// One public discovery run from the typed URL to a finished report: the
// start host and its five fixed pages, then the scope, page evidence, typed
// DNS records, the optional certificate-transparency search and the
// addresses of every name found. Never fails: problems become warnings.

#include <optional>
#include <string>
#include <vector>

#include "discovery/address_cache.h"
#include "discovery/ct_search.h"
#include "discovery/discovery_report.h"

namespace pelvo {

struct DiscoveryRunSettings {
    bool query_ct = false;
    std::optional<std::string> ct_proxy;  // absent when blank
};

// What a run talks to; the defaults are the system's.
struct DiscoveryRunEnvironment {
    std::string curl;  // empty: the system curl
    CtService ct_service;
    HostResolver resolver = system_resolve_host;
    RunClock clock;  // its start is the run's start
};

inline constexpr std::size_t kRunCandidateLookups = 32;

inline constexpr const char* kInvalidStartUrlText = "Enter a full http:// or https:// URL with a domain name";
inline constexpr const char* kPublicOnlyText =
    "Public discovery only accepts domains that resolve exclusively to public IP addresses. Private and loopback "
    "networks will be supported by the authorized on-premise discovery phase.";
// After the host's name: no address at all says nothing about where it is.
inline constexpr const char* kUnresolvedStartHostText =
    "the name could not be resolved. Check the domain name and this computer's network connection, then retry.";
inline constexpr const char* kRunDeadlineText =
    "Discovery deadline reached. Partial evidence was retained; retry to collect remaining evidence.";
inline constexpr const char* kEvidenceLimitText = "Evidence limit reached; narrow the URL scope for another run.";

DiscoveryReport run_public_discovery(const std::string& url, const DiscoveryRunSettings& settings,
                                     const DiscoveryProgress& progress, DiscoveryRunEnvironment environment = {});

// Stable by kind, value and source (bytewise); later repeats dropped.
void sort_observations(std::vector<ReportObservation>& observations);
void dedup_observations(std::vector<ReportObservation>& observations);

}  // namespace pelvo
