#pragma once

// The release feed: one JSON object naming the current version and its
// packages, read strictly (fixed keys, types and ranges, package addresses
// on the maker's site) and trusted only with a valid signature.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "updates/update_source.h"

namespace pelvo {

inline constexpr std::size_t kMaxUpdateResponse = 16384;
inline constexpr std::size_t kMaxReleaseSummary = 1200;
inline constexpr std::size_t kMaxReleasePackages = 8;
inline constexpr std::uint64_t kMaxPackageSize = 536870912;  // 512 MiB

inline constexpr const char* kResponseTooLarge = "Update response exceeds 16 KiB";
inline constexpr const char* kInvalidResponse = "Invalid update response";
inline constexpr const char* kUnsafeRelease = "Unsupported or unsafe release information";
inline constexpr const char* kInvalidManifest = "Invalid update package manifest";

struct Version {
    std::uint32_t major = 0;
    std::uint32_t minor = 0;
    std::uint32_t patch = 0;
    auto operator<=>(const Version&) const = default;
};

// Three dot-separated components of 1 to 9 digits, no leading zero, at most
// 30 bytes; nothing else.
std::optional<Version> parse_version(std::string_view text);

// A is newer than B; false when either is not a version.
bool is_newer_version(std::string_view a, std::string_view b);

struct Package {
    std::string platform;
    std::string arch;
    std::string format;
    std::string url;
    std::uint64_t size = 0;
    std::string sha256;
    bool operator==(const Package&) const = default;
};

struct Release {
    std::uint8_t schema = 1;
    std::string version;
    std::string download_url;
    std::string summary;
    std::vector<Package> packages;
};

template <class T>
using Refusal = std::expected<T, std::string>;

// The file name of a package kind's address ("linux-x86_64.deb", ...), or
// nothing for a kind that does not exist.
std::optional<std::string_view> package_suffix(std::string_view platform, std::string_view arch,
                                               std::string_view format);

bool validate_package(const Package& package, std::string_view version, std::string_view site);

// Reads and checks a release (the feed's bytes or the cached copy); the
// refusal is one of the four texts above.
Refusal<Release> parse_release(std::string_view bytes, std::string_view site);

// Size, then the detached signature over these exact bytes, then
// `parse_release`. A missing or wrong signature is `kUnsafeRelease`.
Refusal<Release> read_signed_release(std::string_view bytes, std::string_view signature,
                                     const UpdateSource& source);

}  // namespace pelvo
