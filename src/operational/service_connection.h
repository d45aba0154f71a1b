#pragma once

// Opening a service from its record: a browser URL for web services, an ssh
// command for SSH, the host-port text for anything else. The form's button
// caption and the action come from the same reading of the protocol.

#include <cstdint>
#include <string>
#include <string_view>

#include "storage/app_error.h"
#include "storage/inventory_details.h"

struct sqlite3;

namespace pelvo {

enum class ConnectionAction { OpenInBrowser, CopySshCommand, CopyAddress };

// The protocol trimmed and compared ignoring ASCII case: HTTP and HTTPS open
// in the browser, SSH copies a command, anything else copies the address.
ConnectionAction connection_action_for(std::string_view protocol);
// "Open in browser", "Copy SSH command", "Copy connection address".
std::string_view connection_action_caption(ConnectionAction action);

struct ConnectionTarget {
    ConnectionAction action = ConnectionAction::CopyAddress;
    std::string text;  // the URL, the ssh command or the host-port text

    [[nodiscard]] bool is_url() const { return action == ConnectionAction::OpenInBrowser; }
    bool operator==(const ConnectionTarget&) const = default;
};

inline constexpr const char* kServiceConnectionLabel = "Service connection";
inline constexpr const char* kBrowserOpenFailedText = "Could not open the service in your browser";

// The target of a service's details and address, or a bare refusal: pending
// confirmation, not exactly one port from 1 to 65535, or a host that is not a
// plain name or IP address (a ":" is allowed only in an IPv6 literal).
Result<ConnectionTarget> build_service_connection_target(const Details& details, std::string_view address);

// The target of the visible service with that id: its address, or the IP
// address of its one hosting server when the address is empty.
Result<ConnectionTarget> service_connection_for_record(sqlite3* db, std::int64_t record_id);

}  // namespace pelvo
