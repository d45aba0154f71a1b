#pragma once

// The ports of a server with transport, protocol and purpose. Saving or
// deleting one rewrites the server's ports text from its endpoints.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "storage/app_error.h"

struct sqlite3;

namespace pelvo {

inline constexpr std::int64_t kMaxEndpointsPerServer = 32;

struct ServerEndpoint {
    std::int64_t id = 0;
    std::uint16_t port = 0;
    std::string transport;  // "Unspecified", "TCP" or "UDP"
    std::string protocol;
    std::string purpose;
};

// By port, then transport as text, then id.
Result<std::vector<ServerEndpoint>> list_server_endpoints(sqlite3* db, std::int64_t server_id);
Result<std::int64_t> count_server_endpoints(sqlite3* db, std::int64_t server_id);
Result<bool> endpoint_conflicts(sqlite3* db, std::int64_t server_id, std::uint16_t port, std::string_view transport,
                                std::int64_t endpoint_id);
// Sets the ports text to the distinct ports, ascending; inside the caller's transaction.
Status recompute_server_ports(sqlite3* db, std::int64_t server_id);

// `endpoint_id` 0 adds an endpoint. One transaction of its own.
Status save_endpoint(sqlite3* db, std::int64_t server_id, std::int64_t endpoint_id, std::string_view port,
                     std::string_view transport, std::string_view protocol, std::string_view purpose);
// Refuses to delete a server's last endpoint. One transaction of its own.
Status delete_endpoint(sqlite3* db, std::int64_t server_id, std::int64_t endpoint_id);

}  // namespace pelvo
