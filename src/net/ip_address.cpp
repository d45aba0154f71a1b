#include "net/ip_address.h"

#include <arpa/inet.h>

#include <algorithm>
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

bool is_one_host(const IpAddress& address)
{
    const auto& b = address.bytes;
    if (address.is_v4()) {
        const bool unspecified = b[0] == 0 && b[1] == 0 && b[2] == 0 && b[3] == 0;
        const bool broadcast = b[0] == 255 && b[1] == 255 && b[2] == 255 && b[3] == 255;
        const bool multicast = (b[0] & 0xF0) == 0xE0;
        return !(unspecified || broadcast || multicast);
    }
    const auto zero = [](std::uint8_t x) { return x == 0; };
    if (b[0] == 0xFF || std::all_of(b.begin(), b.end(), zero))
        return false;
    if (std::all_of(b.begin(), b.begin() + 10, zero) && b[10] == 0xFF && b[11] == 0xFF) {
        IpAddress v4;
        std::copy(b.begin() + 12, b.end(), v4.bytes.begin());
        return is_one_host(v4);
    }
    return true;
}

}  // namespace pelvo
