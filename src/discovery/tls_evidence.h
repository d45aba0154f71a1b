#pragma once

// Evidence from the site's TLS leaf certificate as curl reported it after
// verifying the chain and host name. Parsed here, never verified.

#include <optional>
#include <string>
#include <string_view>

#include "discovery/discovery_report.h"

namespace pelvo {

inline constexpr std::size_t kMaxLeafPemBytes = 65536;
inline constexpr std::size_t kMaxSanEntries = 64;
inline constexpr std::size_t kSummarisedDnsNames = 8;

// RFC 4648 with canonical padding; nothing for any other text.
std::optional<std::string> decode_base64_strict(std::string_view text);

void collect_certificate_evidence(DiscoveryReport& report, std::string_view scope_domain, std::string_view start_url,
                                  std::string_view certificates);

}  // namespace pelvo
