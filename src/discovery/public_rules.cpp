#include "discovery/public_rules.h"

#include <QString>

#include <algorithm>
#include <charconv>
#include <set>

#include "discovery/text_rules.h"

namespace pelvo {

namespace {

bool has_control_character(std::string_view text)
{
    const auto points = decode_utf8(text);
    if (!points)
        return true;  // undecodable bytes are refused like control characters
    return std::any_of(points->begin(), points->end(),
                       [](char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); });
}

bool is_label_character(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
}

// A last label of digits, or "0x" and hex digits, makes the name read as an
// IPv4 address to curl and the system resolver ("127.1", "0x7f.1").
bool ends_in_a_number(std::string_view last_label)
{
    if (!last_label.empty() && std::all_of(last_label.begin(), last_label.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return true;
    if (last_label.starts_with("0x"))
        return std::all_of(last_label.begin() + 2, last_label.end(),
                           [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
    return false;
}

bool is_acceptable_host(const std::string& host)
{
    if (host.size() > 253 || parse_ip_address(host))
        return false;
    std::vector<std::string_view> labels;
    std::string_view rest = host;
    for (;;) {
        const auto dot = rest.find('.');
        labels.push_back(rest.substr(0, dot));
        if (dot == std::string_view::npos)
            break;
        rest.remove_prefix(dot + 1);
    }
    if (labels.size() < 2)
        return false;
    for (const auto label : labels) {
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-')
            return false;
        if (!std::all_of(label.begin(), label.end(), is_label_character))
            return false;
    }
    return !ends_in_a_number(labels.back());
}

struct SplitUrl {
    std::string scheme;
    std::string host;
    std::string path;
};

std::optional<SplitUrl> split_public_url(std::string_view text)
{
    const std::string trimmed = trim_unicode_space(text);
    if (trimmed.size() > kMaxPublicUrlBytes || has_control_character(trimmed))
        return std::nullopt;
    if (trimmed.find_first_of("#?") != std::string::npos)
        return std::nullopt;
    SplitUrl url;
    std::string_view remainder;
    if (trimmed.starts_with("https://")) {
        url.scheme = "https";
        remainder = std::string_view(trimmed).substr(8);
    } else if (trimmed.starts_with("http://")) {
        url.scheme = "http";
        remainder = std::string_view(trimmed).substr(7);
    } else {
        return std::nullopt;
    }
    const auto slash = remainder.find('/');
    const std::string authority = trim_unicode_space(remainder.substr(0, slash));
    url.path = slash == std::string_view::npos ? "/" : std::string(remainder.substr(slash));
    if (authority.find('@') != std::string::npos)
        return std::nullopt;
    std::string_view host = authority;
    if (const auto colon = authority.find(':'); colon != std::string::npos) {
        const std::string_view port = std::string_view(authority).substr(colon + 1);
        unsigned value = 0;
        const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
        if (port.empty() || error != std::errc() || end != port.data() + port.size() || value > 65535)
            return std::nullopt;
        if (value != (url.scheme == "https" ? 443u : 80u))
            return std::nullopt;
        host = host.substr(0, colon);
    }
    while (!host.empty() && host.back() == '.')
        host.remove_suffix(1);
    url.host = QString::fromUtf8(host.data(), static_cast<qsizetype>(host.size())).toLower().toStdString();
    if (!is_acceptable_host(url.host))
        return std::nullopt;
    return url;
}

bool in_v4(const IpAddress& a, std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, int prefix)
{
    const std::uint32_t value = (std::uint32_t{a.bytes[0]} << 24) | (std::uint32_t{a.bytes[1]} << 16) |
                                (std::uint32_t{a.bytes[2]} << 8) | a.bytes[3];
    const std::uint32_t net = (std::uint32_t{b0} << 24) | (std::uint32_t{b1} << 16) | (std::uint32_t{b2} << 8);
    const std::uint32_t mask = prefix == 0 ? 0 : ~std::uint32_t{0} << (32 - prefix);
    return (value & mask) == (net & mask);
}

bool is_public_v4(const IpAddress& a)
{
    struct Range {
        std::uint8_t b0, b1, b2;
        int prefix;
    };
    static constexpr Range kRanges[] = {
        {0, 0, 0, 8},       {10, 0, 0, 8},     {100, 64, 0, 10},  {127, 0, 0, 8},   {169, 254, 0, 16},
        {172, 16, 0, 12},   {192, 0, 0, 24},   {192, 0, 2, 24},   {192, 88, 99, 24}, {192, 168, 0, 16},
        {198, 18, 0, 15},   {198, 51, 100, 24}, {203, 0, 113, 24},
    };
    if (a.bytes[0] >= 224)
        return false;
    return std::none_of(std::begin(kRanges), std::end(kRanges),
                        [&](const Range& r) { return in_v4(a, r.b0, r.b1, r.b2, r.prefix); });
}

}  // namespace

std::optional<std::string> validate_public_url(std::string_view text)
{
    auto url = split_public_url(text);
    if (!url)
        return std::nullopt;
    return std::move(url->host);
}

std::optional<std::string> canonical_public_url(std::string_view text)
{
    const auto url = split_public_url(text);
    if (!url)
        return std::nullopt;
    return url->scheme + "://" + url->host + url->path;
}

bool is_public_address(const IpAddress& address)
{
    if (address.is_v4())
        return is_public_v4(address);
    const auto& b = address.bytes;
    const bool mapped = std::all_of(b.begin(), b.begin() + 10, [](std::uint8_t x) { return x == 0; }) &&
                        b[10] == 0xFF && b[11] == 0xFF;
    if (mapped) {
        IpAddress v4;
        std::copy(b.begin() + 12, b.end(), v4.bytes.begin());
        return is_public_v4(v4);
    }
    if ((b[0] & 0xE0) != 0x20)  // outside 2000::/3
        return false;
    if (b[0] == 0x20 && b[1] == 0x01 && b[2] < 0x02)  // 2001::/23
        return false;
    if (b[0] == 0x20 && b[1] == 0x01 && b[2] == 0x0D && b[3] == 0xB8)  // 2001:db8::/32
        return false;
    if (b[0] == 0x20 && b[1] == 0x02)  // 2002::/16
        return false;
    if (b[0] == 0x3F && b[1] == 0xFF && (b[2] & 0xF0) == 0x00)  // 3fff::/20
        return false;
    return true;
}

bool is_same_or_subdomain(std::string_view name, std::string_view domain)
{
    const std::string trimmed = trim_unicode_space(name);
    std::string_view view = trimmed;
    constexpr std::string_view edges = "./\\";
    while (!view.empty() && edges.find(view.front()) != std::string_view::npos)
        view.remove_prefix(1);
    while (!view.empty() && edges.find(view.back()) != std::string_view::npos)
        view.remove_suffix(1);
    if (view == domain)
        return true;
    return view.size() > domain.size() && view.ends_with(domain) && view[view.size() - domain.size() - 1] == '.';
}

std::vector<std::string> extract_candidate_names(std::string_view text, std::string_view scope_domain)
{
    const std::string lowered = ascii_lower(text);
    std::set<std::string> names;
    const auto consider = [&](std::string_view token) {
        if (token.find('.') == std::string_view::npos || names.size() >= kMaxCandidateNames)
            return;
        if (!is_same_or_subdomain(token, scope_domain))
            return;
        while (!token.empty() && token.front() == '_')
            token.remove_prefix(1);
        while (!token.empty() && token.back() == '_')
            token.remove_suffix(1);
        if (!validate_public_url("https://" + std::string(token)))
            return;
        names.emplace(token);
    };
    std::size_t start = 0;
    for (std::size_t i = 0; i <= lowered.size(); ++i) {
        const char c = i < lowered.size() ? lowered[i] : '\0';
        const bool extends = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_';
        if (extends && i < lowered.size())
            continue;
        if (i > start)
            consider(std::string_view(lowered).substr(start, i - start));
        start = i + 1;
    }
    return {names.begin(), names.end()};
}

}  // namespace pelvo
