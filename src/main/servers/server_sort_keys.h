#pragma once

// Keys of the server list's sorts, computed once per server and rebuild.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelvo {

// A textual address read whole: IPv4 ranks before IPv6, both before texts
// that are no address (which compare as text without ASCII case). The order
// of sorting::compare_addresses, with each text parsed once per sort.
struct AddressKey {
    int rank = 2;  // 0 IPv4, 1 IPv6, 2 not an address
    std::array<std::uint8_t, 16> bytes{};
};
AddressKey address_key(std::string_view text);
int compare_address_text(std::string_view a, const AddressKey& ka, std::string_view b, const AddressKey& kb);

// A custom value, trimmed, read as a finite decimal number.
std::optional<double> custom_number(std::string_view text);
// Numbers before texts; two numbers numerically (-0 before +0); two texts
// untrimmed without ASCII case.
int compare_custom_values(std::string_view a, const std::optional<double>& na, std::string_view b,
                          const std::optional<double>& nb);

}  // namespace pelvo
