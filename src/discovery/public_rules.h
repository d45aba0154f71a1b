#pragma once

// What discovery may contact: public http(s) URLs of domain names, public
// addresses, names within the discovery scope. Pure functions.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/ip_address.h"

namespace pelvo {

inline constexpr std::size_t kMaxPublicUrlBytes = 2048;
inline constexpr std::size_t kMaxCandidateNames = 32;

// The URL's host (lower case, no trailing dot), or nothing when the text is
// not a public http(s) URL of a domain name on its scheme's default port.
std::optional<std::string> validate_public_url(std::string_view text);

// Scheme, "://", the validated host and the path as typed ("/" when none):
// the one form of the URL that is ever handed to curl.
std::optional<std::string> canonical_public_url(std::string_view text);

// False for private, shared, loopback, link-local, documentation, benchmark,
// multicast and reserved ranges; ::ffff:a.b.c.d is judged as a.b.c.d.
bool is_public_address(const IpAddress& address);

// The name, trimmed of blanks and of ".", "/" and "\" at both ends, equals
// the domain or ends with "." and the domain (letter case counts).
bool is_same_or_subdomain(std::string_view name, std::string_view domain);

// In-scope host names mentioned in a text, at most 32 (the first found
// win), in byte order.
std::vector<std::string> extract_candidate_names(std::string_view text, std::string_view scope_domain);

}  // namespace pelvo
