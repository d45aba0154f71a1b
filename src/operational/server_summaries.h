#pragma once

// Server display names, and the shown name of a service proposed from a
// server's port.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "storage/app_error.h"
#include "storage/servers.h"

struct sqlite3;

namespace pelvo {

class InventoryRecord;

// How a server is named where free-form notes must not show.
enum class ServerNaming {
    Display,       // the display name below, with its note and purpose fallbacks
    WithoutNotes,  // the stored name, else the IP address
};

// Servers of `list_servers_with_custom_values` with each name replaced by the
// display name: the stored name, unless it is blank, "imported" or the IP
// address; then a note column's value, the purpose, or the IP address.
Result<std::vector<ServerRecord>> list_server_summaries(sqlite3* db, bool archived,
                                                        ServerNaming naming = ServerNaming::Display);

// Both lists of the same kind from one read of the servers.
struct ServerSummaryLists {
    std::vector<ServerRecord> active;
    std::vector<ServerRecord> archived;
};
Result<ServerSummaryLists> list_all_server_summaries(sqlite3* db, ServerNaming naming = ServerNaming::Display);

// The display name of one server from its record and the visible column names
// (aligned with its custom values).
std::string server_display_name(const ServerRecord& server, const std::vector<std::string>& column_names);
// The same rule without the note column and purpose fallbacks.
std::string server_name_without_notes(const ServerRecord& server);

// A pending service with one known hosting server follows that server's
// display name while its stored name is still the generated one.
std::string service_display_name(const InventoryRecord& record, const std::vector<ServerRecord>& servers);
// The same with its hosting server already found (null: none).
std::string service_display_name(const InventoryRecord& record, const ServerRecord* host);
// What that rule reads of a record.
struct ServiceNameParts {
    int kind = 0;
    std::string_view stored_name;
    bool pending = false;
    std::string_view protocol;
    std::string_view ports;
    std::size_t hosts = 0;
};
std::string service_display_name(const ServiceNameParts& record, const ServerRecord* host);

}  // namespace pelvo
