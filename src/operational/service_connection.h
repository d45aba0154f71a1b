#pragma once

// How a recorded service is reached: a URL for the browser, an SSH command or
// a host:port text to copy. Nothing here contacts the service.

#include <string>

#include "operational/details.h"
#include "storage/app_error.h"

namespace pelvo {

struct ServiceConnectionTarget {
    std::string text;
    bool is_url = false;
};

inline constexpr const char* kConfirmServiceFirst = "Review and confirm this service before connecting";
inline constexpr const char* kChooseOnePort = "Choose one port from 1 to 65535 for this service";
inline constexpr const char* kPlainHostOnly = "Use a server IP address or hostname without a URL, username or password";

// The target of the service's `address`, single port and protocol, or a
// refusal shown as its bare text.
Result<ServiceConnectionTarget> build_service_connection_target(const Details& details);

}  // namespace pelvo
