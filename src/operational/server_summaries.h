#pragma once

// Server display names, and the shown name of a service proposed from a
// server's port.

#include <cstddef>
#include <optional>
#include <span>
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

// What a page needs of the servers, least first: their names and addresses
// only (the records page), those with the environment, purpose and tags (the
// directory's summaries), or whole.
enum class ServerDetail { Names, Summary, Whole };

// Servers of `list_servers_with_custom_values` with each name replaced by the
// display name: the stored name, unless it is blank, "imported" or the IP
// address; then a note column's value, the purpose, or the IP address.
Result<ServerList> list_server_summaries(sqlite3* db, bool archived, ServerNaming naming = ServerNaming::Display);

// Both lists of the same kind from one read of the servers, with the texts
// `detail` asks for alone (the others are ""; custom values only whole).
struct ServerSummaryLists {
    ServerList active;
    ServerList archived;
};
Result<ServerSummaryLists> list_all_server_summaries(sqlite3* db, ServerNaming naming = ServerNaming::Display,
                                                     ServerDetail detail = ServerDetail::Whole);

// The same for the servers with these ids alone.
Result<ServerSummaryLists> list_server_summaries_of(sqlite3* db, std::span<const std::int64_t> ids,
                                                    ServerNaming naming = ServerNaming::Display,
                                                    ServerDetail detail = ServerDetail::Whole);

// The list again with each server named as asked and only the texts
// `detail` keeps (custom values only whole).
ServerList named_servers(const ServerList& list, const std::vector<std::string>& column_names, ServerNaming naming,
                         ServerDetail detail = ServerDetail::Whole);

// The display name of one server from its record and the visible column names
// (aligned with its custom values).
std::string server_display_name(const ServerRecord& server, const std::vector<std::string>& column_names);
// The same rule without the note column and purpose fallbacks.
std::string server_name_without_notes(const ServerRecord& server);

// A pending service with one known hosting server follows that server's
// display name while its stored name is still the generated one.
std::string service_display_name(const InventoryRecord& record, const ServerList& servers);
// The same with its hosting server already found.
std::string service_display_name(const InventoryRecord& record, const std::optional<ServerRecord>& host);
// What that rule reads of a record.
struct ServiceNameParts {
    int kind = 0;
    std::string_view stored_name;
    bool pending = false;
    std::string_view protocol;
    std::string_view ports;
    std::size_t hosts = 0;
};
std::string service_display_name(const ServiceNameParts& record, const std::optional<ServerRecord>& host);

}  // namespace pelvo
