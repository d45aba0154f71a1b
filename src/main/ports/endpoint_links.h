#pragma once

// Addresses that the ports dialog may open in the browser.

#include <optional>
#include <string>
#include <string_view>

namespace pelvo {

inline constexpr const char* kEndpointOpened = "Opened without including stored credentials.";
inline constexpr const char* kEndpointNotWeb =
    "Only HTTP and HTTPS can open in a browser. Copy the SSH command or address for other protocols.";

// "http://" or "https://" and the address unchanged, when the protocol
// (trimmed, ASCII case ignored) is exactly http or https; nothing otherwise.
std::optional<std::string> endpoint_browser_url(std::string_view protocol, std::string_view address);

}  // namespace pelvo
