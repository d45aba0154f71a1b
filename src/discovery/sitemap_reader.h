#pragma once

// The loc entries of one sitemap document. Written for hostile input: no
// DTD, no entities beyond the predefined ones inside loc, bounded depth,
// count and length.

#include <string>
#include <string_view>
#include <vector>

#include "discovery/curl_fetch.h"

namespace pelvo {

inline constexpr int kMaxSitemapDepth = 32;
inline constexpr std::size_t kMaxSitemapLocations = 128;
inline constexpr std::size_t kMaxSitemapLocationBytes = 2048;

struct SitemapLocations {
    std::vector<std::string> locations;
    bool index_seen = false;  // a sitemapindex element was opened
};

Collected<SitemapLocations> read_sitemap_locations(std::string_view document);

}  // namespace pelvo
