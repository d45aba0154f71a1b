#include "discovery/page_evidence.h"

#include <algorithm>
#include <set>

#include "discovery/http_evidence.h"
#include "discovery/public_rules.h"
#include "discovery/scope_domain.h"
#include "discovery/tls_evidence.h"

namespace pelvo {

namespace {

struct CrawlState {
    std::string scope;
    std::set<std::string> visited;
    SitemapQueue queue;
    unsigned request_count = kFixedPageRequests;
};

void crawl_sitemap_queue(DiscoveryReport& report, CrawlState& state, DnsAddressCache& cache, const RunClock& clock,
                         const DiscoveryProgress& progress, const std::string& curl)
{
    while (!state.queue.empty()) {
        const QueuedSitemap entry = state.queue.front();
        state.queue.pop_front();
        if (state.request_count > kLastSitemapRequest || clock.deadline_passed()) {
            push_warning(report, "Sitemap request/deadline limit reached; remaining links were not fetched");
            state.queue.clear();
            return;
        }
        if (!state.visited.insert(entry.url).second)
            continue;
        const auto host = validate_public_url(entry.url);
        if (!host || !is_same_or_subdomain(*host, state.scope))
            continue;
        if (progress) {
            const int percent = 55 + static_cast<int>(12 * state.request_count - 60) / 7;
            progress(percent, "Reading sitemap " + std::to_string(state.request_count) + " of " +
                                  std::to_string(kShownRequestTotal) + "...");
        }
        const AddressLookup lookup = lookup_host_addresses(cache, clock, *host);
        ++state.request_count;
        if (lookup.no_free_slot) {
            push_warning(report, entry.url + ": " + kNoLookupSlotText);
            continue;
        }
        if (lookup.addresses.empty() ||
            !std::all_of(lookup.addresses.begin(), lookup.addresses.end(), is_public_address)) {
            push_warning(report, entry.url + ": public address validation failed");
            continue;
        }
        const auto response = run_discovery_curl(entry.url, lookup.addresses, curl);
        if (!response) {
            push_warning(report, entry.url + ": " + response.error());
            continue;
        }
        if (response->status >= 200 && response->status <= 299)
            push_observation(report, new_report_observation("public-endpoint", entry.url, "sitemap",
                                                            "HTTP endpoint responded; review evidence before adding "
                                                            "assets",
                                                            75));
        for (const auto& name : extract_candidate_names(response->body, state.scope)) {
            if (name != report.host)
                push_observation(report,
                                 new_report_observation("subdomain-candidate", name, "sitemap", "Found in " + entry.url, 60));
        }
        collect_http_evidence(report, state.scope, entry.url, *response, state.queue, entry.depth);
    }
}

}  // namespace

void collect_tls_evidence(DiscoveryReport& report, const std::vector<FetchedPage>& pages, DnsAddressCache& cache,
                          const RunClock& clock, const DiscoveryProgress& progress, const std::string& curl)
{
    CrawlState state;
    state.scope = scope_domain(report.host);
    if (pages.empty())
        return;
    for (const auto& page : pages) {
        state.visited.insert(page.url);
        collect_http_evidence(report, state.scope, page.url, page.response, state.queue, 0);
        if (page.url == report.input_url && page.url.starts_with("https://"))
            collect_certificate_evidence(report, state.scope, page.url, page.response.certificates);
    }
    crawl_sitemap_queue(report, state, cache, clock, progress, curl);
}

}  // namespace pelvo
