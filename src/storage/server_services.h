#pragma once

#include <cstdint>
#include <optional>

#include "storage/app_error.h"
#include "storage/sqlite.h"

namespace pelvo {

inline constexpr const char* kInventoryLimitText =
    "Inventory is limited to 5000 records; no server or port changes were saved";

// Adds a pending service record, hosted on the server, for every endpoint of
// the server that none of its services covers yet. With `ensure_ssh` a server
// without port 22 is treated as having 22/TCP SSH (no endpoint is written).
// Runs inside the caller's transaction and opens none of its own.
Status sync_server_services(sqlite3* db, std::int64_t server_id, bool ensure_ssh);

// The same for many servers in one transaction: the statements are prepared
// once and the inventory is counted once.
class ServerServiceSync {
public:
    static Result<ServerServiceSync> prepare(sqlite3* db);
    Status run(std::int64_t server_id, bool ensure_ssh);

    // Past the inventory limit, count the ports left without a pending
    // service instead of refusing. The ports themselves are kept either way;
    // the records are only suggestions derived from them.
    void count_past_limit() { m_count_past_limit = true; }
    [[nodiscard]] std::int64_t ports_left_over() const { return m_left_over; }

private:
    ServerServiceSync(sqlite3* db, db::Statement server, db::Statement endpoints, db::Statement covered,
                      db::Statement insert, db::Statement host);

    sqlite3* m_db;
    db::Statement m_server;
    db::Statement m_endpoints;
    db::Statement m_covered;
    db::Statement m_insert;
    db::Statement m_host;
    // Records in the inventory; only this object writes it meanwhile.
    std::optional<std::int64_t> m_count;
    bool m_count_past_limit = false;
    std::int64_t m_left_over = 0;
};

// Every server's pending services in one pass, for the schema ladder: the
// same records, in the same order, as ServerServiceSync::run(id, false) over
// all servers by id with count_past_limit(), from one read of the servers,
// their endpoints and what covers them. Returns the ports left over.
Result<std::int64_t> sync_services_of_all_servers(sqlite3* db);

}  // namespace pelvo
