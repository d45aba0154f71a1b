#pragma once

// What the ports dialog shows for each port of a server: the address, the
// text its copy button hands over, and the browser address it may open.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "operational/server_endpoints.h"

namespace pelvo {

// Refusals of the copy and open actions when the server's recorded address is
// not something a shell or a browser may be given.
inline constexpr const char* kUnsafeHostForSsh =
    "No SSH command: the server's address is not a plain IP address or host name. Copy the address instead.";
inline constexpr const char* kUnsafeHostForBrowser =
    "Not opened: the server's address is not a plain IP address or host name.";

// An IP address, or a host name of letters, digits, dots, hyphens and
// underscores that does not start with "-". Anything else (spaces, shell
// characters, "@", "/", a leading "-") could turn a pasted command into
// another command or a URL into another site.
bool is_plain_host(std::string_view host);

// One row of the port list, still in plain text.
struct EndpointView {
    std::string address;    // host:port, an IPv6 host in brackets
    std::string command;    // SSH: "ssh -p PORT HOST"; else the address; empty when no command may be built
    std::string port;
    std::string protocol;   // trimmed, ASCII upper case
    std::string stored_protocol;  // as stored: what the edit form starts from
    std::string purpose;
    std::string transport;
    int id = 0;             // capped at the int range
};

EndpointView build_endpoint_view(std::string_view host, const ServerEndpoint& endpoint);
std::vector<EndpointView> build_endpoint_views(std::string_view host, const std::vector<ServerEndpoint>& endpoints);

// The host of an address built as the rows build it, when that host is a
// plain host: "[fd00::5]:443" -> "fd00::5", "10.0.0.5:22" -> "10.0.0.5",
// "intranet" -> "intranet". Anything else (a port that is not a number,
// stray brackets, an unsafe host) gives nothing.
std::optional<std::string> endpoint_address_host(std::string_view address);

// The browser address for `openEndpoint`: "http://" or "https://" and the
// address when the protocol (trimmed, ASCII case ignored) is http or https.
enum class EndpointOpenRefusal { NotWeb, UnsafeHost };
std::expected<std::string, EndpointOpenRefusal> endpoint_open_url(std::string_view protocol,
                                                                  std::string_view address);


}  // namespace pelvo
