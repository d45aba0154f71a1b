#include "discovery/discovery_run.h"

#include <algorithm>
#include <set>

#include <fmt/format.h>

#include "discovery/curl_fetch.h"
#include "discovery/dns_records.h"
#include "discovery/page_evidence.h"
#include "discovery/public_rules.h"
#include "discovery/scope_domain.h"
#include "process/program_path.h"
#include "storage/text.h"

namespace pelvo {
namespace {

constexpr int kFixedPages = 5;

// The run core's page and name steps count on a scale of 95 that ends where
// the evidence pass begins.
int scaled(int raw) { return raw * 55 / 95; }

struct FixedPage {
    std::string url;
    std::string label;
};

std::vector<std::string> candidate_names(const DiscoveryReport& report)
{
    std::set<std::string> names;
    for (const auto& o : report.observations)
        if (o.kind == "subdomain-candidate")
            names.insert(o.value);
    return {names.begin(), names.end()};
}

void add(DiscoveryReport& report, std::string kind, std::string value, std::string source, std::string evidence,
         std::uint8_t confidence)
{
    report.observations.push_back(
        new_report_observation(std::move(kind), std::move(value), std::move(source), std::move(evidence), confidence));
}

DiscoveryReport discovery_run(const std::string& url, const DiscoveryProgress& progress, DnsAddressCache& cache,
                              const RunClock& clock, std::vector<FetchedPage>& pages, const std::string& curl)
{
    DiscoveryReport report;
    report.input_url = text::trim(url);
    progress(0, "Validating URL...");
    const auto host = validate_public_url(report.input_url);
    if (!host) {
        report.warnings.push_back(kInvalidStartUrlText);
        return report;
    }
    report.host = *host;
    progress(2, fmt::format("Resolving {}...", report.host));
    const AddressLookup start = lookup_host_addresses(cache, clock, report.host);
    if (start.no_free_slot) {
        // An empty answer here says nothing about the host.
        report.warnings.push_back(fmt::format("{}: {}", report.host, kNoLookupSlotText));
        return report;
    }
    if (start.addresses.empty() && report.host != "localhost") {
        report.warnings.push_back(fmt::format("{}: {}", report.host, kUnresolvedStartHostText));
        return report;
    }
    if (report.host == "localhost" || start.addresses.empty() ||
        !std::all_of(start.addresses.begin(), start.addresses.end(), is_public_address)) {
        report.warnings.push_back(kPublicOnlyText);
        return report;
    }
    add(report, "domain", report.host, "input", report.input_url, 100);
    for (const auto& a : start.addresses)
        add(report, "ip-candidate", a.text(), "dns", "A/AAAA lookup for " + report.host, 80);
    const std::string scope = scope_domain(report.host);
    const std::string origin =
        std::string(report.input_url.starts_with("http://") ? "http" : "https") + "://" + report.host;

    const std::vector<FixedPage> fixed = {{report.input_url, "page"},
                                          {origin + "/robots.txt", "robots.txt"},
                                          {origin + "/sitemap.xml", "sitemap.xml"},
                                          {origin + "/llms.txt", "llms.txt"},
                                          {origin + "/.well-known/security.txt", ".well-known/security.txt"}};
    for (int i = 1; i <= kFixedPages; ++i) {
        const auto& page = fixed[i - 1];
        progress(scaled(10 + 12 * (i - 1)), fmt::format("Checking {} ({} of 5)...", page.label, i));
        if (clock.deadline_passed()) {
            report.warnings.push_back(page.url + ": Discovery deadline reached");
        } else if (auto response = run_discovery_curl(page.url, start.addresses, curl); !response) {
            report.warnings.push_back(page.url + ": " + response.error());
        } else {
            pages.push_back({page.url, *response});
            if (response->status < 200 || response->status > 299) {
                report.warnings.push_back(
                    fmt::format("{}: HTTP {}; redirects were recorded, not followed", page.url, response->status));
            } else {
                add(report, "public-endpoint", page.url, page.label, "HTTP endpoint responded", 80);
                for (const auto& name : extract_candidate_names(response->body, scope))
                    if (name != report.host)
                        add(report, "subdomain-candidate", name, page.label, "Found in " + page.url, 60);
            }
        }
        progress(scaled(22 + 12 * (i - 1)), fmt::format("Checked {} of 5 public pages", i));
    }
    sort_observations(report.observations);
    dedup_observations(report.observations);

    auto names = candidate_names(report);
    if (names.size() > kRunCandidateLookups) {
        report.warnings.push_back(
            fmt::format("DNS lookups limited to {} names. Narrow the scope for remaining names.", kRunCandidateLookups));
        names.resize(kRunCandidateLookups);
    }
    const int n = static_cast<int>(names.size());
    for (int i = 1; i <= n; ++i) {
        const auto& name = names[i - 1];
        progress(scaled(70 + (i - 1) * 25 / n), fmt::format("Resolving {} ({} of {})...", name, i, n));
        for (const auto& a : lookup_host_addresses(cache, clock, name).addresses)
            add(report, "ip-candidate", a.text(), "dns",
                fmt::format("A/AAAA lookup for {}; may be CDN or shared hosting, not confirmed origin", name), 70);
        progress(scaled(70 + i * 25 / n), fmt::format("Resolved {} of {} candidate domains", i, n));
    }
    progress(55, "Preparing evidence for review...");
    sort_observations(report.observations);
    dedup_observations(report.observations);
    return report;
}

void enrich_discovered_names(DiscoveryReport& report, DnsAddressCache& cache, const RunClock& clock,
                             const DiscoveryProgress& progress)
{
    const auto names = candidate_names(report);
    const std::size_t m = std::max<std::size_t>(names.size(), 1);
    for (std::size_t i = 0; i < std::min(names.size(), kRunCandidateLookups); ++i) {
        if (clock.deadline_passed())
            return;
        const auto& name = names[i];
        progress(86 + static_cast<int>(i * 8 / m), fmt::format("Resolving discovered name {}...", name));
        for (const auto& a : lookup_host_addresses(cache, clock, name).addresses)
            push_observation(report, new_report_observation(
                                         "ip-candidate", a.text(), "dns-enrichment",
                                         fmt::format("A/AAAA lookup for {}; may be CDN/shared hosting, not a "
                                                     "confirmed origin",
                                                     name),
                                         70));
    }
}

}  // namespace

void sort_observations(std::vector<ReportObservation>& observations)
{
    // std::string compares bytes as unsigned chars.
    std::stable_sort(observations.begin(), observations.end(), [](const auto& a, const auto& b) {
        return std::tie(a.kind, a.value, a.source) < std::tie(b.kind, b.value, b.source);
    });
}

void dedup_observations(std::vector<ReportObservation>& observations)
{
    auto end = std::unique(observations.begin(), observations.end(), [](const auto& a, const auto& b) {
        return a.kind == b.kind && a.value == b.value && a.source == b.source;
    });
    observations.erase(end, observations.end());
}

DiscoveryReport run_public_discovery(const std::string& url, const DiscoveryRunSettings& settings,
                                     const DiscoveryProgress& given, DiscoveryRunEnvironment environment)
{
    const DiscoveryProgress progress = given ? given : [](int, const std::string&) {};
    const std::string curl = environment.curl.empty() ? system_curl_path() : environment.curl;
    const RunClock& clock = environment.clock;
    DnsAddressCache cache;
    cache.resolver = environment.resolver;
    std::vector<FetchedPage> pages;
    DiscoveryReport report = discovery_run(url, progress, cache, clock, pages, curl);
    if (report.host.empty() || report.observations.empty())
        return report;
    add_discovery_scope_observation(report);
    collect_tls_evidence(report, pages, cache, clock, progress, curl);
    const std::string scope = scope_domain(report.host);
    progress(68, "Reading typed DNS records from the system resolver...");
    if (!clock.deadline_passed())
        query_typed_dns_records(report, report.host, scope, clock, progress);
    progress(85, "Checking optional certificate transparency...");
    if (settings.query_ct && !clock.deadline_passed())
        search_certificate_transparency(report, scope, settings.ct_proxy, environment.ct_service, curl,
                                        environment.resolver, clock);
    enrich_discovered_names(report, cache, clock, progress);
    if (clock.deadline_passed())
        report.warnings.push_back(kRunDeadlineText);
    if (report.observations.size() >= kMaxReportObservations)
        report.warnings.push_back(kEvidenceLimitText);
    progress(95, "Preparing enriched evidence for review...");
    return report;
}

}  // namespace pelvo
