/*
 * Turns a site address and a list of public keys into one checked update source. Each text has its
 * own strict parser that gives nothing at the first deviation, and the source exists only when
 * both succeed. The site text is kept as given, because request addresses are made by appending
 * paths to it.
 */
#include "updates/update_source.h"

#include "updates/build_settings.h"

namespace pelvo {

namespace {

bool is_host_char(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

int hex_value(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<std::string> site_host(std::string_view site)
{
    constexpr std::string_view kScheme = "https://";
    if (!site.starts_with(kScheme))
        return std::nullopt;
    std::string_view rest = site.substr(kScheme.size());
    std::string_view host = rest;
    // A path needs no test of its own: a slash fails either the digit test of the port or the
    // character test of the host, so a trailing slash is refused too.
    if (const auto colon = rest.find(':'); colon != std::string_view::npos) {
        host = rest.substr(0, colon);
        const std::string_view port = rest.substr(colon + 1);
        // Five digits keep the value at 99999 or less, so it cannot overflow before the range
        // test. Refusing a leading zero also rules out port 0.
        if (port.empty() || port.size() > 5 || port.front() == '0')
            return std::nullopt;
        unsigned value = 0;
        for (char c : port) {
            if (c < '0' || c > '9')
                return std::nullopt;
            value = value * 10 + static_cast<unsigned>(c - '0');
        }
        if (value > 65535)
            return std::nullopt;
    }
    if (host.empty() || host.size() > 253 || host.front() == '.' || host.front() == '-' || host.back() == '.')
        return std::nullopt;
    for (char c : host)
        if (!is_host_char(c))
            return std::nullopt;
    return std::string(host);
}

std::optional<std::vector<ReleaseKey>> parse_release_keys(std::string_view text)
{
    std::vector<ReleaseKey> keys;
    std::size_t i = 0;
    auto separator = [](char c) { return c == ',' || c == ' ' || c == '\t' || c == '\n'; };
    while (i < text.size()) {
        if (separator(text[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && !separator(text[end]))
            ++end;
        const std::string_view word = text.substr(i, end - i);
        i = end;
        // Two digits for each of the 32 key bytes. A single word of another length rejects the
        // whole list.
        if (word.size() != 64)
            return std::nullopt;
        ReleaseKey key{};
        for (std::size_t k = 0; k < key.size(); ++k) {
            // The high digit comes first: "a3" gives 10 and 3, hence 10 * 16 + 3 = 163.
            const int high = hex_value(word[2 * k]);
            const int low = hex_value(word[2 * k + 1]);
            if (high < 0 || low < 0)
                return std::nullopt;
            key[k] = static_cast<unsigned char>(high * 16 + low);
        }
        keys.push_back(key);
    }
    // Text that is empty or holds only separators reaches this point without an error, yet names
    // no key.
    if (keys.empty())
        return std::nullopt;
    return keys;
}

std::optional<UpdateSource> update_source(const EnvLookup& env)
{
    // An override is chosen before it is checked, so a malformed one leaves updates unconfigured
    // and does not fall back to the build's value.
    const std::string site = env("PELVO_UPDATE_SITE").value_or(kBuildUpdateSite);
    const std::string key_text = env("PELVO_UPDATE_KEYS").value_or(kBuildUpdateKeys);
    auto host = site_host(site);
    auto keys = parse_release_keys(key_text);
    if (!host || !keys)
        return std::nullopt;
    return UpdateSource{site, std::move(*host), std::move(*keys)};
}

}  // namespace pelvo
