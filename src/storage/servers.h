#pragma once

// Servers of the server list: reading them with their custom values, and
// saving one from the editor in a single transaction.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <string>
#include <vector>

#include "storage/app_error.h"
#include "storage/asset_context.h"
#include "storage/server_record.h"
#include "storage/validation.h"

struct sqlite3;

namespace pelvo {

inline constexpr const char* kServerGoneText = "Server is hidden or no longer exists";
inline constexpr const char* kServerMissingText = "Server no longer exists";

// Active servers (hidden = false) or hidden ones, in position, id order.
Result<ServerList> list_servers_with_custom_values(sqlite3* db, bool hidden);

// Everything the server list shows, read once: the visible custom columns
// and both lists (each in position, id order) with their custom values.
struct ServerListRead {
    std::vector<std::string> column_names;
    ServerList active;
    ServerList hidden;
};
// With `keep_column`, only the visible columns it keeps (by name) are read.
Result<ServerListRead> read_server_list(sqlite3* db,
                                        const std::function<bool(std::string_view)>& keep_column = {});

// The same for the servers with these ids alone, hidden or not.
Result<ServerListRead> read_server_list_of(sqlite3* db, std::span<const std::int64_t> ids,
                                           const std::function<bool(std::string_view)>& keep_column = {});

// The statements `read_server_list` runs, in order; each row's columns are
// read as the storage reads them. The custom values come last, each read
// straight into the list's pool.
inline constexpr const char* kServerListColumnsSql =
    "SELECT id,name FROM server_custom_columns WHERE hidden_at IS NULL ORDER BY position,id";
// The bytes of the servers' own texts, an upper bound of what the list keeps of them.
inline constexpr const char* kServerListTextBytesSql =
    "SELECT CAST(total(length(CAST(name AS BLOB))+length(CAST(tags AS BLOB))+length(CAST(ip_address AS BLOB))+"
    "length(CAST(ports AS BLOB))+length(CAST(environment AS BLOB))+length(CAST(status AS BLOB))+"
    "length(CAST(purpose AS BLOB))) AS INTEGER) FROM server_records";
inline constexpr const char* kServerListServersSql =
    "SELECT id,name,tags,ip_address,ports,environment,status,purpose,archived_at IS NOT NULL "
    "FROM server_records ORDER BY position,id";
inline constexpr const char* kServerListValuesSql = "SELECT server_id,column_id,value FROM server_custom_values";
// What `read_server_list_of` runs instead of the last two, the ids as a JSON array in ?1.
inline constexpr const char* kServersOfSql =
    "SELECT id,name,tags,ip_address,ports,environment,status,purpose,archived_at IS NOT NULL "
    "FROM server_records WHERE id IN (SELECT value FROM json_each(?1)) ORDER BY position,id";
inline constexpr const char* kServerValuesOfSql =
    "SELECT server_id,column_id,value FROM server_custom_values WHERE server_id IN (SELECT value FROM json_each(?1)) "
    "ORDER BY server_id";

// What an update does with the row's ports. The editor does not edit them:
// its copy may be older than the ports dialog's or an import's last change,
// and writing it back would rewrite the server's endpoints.
enum class ServerPorts {
    FromInput,  // the input's ports (a new server, a cell edit)
    KeepStored,  // the row's own, whatever the input holds
};

// Validates, then in one transaction updates the active row or inserts a new
// one (with the custom column defaults and its pending services), and stores
// the responsibility context. Returns the server id.
Result<std::int64_t> save_server(sqlite3* db, bool update, std::int64_t id, const ServerInput& input,
                                 const std::optional<ResponsibilityInfo>& context,
                                 ServerPorts ports = ServerPorts::FromInput);

// A server's name and address, hidden or not; none when no such server exists.
struct ServerIdentity {
    std::string name;
    std::string ip_address;
};
Result<std::optional<ServerIdentity>> find_server_identity(sqlite3* db, std::int64_t id);

// The stored ports text of a server; none when no such server exists.
Result<std::optional<std::string>> stored_server_ports(sqlite3* db, std::int64_t id);

// Hides an active server or brings a hidden one back. A server already in
// the asked state is left as it is; none at all is refused with
// kServerMissingText.
Status hide_server(sqlite3* db, std::int64_t id);
Status restore_server(sqlite3* db, std::int64_t id);

}  // namespace pelvo
