#pragma once

// Evidence from one fetched page: status and self-reported headers, and the
// addresses it points to (redirect, links, canonical, Link header, robots
// and sitemap entries) filed as hosts. Nothing found here is followed; only
// in-scope sitemaps are queued for the caller.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "discovery/curl_fetch.h"
#include "discovery/discovery_report.h"

namespace pelvo {

inline constexpr std::size_t kMaxHtmlLinks = 128;
inline constexpr std::size_t kMaxHtmlTagBytes = 8192;
inline constexpr std::size_t kMaxLinkHeaderPieces = 16;
inline constexpr std::size_t kMaxRobotsLines = 2048;
inline constexpr std::size_t kMaxReferenceBytes = 2048;
inline constexpr std::size_t kMaxQueuedBeforeAdd = 11;  // the queue never grows past 12
inline constexpr std::uint8_t kMaxSitemapIndexDepth = 2;

struct QueuedSitemap {
    std::string url;
    std::uint8_t depth = 0;
};
using SitemapQueue = std::deque<QueuedSitemap>;

struct HtmlLink {
    std::string reference;
    bool canonical = false;
    friend bool operator==(const HtmlLink&, const HtmlLink&) = default;
};

// href and src values of the tags of a body, at most 128 (129 when the
// last tag holds both).
std::vector<HtmlLink> scan_html_links(std::string_view body);

// The reference made absolute against the page, when it names a public
// http(s) address without query or credentials (fragment removed).
std::optional<std::string> resolve_page_link(std::string_view page_url, std::string_view reference);

// Files the host of an address: a subdomain candidate when in scope (and
// not the run's own host), otherwise an external reference.
void record_referenced_host(DiscoveryReport& report, std::string_view scope_domain, std::string_view found_url,
                            std::string_view source, std::string_view found_at);

void collect_http_evidence(DiscoveryReport& report, std::string_view scope_domain, std::string_view page_url,
                           const CurlResponse& response, SitemapQueue& queue, std::uint8_t sitemap_depth);

}  // namespace pelvo
