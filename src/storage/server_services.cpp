#include "storage/server_services.h"

#include <fmt/format.h>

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

std::string ascii_upper(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

}  // namespace

Status sync_server_services(sqlite3* db, std::int64_t server_id, bool ensure_ssh)
{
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
    auto covered = db::Statement::prepare(
        db,
        "SELECT EXISTS(SELECT 1 FROM operational_inventory i JOIN operational_hosts h ON h.inventory_id=i.id "
        "WHERE h.server_id=?1 AND i.kind=0 "
        "AND (',' || replace(json_extract(i.data,'$.ports'),' ','') || ',') LIKE ?2 "
        "AND (coalesce(json_extract(i.data,'$.transport'),'') IN ('','Unspecified') "
        "OR json_extract(i.data,'$.transport')=?3))");
    auto insert = db::Statement::prepare(db, "INSERT INTO operational_inventory(kind,data,hidden) VALUES(0,?1,?2)");
    auto host = db::Statement::prepare(db, "INSERT INTO operational_hosts(inventory_id,server_id) VALUES(?1,?2)");
    for (auto* st : {&server, &endpoints, &covered, &insert, &host})
        if (!*st)
            return fail(st->error());
    return ServerServiceSync(db, std::move(*server), std::move(*endpoints), std::move(*covered), std::move(*insert),
                             std::move(*host));
}

Status ServerServiceSync::run(std::int64_t server_id, bool ensure_ssh)
{
    m_server.reset();
    m_server.bind_all(server_id);
    auto found = m_server.step();
    if (!found)
        return fail(found.error());
    if (!*found)
        return fail(AppError::database(SQLITE_NOTFOUND, "server not found"));
    const std::string name = m_server.text(0);
    const std::string address = m_server.text(1);
    const std::string tags = m_server.text(2);
    const bool archived = m_server.int64(3) != 0;
    m_server.reset();

    m_endpoints.reset();
    m_endpoints.bind_all(server_id);
    std::vector<Endpoint> endpoints;
    bool has_22 = false;
    auto walked = db::for_each_row(m_endpoints, [&](const db::Statement& row) -> Status {
        const std::int64_t port = row.int64(0);
        if (row.column_type(0) != SQLITE_INTEGER || port < 0 || port > 65535)
            return fail(AppError::database(SQLITE_MISMATCH, "stored port out of range"));
        endpoints.push_back(
            {static_cast<std::uint16_t>(port), row.text(1), row.text(2), row.text(3)});
        has_22 = has_22 || port == 22;
        return {};
    });
    if (!walked)
        return fail(walked.error());
    if (ensure_ssh && !has_22)
        endpoints.push_back({22, "TCP", "SSH", "ssh"});

    const std::string short_name = text::take_chars(name, kServerNameChars);
    for (const Endpoint& e : endpoints) {
        const std::string transport = (e.transport == "Unspecified" && e.port == 22) ? "TCP" : e.transport;
        std::string protocol = ascii_upper(text::trim(e.protocol));
        if (protocol.empty() && e.port == 22)
            protocol = "SSH";

        m_covered.reset();
        m_covered.bind_all(server_id, fmt::format("%,{},%", e.port), transport);
        auto is_covered = m_covered.step();
        if (!is_covered)
            return fail(is_covered.error());
        const bool skip = *is_covered && m_covered.int64(0) != 0;
        m_covered.reset();
        if (skip)
            continue;

        if (!m_count) {
            auto counted = db::query_int64(m_db, "SELECT count(*) FROM operational_inventory");
            if (!counted)
                return fail(counted.error());
            m_count = counted->value_or(0);
        }
        if (*m_count >= kInventoryLimit) {
            if (!m_count_past_limit)
                return fail(AppError::refused(kInventoryLimitText));
            ++m_left_over;
            continue;
        }

        const std::string label = protocol.empty() ? fmt::format("Port {}", e.port) : protocol;
        Details d;
        d.name = fmt::format("{} - {}", short_name, label);
        d.address = address;
        d.ports = std::to_string(e.port);
        d.tags = tags;
        d.notes = (e.port == 22 && e.purpose.empty()) ? std::string("ssh") : e.purpose;
        d.protocol = protocol;
        d.transport = transport;
        d.pending_confirmation = true;
        auto details = serialize_details(d);
        if (!details)
            return fail(details.error());

        m_insert.reset();
        m_insert.bind_all(*details, archived);
        if (auto r = m_insert.run(); !r)
            return r;
        ++*m_count;
        const std::int64_t record_id = sqlite3_last_insert_rowid(m_db);
        m_host.reset();
        m_host.bind_all(record_id, server_id);
        if (auto r = m_host.run(); !r)
            return r;
    }
    return {};
}

}  // namespace pelvo
