#pragma once

// The network tests run inside a private network and mount namespace that
// the test process enters once: loopback up and holding public-looking
// addresses, and /etc/resolv.conf replaced by one naming 127.0.0.1, where
// the test's own DNS responder answers. Nothing leaves the namespace, and
// the program's address rules run unchanged.

#include <string>

#include "net/ip_address.h"

namespace pelvo::test {

// The addresses loopback takes inside the namespace.
inline constexpr const char* kSiteAddress = "198.20.0.10";
inline constexpr const char* kCtAddress = "198.20.0.20";
inline constexpr const char* kProxyAddress = "198.20.0.30";
inline constexpr const char* kSiteAddress6 = "2400:cb00::10";

// Empty once inside; otherwise why the namespace could not be made (the
// caller skips). Needs root, or a single-threaded process for a user
// namespace.
std::string enter_private_network();

}  // namespace pelvo::test
