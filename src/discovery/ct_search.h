#pragma once

// The optional certificate-transparency search: names of certificates
// issued under the scope domain, from a public search service's JSON.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "discovery/curl_fetch.h"
#include "net/host_lookup.h"
#include "discovery/discovery_report.h"

namespace pelvo {

inline constexpr std::size_t kMaxCtEntries = 1000;
inline constexpr std::size_t kMaxCtLinesPerEntry = 64;
inline constexpr std::size_t kMaxCtNames = 32;
inline constexpr std::size_t kCtOutputLimit = 2097152;

// The service is a setting: its host name and the short name the evidence
// text shows.
struct CtService {
    std::string host = "crt.sh";
    std::string display_name = "crt.sh";
};

// The command's arguments, or the failure text for a refused proxy or
// service address; the search address is the last.
Collected<std::vector<std::string>> ct_search_arguments(const CtService& service, std::string_view scope_domain,
                                                        const std::optional<std::string>& ct_proxy);

// The in-scope names of a service answer (at most 32, byte order), or the
// failure text.
Collected<std::vector<std::string>> read_ct_names(std::string_view answer, std::string_view scope_domain);

// Without a proxy the service's name is looked up with `resolver` and must
// give public addresses only, like every other host of the run; the
// request is pinned to the first. A proxy resolves the name itself.
void search_certificate_transparency(DiscoveryReport& report, std::string_view scope_domain,
                                     const std::optional<std::string>& ct_proxy, const CtService& service,
                                     const std::string& curl, const HostResolver& resolver, const RunClock& clock);

}  // namespace pelvo
