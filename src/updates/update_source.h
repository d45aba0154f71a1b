#pragma once

// Where updates come from: the maker's site address and the keys that sign
// its release feed. Both are build settings, empty by default; the
// environment may override them (a mirror, a test).

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/workspace.h"

namespace pelvo {

using ReleaseKey = std::array<unsigned char, 32>;  // a raw Ed25519 public key

struct UpdateSource {
    std::string site;  // "https://" host [":" port], no trailing slash
    std::string host;  // the host part, for the status texts
    std::vector<ReleaseKey> keys;

    [[nodiscard]] std::string feed_url() const { return site + "/release.json"; }
    [[nodiscard]] std::string signature_url() const { return site + "/release.json.sig"; }
    [[nodiscard]] std::string events_url() const { return site + "/api/client-events"; }
    [[nodiscard]] std::string download_page() const { return site + "/downloads.html"; }
};

inline constexpr const char* kUpdatesNotConfigured =
    "Updates are not configured in this build. PELVO contacts no update server.";

// The host of a site address, or nothing when the address is not
// "https://" followed by a host name or IPv4 address and an optional port.
std::optional<std::string> site_host(std::string_view site);

// Keys as 64 hexadecimal digits each, separated by commas or blanks; nothing
// when any of them is malformed or there is none.
std::optional<std::vector<ReleaseKey>> parse_release_keys(std::string_view text);

// PELVO_UPDATE_SITE and PELVO_UPDATE_KEYS, else the build's values. Nothing
// (updates not configured) unless both are present and well formed.
std::optional<UpdateSource> update_source(const EnvLookup& env);

}  // namespace pelvo
