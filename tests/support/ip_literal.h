#pragma once

// An address written in a test, known to parse.

#include <string_view>

#include "net/ip_address.h"

namespace pelvo::test {

inline IpAddress ip(std::string_view text) { return *parse_ip_address(text); }

}  // namespace pelvo::test
