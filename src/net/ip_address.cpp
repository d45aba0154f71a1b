#include "net/ip_address.h"

#include <arpa/inet.h>

#include <cstring>

namespace pelvo {

std::string IpAddress::text() const
{
    char buffer[INET6_ADDRSTRLEN] = {};
    if (!inet_ntop(is_v4() ? AF_INET : AF_INET6, bytes.data(), buffer, sizeof buffer))
        return {};
    return buffer;
}

namespace {

std::optional<IpAddress> parse_family(std::string_view text, IpAddress::Family family)
{
    // inet_pton wants a terminated string; an embedded NUL must not cut it short.
    if (text.size() >= INET6_ADDRSTRLEN || text.find('\0') != std::string_view::npos)
        return std::nullopt;
    const std::string terminated(text);
    IpAddress address;
    address.family = family;
    if (inet_pton(family == IpAddress::Family::V4 ? AF_INET : AF_INET6, terminated.c_str(), address.bytes.data()) != 1)
        return std::nullopt;
    return address;
}

}  // namespace

std::optional<IpAddress> parse_ipv4(std::string_view text) { return parse_family(text, IpAddress::Family::V4); }

std::optional<IpAddress> parse_ipv6(std::string_view text) { return parse_family(text, IpAddress::Family::V6); }

std::optional<IpAddress> parse_ip_address(std::string_view text)
{
    if (auto v4 = parse_ipv4(text))
        return v4;
    return parse_ipv6(text);
}

}  // namespace pelvo
