/*
 * Turns the bytes of a release feed into a checked Release. read_signed_release limits the size
 * and verifies the signature over the raw bytes before parse_release reads any JSON. Parsing looks
 * at the shape first (exact keys, types, number ranges) and then at the meaning (schema, version,
 * addresses, packages); one bad package refuses the whole release. parse_release checks no
 * signature itself, so a feed that must be signed has to come in through read_signed_release.
 */
#include "updates/release.h"

#include <array>
#include <initializer_list>
#include <limits>
#include <set>
#include <tuple>

#include "storage/json_text.h"
#include "updates/release_signature.h"

namespace pelvo {

namespace {

using nlohmann::json;

struct PackageKind {
    std::string_view platform, arch, format, suffix;
};

// A release package whose platform, arch and format are not listed here is refused. The suffix
// ends the file name and may spell the arch differently: aarch64 on macos becomes arm64.
constexpr std::array<PackageKind, 6> kPackageKinds{{
    {"windows", "x86_64", "exe", "windows-x86_64-setup.exe"},
    {"linux", "x86_64", "appimage", "linux-x86_64.AppImage"},
    {"linux", "x86_64", "deb", "linux-x86_64.deb"},
    {"linux", "x86_64", "rpm", "linux-x86_64.rpm"},
    {"macos", "aarch64", "dmg", "macos-arm64.dmg"},
    {"macos", "x86_64", "dmg", "macos-x86_64.dmg"},
}};

// Exactly these keys, none missing, none other (repeats are refused by the reader).
bool has_exactly(const json& object, std::initializer_list<std::string_view> required,
                 std::initializer_list<std::string_view> optional = {})
{
    // Counts the known keys that are present. An object with more entries than that holds an
    // unknown key: four required keys and a stray one give 4 against 5.
    std::size_t found = 0;
    for (auto key : required) {
        if (!object.contains(key))
            return false;
        ++found;
    }
    for (auto key : optional)
        if (object.contains(key))
            ++found;
    return object.size() == found;
}

bool read_text(const json& object, std::string_view key, std::string& out)
{
    // at() throws on a missing key, so has_exactly must have accepted the object with this key as
    // required.
    const auto& value = object.at(key);
    if (!value.is_string())
        return false;
    out = value.get<std::string>();
    return true;
}

bool read_unsigned(const json& object, std::string_view key, std::uint64_t max, std::uint64_t& out)
{
    const auto& value = object.at(key);
    // Negative numbers and fractions, even 1.0, are stored as other types and are refused without
    // conversion.
    if (!value.is_number_unsigned())
        return false;
    out = value.get<std::uint64_t>();
    // out is already written when the range test fails, so it counts only if the result is true.
    return out <= max;
}

std::optional<Package> read_package(const json& value)
{
    if (!value.is_object() || !has_exactly(value, {"platform", "arch", "format", "url", "size", "sha256"}))
        return std::nullopt;
    Package p;
    // Only the types are checked here. Values are left to validate_package, which is why size may
    // take its full range.
    if (!read_text(value, "platform", p.platform) || !read_text(value, "arch", p.arch) ||
        !read_text(value, "format", p.format) || !read_text(value, "url", p.url) ||
        !read_unsigned(value, "size", std::numeric_limits<std::uint64_t>::max(), p.size) ||
        !read_text(value, "sha256", p.sha256))
        return std::nullopt;
    return p;
}

std::optional<Release> read_release(std::string_view bytes)
{
    auto parsed = json_text::parse_strict(bytes);
    if (!parsed || !parsed->is_object() ||
        !has_exactly(*parsed, {"schema", "version", "download_url", "summary"}, {"packages"}))
        return std::nullopt;
    const json& object = *parsed;
    Release r;
    std::uint64_t schema = 0;
    // The bound of 255 keeps the cast below from losing bits; 257 would otherwise turn into schema
    // 1.
    if (!read_unsigned(object, "schema", 255, schema) || !read_text(object, "version", r.version) ||
        !read_text(object, "download_url", r.download_url) || !read_text(object, "summary", r.summary))
        return std::nullopt;
    r.schema = static_cast<std::uint8_t>(schema);
    // A release without this key is accepted and has an empty package list.
    if (object.contains("packages")) {
        const json& list = object.at("packages");
        if (!list.is_array())
            return std::nullopt;
        for (const auto& item : list) {
            auto package = read_package(item);
            if (!package)
                return std::nullopt;
            r.packages.push_back(std::move(*package));
        }
    }
    return r;
}

bool is_lower_hex(std::string_view text)
{
    // Empty text passes, so the caller has to check the length itself.
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

}  // namespace

std::optional<Version> parse_version(std::string_view text)
{
    // Three parts of nine digits and two dots make 29 characters, so this turns away no valid
    // version.
    if (text.size() > 30)
        return std::nullopt;
    std::array<std::uint32_t, 3> parts{};
    std::size_t index = 0;
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = text.find('.', start);
        const std::string_view part = text.substr(start, dot == std::string_view::npos ? dot : dot - start);
        // Refuses a fourth part, an empty one as in 1..2 and a leading zero as in 1.02.3, so a
        // version has just one spelling. Nine digits give at most 999999999, which fits into 32
        // bits.
        if (index >= parts.size() || part.empty() || part.size() > 9 || (part.size() > 1 && part.front() == '0'))
            return std::nullopt;
        std::uint32_t value = 0;
        for (char c : part) {
            if (c < '0' || c > '9')
                return std::nullopt;
            value = value * 10 + static_cast<std::uint32_t>(c - '0');
        }
        parts[index++] = value;
        if (dot == std::string_view::npos)
            break;
        start = dot + 1;
    }
    // Catches too few parts: 1.2 leaves index at 2.
    if (index != parts.size())
        return std::nullopt;
    return Version{parts[0], parts[1], parts[2]};
}

bool is_newer_version(std::string_view a, std::string_view b)
{
    const auto va = parse_version(a);
    const auto vb = parse_version(b);
    // If either text does not parse the answer is false, so an unreadable version never counts as
    // newer.
    return va && vb && *va > *vb;
}

std::optional<std::string_view> package_suffix(std::string_view platform, std::string_view arch,
                                               std::string_view format)
{
    // The suffix returned is a view of constant text, so it stays valid after the call.
    for (const auto& kind : kPackageKinds)
        if (kind.platform == platform && kind.arch == arch && kind.format == format)
            return kind.suffix;
    return std::nullopt;
}

bool validate_package(const Package& package, std::string_view version, std::string_view site)
{
    const auto suffix = package_suffix(package.platform, package.arch, package.format);
    if (!suffix)
        return false;
    // The address is rebuilt and must match in full. Version 1.2.3 for linux, x86_64 and deb gives
    // the site followed by /downloads/v1.2.3/pelvo-v1.2.3-linux-x86_64.deb.
    std::string address(site);
    address.append("/downloads/v").append(version).append("/pelvo-v").append(version).append("-").append(*suffix);
    // The checksum must be in lower case because verify_update_package compares it as text with
    // the lower-case result of checksum_word.
    return package.url == address && package.size >= 1 && package.size <= kMaxPackageSize &&
           package.sha256.size() == 64 && is_lower_hex(package.sha256);
}

Refusal<Release> parse_release(std::string_view bytes, std::string_view site)
{
    if (bytes.size() > kMaxUpdateResponse)
        return std::unexpected(kResponseTooLarge);
    auto release = read_release(bytes);
    if (!release)
        return std::unexpected(kInvalidResponse);
    // The version has to parse before validate_package builds addresses from it; that leaves only
    // digits and dots in them.
    if (release->schema != 1 || !parse_version(release->version) ||
        release->download_url != std::string(site) + "/downloads.html" || release->summary.size() > kMaxReleaseSummary)
        return std::unexpected(kUnsafeRelease);
    if (release->packages.size() > kMaxReleasePackages)
        return std::unexpected(kInvalidManifest);
    // Holds the combinations seen so far. emplace reports a repeat, which would otherwise leave
    // the choice between two packages to their order in the feed.
    std::set<std::tuple<std::string, std::string, std::string>> kinds;
    for (const auto& package : release->packages) {
        if (!validate_package(package, release->version, site) ||
            !kinds.emplace(package.platform, package.arch, package.format).second)
            return std::unexpected(kInvalidManifest);
    }
    return std::move(*release);
}

Refusal<Release> read_signed_release(std::string_view bytes, std::string_view signature, const UpdateSource& source)
{
    // parse_release repeats this test because it can also be called on its own.
    if (bytes.size() > kMaxUpdateResponse)
        return std::unexpected(kResponseTooLarge);
    if (!verify_release_signature(bytes, signature, source.keys))
        return std::unexpected(kUnsafeRelease);
    return parse_release(bytes, source.site);
}

}  // namespace pelvo
