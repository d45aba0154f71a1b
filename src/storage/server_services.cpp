/*
 * Derives pending service records in the inventory from the ports stored for servers, leaving out
 * ports that a service hosted on the same server already covers. Two routes share the helpers that
 * normalise an endpoint, build its record and test coverage: one handles a single server per run
 * and asks the database before each insert, the other reads all servers first and then writes.
 * Both write the inventory row first and then the row that ties it to its server. Neither opens a
 * transaction, so after a failure midway the earlier inserts are left for the caller to undo.
 */
#include "storage/server_services.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <vector>

#include "storage/inventory_details.h"
#include "storage/row_reader.h"
#include "storage/sqlite.h"
#include "storage/text.h"

namespace pelvo {

namespace {

constexpr std::int64_t kInventoryLimit = 5000;
constexpr std::size_t kServerNameChars = 110;

struct Endpoint {
    std::uint16_t port = 0;
    std::string transport;
    std::string protocol;
    std::string purpose;
};

struct Host {
    std::string short_name;
    std::string address;
    std::string tags;
    bool archived = false;
};

// What a new service of an endpoint records.
struct Service {
    std::uint16_t port = 0;
    std::string transport;
    std::string protocol;
};

std::string ascii_upper(std::string s)
{
    // Only a to z change, whatever the locale; the bytes of multi-byte UTF-8 characters lie
    // outside that range and pass through whole.
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// Port 22 without a transport is SSH over TCP.
std::string service_transport(std::int64_t port, const std::string& transport)
{
    // The query in sync_services_of_all_servers repeats this choice as a CASE expression. The two
    // must change together, or its coverage test would look for another transport than the record
    // gets.
    return (transport == "Unspecified" && port == 22) ? "TCP" : transport;
}

Service service_of(const Endpoint& e)
{
    // " https " becomes "HTTPS", a blank protocol on port 22 becomes "SSH", and a blank one on
    // another port stays empty, which service_details turns into a port label.
    std::string protocol = ascii_upper(text::trim(e.protocol));
    if (protocol.empty() && e.port == 22)
        protocol = "SSH";
    return {e.port, service_transport(e.port, e.transport), std::move(protocol)};
}

Result<std::string> service_details(const Host& host, const Endpoint& e, const Service& service)
{
    // On host web1, port 443 with protocol https gives the name "web1 - HTTPS", and port 8080
    // without a protocol gives "web1 - Port 8080".
    const std::string label = service.protocol.empty() ? fmt::format("Port {}", e.port) : service.protocol;
    Details d;
    d.name = fmt::format("{} - {}", host.short_name, label);
    d.address = host.address;
    d.ports = std::to_string(e.port);
    d.tags = host.tags;
    d.notes = (e.port == 22 && e.purpose.empty()) ? std::string("ssh") : e.purpose;
    d.protocol = service.protocol;
    d.transport = service.transport;
    d.pending_confirmation = true;
    return serialize_details(d);
}

// Whether a service hosted on the server already covers the port over the
// transport: its ports list holds the port, and its transport is unset or
// the same. The three arguments are SQL expressions; the port comes as
// ",<port>,". A substring search, not LIKE: a LIKE pattern that is a bound
// value makes SQLite prepare the statement again at every new binding.
std::string covered_sql(std::string_view server, std::string_view port_needle, std::string_view transport)
{
    // The added commas make whole ports match: "80, 8443" becomes ",80,8443,", which holds ",80,"
    // but not ",443,". Without a ports value json_extract gives NULL, the test is not true, and
    // the service covers nothing. Hidden services count too, since hidden is not tested. The
    // arguments go into the SQL unescaped, so they have to be expressions fixed in the code, as
    // both callers pass.
    return fmt::format(
        "EXISTS(SELECT 1 FROM operational_inventory i JOIN operational_hosts h ON h.inventory_id=i.id "
        "WHERE h.server_id={} AND i.kind=0 "
        "AND instr(',' || replace(json_extract(i.data,'$.ports'),' ','') || ',', {}) > 0 "
        "AND (coalesce(json_extract(i.data,'$.transport'),'') IN ('','Unspecified') "
        "OR json_extract(i.data,'$.transport')={}))",
        server, port_needle, transport);
}

// The same rule for a service written in this pass, whose ports are the one
// port and whose transport is set.
bool covers(const Service& written, const Service& wanted)
{
    // The rule is not symmetric: a written 53 without a transport covers a wanted 53/TCP, but a
    // written 53/TCP does not cover a wanted 53 that is Unspecified.
    return written.port == wanted.port &&
           (written.transport.empty() || written.transport == "Unspecified" ||
            written.transport == wanted.transport);
}

constexpr const char* kInsertService = "INSERT INTO operational_inventory(kind,data,hidden) VALUES(0,?1,?2)";
constexpr const char* kInsertHost = "INSERT INTO operational_hosts(inventory_id,server_id) VALUES(?1,?2)";

Status check_port(const db::Statement& row, int col)
{
    // Both callers narrow the port to 16 bits afterwards, where 65616 would silently become 80, so
    // this check has to come before the cast.
    const std::int64_t port = row.int64(col);
    if (row.column_type(col) != SQLITE_INTEGER || port < 0 || port > 65535)
        return fail(AppError::database(SQLITE_MISMATCH, "stored port out of range"));
    return {};
}

}  // namespace

Status sync_server_services(sqlite3* db, std::int64_t server_id, bool ensure_ssh)
{
    // The limit mode is left at its default here, so a full inventory makes this refuse as soon as
    // one uncovered port needs a record.
    auto sync = ServerServiceSync::prepare(db);
    if (!sync)
        return fail(sync.error());
    return sync->run(server_id, ensure_ssh);
}

ServerServiceSync::ServerServiceSync(sqlite3* db, db::Statement server, db::Statement endpoints,
                                     db::Statement covered, db::Statement insert, db::Statement host)
    : m_db(db), m_server(std::move(server)), m_endpoints(std::move(endpoints)), m_covered(std::move(covered)),
      m_insert(std::move(insert)), m_host(std::move(host))
{
}

Result<ServerServiceSync> ServerServiceSync::prepare(sqlite3* db)
{
    auto server = db::Statement::prepare(
        db, "SELECT name,ip_address,tags,archived_at IS NOT NULL FROM server_records WHERE id=?1");
    auto endpoints = db::Statement::prepare(
        db, "SELECT port,transport,protocol,purpose FROM server_endpoints WHERE server_id=?1 ORDER BY id");
    auto covered = db::Statement::prepare(db, "SELECT " + covered_sql("?1", "?2", "?3"));
    auto insert = db::Statement::prepare(db, kInsertService);
    auto host = db::Statement::prepare(db, kInsertHost);
    // All five are checked before any is moved out; the error returned is that of the first failed
    // one in this order.
    for (auto* st : {&server, &endpoints, &covered, &insert, &host})
        if (!*st)
            return fail(st->error());
    return ServerServiceSync(db, std::move(*server), std::move(*endpoints), std::move(*covered), std::move(*insert),
                             std::move(*host));
}

Status ServerServiceSync::run(std::int64_t server_id, bool ensure_ssh)
{
    // The object runs once per server, and SQLite rejects new bindings on a statement that was
    // stepped and not reset, so each one is reset before it is bound.
    m_server.reset();
    m_server.bind_all(server_id);
    auto found = m_server.step();
    if (!found)
        return fail(found.error());
    if (!*found)
        return fail(AppError::database(SQLITE_NOTFOUND, "server not found"));
    // The texts are copied before the reset below, which ends the life of the row's columns. The
    // name is cut before the label is added, so a long name does not push the label out.
    const Host server{text::take_chars(m_server.text(0), kServerNameChars), m_server.text(1), m_server.text(2),
                      m_server.int64(3) != 0};
    m_server.reset();

    m_endpoints.reset();
    m_endpoints.bind_all(server_id);
    // All endpoints are collected before the first insert, so the walk does not overlap with the
    // writes and port 22 can be looked for in the whole list.
    std::vector<Endpoint> endpoints;
    bool has_22 = false;
    auto walked = db::for_each_row(m_endpoints, [&](const db::Statement& row) -> Status {
        if (auto r = check_port(row, 0); !r)
            return r;
        const std::int64_t port = row.int64(0);
        endpoints.push_back({static_cast<std::uint16_t>(port), row.text(1), row.text(2), row.text(3)});
        has_22 = has_22 || port == 22;
        return {};
    });
    if (!walked)
        return fail(walked.error());
    // This endpoint exists only in memory and takes the same coverage test as the stored ones, so
    // a server that already has a service on 22/TCP gets no second one.
    if (ensure_ssh && !has_22)
        endpoints.push_back({22, "TCP", "SSH", "ssh"});

    for (const Endpoint& e : endpoints) {
        const Service service = service_of(e);

        // Asked again for each endpoint, so the query also sees what this loop has inserted: two
        // endpoints for 443/TCP yield one record.
        m_covered.reset();
        m_covered.bind_all(server_id, fmt::format(",{},", e.port), service.transport);
        auto is_covered = m_covered.step();
        if (!is_covered)
            return fail(is_covered.error());
        // The result is read before the reset, after which the statement has no current row.
        const bool skip = *is_covered && m_covered.int64(0) != 0;
        m_covered.reset();
        if (skip)
            continue;

        // Counted when the first record is needed and then kept across runs, so servers whose
        // ports are all covered cost no count.
        if (!m_count) {
            auto counted = db::query_int64(m_db, "SELECT count(*) FROM operational_inventory");
            if (!counted)
                return fail(counted.error());
            m_count = counted->value_or(0);
        }
        if (*m_count >= kInventoryLimit) {
            // The refusal text says that nothing was saved, which holds only if the caller drops
            // its transaction on this error. In counting mode the loop goes on, and each further
            // uncovered endpoint adds one.
            if (!m_count_past_limit)
                return fail(AppError::refused(kInventoryLimitText));
            ++m_left_over;
            continue;
        }

        auto details = service_details(server, e, service);
        if (!details)
            return fail(details.error());

        m_insert.reset();
        m_insert.bind_all(*details, server.archived);
        if (auto r = m_insert.run(); !r)
            return r;
        ++*m_count;
        // The id has to be taken before the next insert, which may replace the connection's last
        // row id.
        const std::int64_t record_id = sqlite3_last_insert_rowid(m_db);
        m_host.reset();
        m_host.bind_all(record_id, server_id);
        if (auto r = m_host.run(); !r)
            return r;
    }
    return {};
}

Result<std::int64_t> sync_services_of_all_servers(sqlite3* db)
{
    // One row per endpoint, in the order the per-server runs take them,
    // with whether a service stored before this pass covers it (over the
    // transport of service_transport).
    struct Row {
        std::int64_t server_id = 0;
        Endpoint endpoint;
        bool covered = false;
    };
    std::vector<Row> rows;
    std::vector<Host> hosts;  // one per distinct server, in row order
    {
        // The inner join drops servers without endpoints, and ordering by server id keeps a
        // server's rows together; hosts and host_index both depend on this.
        auto st = db::Statement::prepare(
            db, "SELECT s.id,s.name,s.ip_address,s.tags,s.archived_at IS NOT NULL,"
                "e.port,e.transport,e.protocol,e.purpose," +
                    covered_sql("s.id", "',' || e.port || ','",
                                "CASE WHEN e.transport='Unspecified' AND e.port=22 THEN 'TCP' ELSE e.transport END") +
                    " FROM server_records s JOIN server_endpoints e ON e.server_id=s.id ORDER BY s.id,e.id");
        if (!st)
            return fail(st.error());
        auto walked = db::for_each_row(*st, [&](const db::Statement& row) -> Status {
            if (auto r = check_port(row, 5); !r)
                return r;
            const std::int64_t id = row.int64(0);
            // The row is added after this test, so rows.back() is still the previous endpoint. For
            // server ids 3, 3, 8 a host is added at the first and the third row.
            if (rows.empty() || rows.back().server_id != id)
                hosts.push_back({text::take_chars(row.text(1), kServerNameChars), row.text(2), row.text(3),
                                 row.int64(4) != 0});
            rows.push_back({id,
                            {static_cast<std::uint16_t>(row.int64(5)), row.text(6), row.text(7), row.text(8)},
                            row.int64(9) != 0});
            return {};
        });
        if (!walked)
            return fail(walked.error());
    }
    if (rows.empty())
        return std::int64_t{0};

    auto counted = db::query_int64(db, "SELECT count(*) FROM operational_inventory");
    if (!counted)
        return fail(counted.error());
    std::int64_t count = counted->value_or(0);
    auto insert = db::Statement::prepare(db, kInsertService);
    if (!insert)
        return fail(insert.error());
    auto host = db::Statement::prepare(db, kInsertHost);
    if (!host)
        return fail(host.error());

    std::int64_t left_over = 0;
    std::size_t host_index = 0;
    std::vector<Service> written;  // this server's services from this pass
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        // This steps at the same changes of id that added to hosts, and before any row is skipped,
        // so hosts[host_index] belongs to this row. The previous server's services are cleared
        // because coverage is judged per server.
        if (i > 0 && rows[i - 1].server_id != row.server_id) {
            ++host_index;
            written.clear();
        }
        const Service service = service_of(row.endpoint);
        // row.covered dates from before this pass's inserts, and written supplies the rest:
        // endpoints 22 Unspecified and 22 TCP both become 22/TCP, so the second is dropped.
        if (row.covered || std::ranges::any_of(written, [&](const Service& w) { return covers(w, service); }))
            continue;
        if (count >= kInventoryLimit) {
            // Nothing enters written here, so two equal endpoints past the limit count twice, as
            // they do in run.
            ++left_over;
            continue;
        }
        auto details = service_details(hosts[host_index], row.endpoint, service);
        if (!details)
            return fail(details.error());
        insert->reset();
        insert->bind_all(*details, hosts[host_index].archived);
        if (auto r = insert->run(); !r)
            return fail(r.error());
        ++count;
        host->reset();
        host->bind_all(static_cast<std::int64_t>(sqlite3_last_insert_rowid(db)), row.server_id);
        if (auto r = host->run(); !r)
            return fail(r.error());
        written.push_back(service);
    }
    return left_over;
}

}  // namespace pelvo
