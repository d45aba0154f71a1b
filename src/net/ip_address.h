#pragma once

// IPv4 and IPv6 addresses as bytes in network order, read and written in
// their standard text forms.

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pelvo {

struct IpAddress {
    enum class Family : std::uint8_t { V4, V6 };

    Family family = Family::V4;
    std::array<std::uint8_t, 16> bytes{};  // V4 uses the first four

    [[nodiscard]] bool is_v4() const { return family == Family::V4; }
    [[nodiscard]] std::size_t size() const { return is_v4() ? 4 : 16; }
    // IPv4 dotted decimal; IPv6 in the compressed form.
    [[nodiscard]] std::string text() const;

    // Every IPv4 address before every IPv6 address, then by bytes.
    friend auto operator<=>(const IpAddress&, const IpAddress&) = default;
};

// Reads the whole text as one address (strict: no brackets, zones, octal
// or short IPv4 forms).
std::optional<IpAddress> parse_ipv4(std::string_view text);
std::optional<IpAddress> parse_ipv6(std::string_view text);
std::optional<IpAddress> parse_ip_address(std::string_view text);

// False for addresses that are not one host: the unspecified address (Linux
// connects it to this machine), the limited broadcast and multicast groups,
// also in their IPv4-mapped IPv6 form.
bool is_one_host(const IpAddress& address);

}  // namespace pelvo
