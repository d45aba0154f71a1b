/*
 * Lists, saves and deletes the port entries of a server and keeps the ports text in server_records
 * in step with them. Saving and deleting each open a transaction, check their limits inside it,
 * write the row, call recompute_server_ports and commit last. Returning early skips the commit, so
 * the entry and the ports text change together or not at all.
 */
#include "operational/server_endpoints.h"

#include "storage/row_reader.h"
#include "storage/sqlite.h"
#include "storage/text.h"
#include "storage/validation.h"

namespace pelvo {

namespace {

constexpr const char* kFieldsText = "Choose a transport; protocol is limited to 40 characters and purpose to 240.";

AppError refused(const char* text) { return AppError::refused(text); }

}  // namespace

Result<std::vector<ServerEndpoint>> list_server_endpoints(sqlite3* db, std::int64_t server_id)
{
    auto st = db::Statement::prepare(db,
                                     "SELECT id,port,transport,protocol,purpose FROM server_endpoints "
                                     "WHERE server_id=?1 ORDER BY port,transport,id");
    if (!st)
        return fail(st.error());
    st->bind(1, server_id);
    return db::collect<ServerEndpoint>(*st, [](const db::Statement& row) -> Result<ServerEndpoint> {
        ServerEndpoint e;
        if (auto r = db::read_row(row, e.id, e.port, e.transport, e.protocol, e.purpose); !r)
            return fail(r.error());
        return e;
    });
}

Result<std::int64_t> count_server_endpoints(sqlite3* db, std::int64_t server_id)
{
    auto n = db::query_int64(db, "SELECT count(*) FROM server_endpoints WHERE server_id=?1", server_id);
    if (!n)
        return fail(n.error());
    return n->value_or(0);
}

// The endpoint's own id is left out of the search, so saving an entry under its present port and
// transport does not clash with itself. The same port may appear under two transports: 53 TCP
// beside 53 UDP is no conflict.
Result<bool> endpoint_conflicts(sqlite3* db, std::int64_t server_id, std::uint16_t port, std::string_view transport,
                                std::int64_t endpoint_id)
{
    auto n = db::query_int64(db,
                             "SELECT EXISTS(SELECT 1 FROM server_endpoints WHERE server_id=?1 AND port=?2 "
                             "AND transport=?3 AND id<>?4)",
                             server_id, static_cast<std::int64_t>(port), transport, endpoint_id);
    if (!n)
        return fail(n.error());
    return n->value_or(0) != 0;
}

// Entries 443 TCP, 443 UDP and 80 TCP give "80, 443": DISTINCT drops the repeat and the inner
// ORDER BY sorts by number, before the ports become text. IS NOT also compares NULL, so a server
// without a ports text gets one, and updated_at moves only when the text really changes.
Status recompute_server_ports(sqlite3* db, std::int64_t server_id)
{
    return db::execute(db,
                       "UPDATE server_records SET ports=p.ports,updated_at=CURRENT_TIMESTAMP FROM (SELECT "
                       "group_concat(port, ', ') AS ports FROM (SELECT DISTINCT port FROM server_endpoints "
                       "WHERE server_id=?1 ORDER BY port)) AS p WHERE id=?1 AND server_records.ports IS NOT p.ports",
                       server_id);
}

Status save_endpoint(sqlite3* db, std::int64_t server_id, std::int64_t endpoint_id, std::string_view port_text,
                     std::string_view transport, std::string_view protocol, std::string_view purpose)
{
    // The input is checked before the transaction begins, so bad text is refused without touching
    // the database.
    auto port = parse_port_number(text::trim(port_text));
    if (!port)
        return fail(refused("Port must be a number from 1 to 65535."));
    if (transport != "TCP" && transport != "UDP" && transport != "Unspecified")
        return fail(refused(kFieldsText));
    // Counted in characters before trimming, so surrounding spaces use up the limit as well.
    if (text::char_count(protocol) > 40 || text::char_count(purpose) > 240)
        return fail(refused(kFieldsText));
    if (text::contains_control(protocol) || text::contains_control(purpose))
        return fail(refused(kFieldsText));
    auto p = static_cast<std::uint16_t>(*port);

    // The conflict check and the write share this transaction, so the check must stay after begin.
    auto tx = db::Transaction::begin(db);
    if (!tx)
        return fail(tx.error());
    auto conflict = endpoint_conflicts(db, server_id, p, transport, endpoint_id);
    if (!conflict)
        return fail(conflict.error());
    if (*conflict)
        return fail(refused("This port and transport already exist. Edit that entry or choose another transport."));

    std::string proto = text::trim(protocol);
    std::string why = text::trim(purpose);
    // The row comparison skips a write that would change nothing. It uses the trimmed texts, so
    // added spaces around the purpose alone do not count as a change.
    if (endpoint_id != 0) {
        if (auto r = db::execute(db,
                                 "UPDATE server_endpoints SET port=?1,transport=?2,protocol=?3,purpose=?4 "
                                 "WHERE id=?5 AND server_id=?6 AND (port,transport,protocol,purpose) IS NOT "
                                 "(?1,?2,?3,?4)",
                                 static_cast<std::int64_t>(p), transport, proto, why, endpoint_id, server_id);
            !r)
            return r;
        // Zero changes has two meanings here: the entry already had these values, or no such entry
        // belongs to this server. The extra query tells them apart.
        if (sqlite3_changes(db) == 0) {
            auto kept = db::query_int64(db, "SELECT EXISTS(SELECT 1 FROM server_endpoints WHERE id=?1 AND server_id=?2)",
                                        endpoint_id, server_id);
            if (!kept)
                return fail(kept.error());
            if (kept->value_or(0) == 0)
                return fail(refused("Endpoint no longer exists. Reopen Ports and try again."));
            // Saved as it was: the server's ports text, its order and time stay.
            return tx->commit();
        }
    } else {
        // Only adding needs the count, since an edit leaves it the same. With 31 entries one more
        // is accepted; with 32 it is refused.
        auto count = count_server_endpoints(db, server_id);
        if (!count)
            return fail(count.error());
        if (*count >= kMaxEndpointsPerServer)
            return fail(refused("Use at most 32 endpoints per server."));
        if (auto r = db::execute(db,
                                 "INSERT INTO server_endpoints(server_id,port,transport,protocol,purpose) "
                                 "VALUES(?1,?2,?3,?4,?5)",
                                 server_id, static_cast<std::int64_t>(p), transport, proto, why);
            !r)
            return r;
    }
    // Must follow the write and precede the commit, because it builds the text from the rows as
    // they now stand.
    if (auto r = recompute_server_ports(db, server_id); !r)
        return r;
    return tx->commit();
}

Status delete_endpoint(sqlite3* db, std::int64_t server_id, std::int64_t endpoint_id)
{
    auto tx = db::Transaction::begin(db);
    if (!tx)
        return fail(tx.error());
    // Counted before the delete: with two entries one may go, with one the request is refused,
    // even if endpoint_id is not that entry.
    auto count = count_server_endpoints(db, server_id);
    if (!count)
        return fail(count.error());
    if (*count <= 1)
        return fail(refused("Keep at least one port for this server."));
    if (auto r = db::execute(db, "DELETE FROM server_endpoints WHERE id=?1 AND server_id=?2", endpoint_id, server_id);
        !r)
        return r;
    // The id must belong to this server; an entry of another server matches no row and is reported
    // as gone.
    if (sqlite3_changes(db) == 0)
        return fail(refused("Endpoint no longer exists."));
    if (auto r = recompute_server_ports(db, server_id); !r)
        return r;
    return tx->commit();
}

}  // namespace pelvo
