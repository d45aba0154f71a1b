#pragma once

// The evidence pass over the pages a run fetched: HTTP evidence of each,
// the start URL's certificate, then the in-scope sitemaps they announced,
// within a request budget and the run deadline.

#include <string>
#include <vector>

#include "discovery/address_cache.h"
#include "discovery/curl_fetch.h"
#include "discovery/discovery_report.h"

namespace pelvo {

inline constexpr unsigned kFixedPageRequests = 5;
inline constexpr unsigned kLastSitemapRequest = 11;  // at most 7 sitemap fetches
inline constexpr unsigned kShownRequestTotal = 12;

// `curl` is the program every fetch runs.
void collect_tls_evidence(DiscoveryReport& report, const std::vector<FetchedPage>& pages, DnsAddressCache& cache,
                          const RunClock& clock, const DiscoveryProgress& progress, const std::string& curl);

}  // namespace pelvo
