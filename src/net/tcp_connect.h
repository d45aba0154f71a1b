#pragma once

#include <chrono>
#include <cstdint>

#include "net/ip_address.h"

namespace pelvo {

enum class ConnectResult { Connected, Failed, TimedOut };

// Opens a TCP connection and closes it again at once, waiting at most
// `timeout`. Failed covers refused, unreachable and reset.
ConnectResult tcp_connect_once(const IpAddress& address, std::uint16_t port, std::chrono::milliseconds timeout);

}  // namespace pelvo
