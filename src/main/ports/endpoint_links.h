#pragma once

// What the ports dialog says of an address it opens in the browser, or cannot.

namespace pelvo {

inline constexpr const char* kEndpointOpened = "Opened without including stored credentials.";
inline constexpr const char* kEndpointNotWeb =
    "Only HTTP and HTTPS can open in a browser. Copy the SSH command or address for other protocols.";

}  // namespace pelvo
