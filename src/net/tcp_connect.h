#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

#include "net/ip_address.h"

namespace pelvo {

enum class ConnectResult { Connected, Failed, TimedOut, Stopped };

// How often a connect in progress looks at its stop flag.
inline constexpr std::chrono::milliseconds kConnectStopStep{25};

// Opens a TCP connection and closes it again at once, waiting at most
// `timeout`. Failed covers refused, unreachable and reset. With a stop
// flag, setting it gives up the wait within a step (Stopped).
ConnectResult tcp_connect_once(const IpAddress& address, std::uint16_t port, std::chrono::milliseconds timeout,
                               const std::atomic<bool>* stop = nullptr);

}  // namespace pelvo
