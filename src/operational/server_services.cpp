#include "operational/server_services.h"

#include <fmt/format.h>

#include <string>
#include <vector>

#include "operational/details.h"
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
    auto server = db::Statement::prepare(
        db, "SELECT name,ip_address,tags,archived_at IS NOT NULL FROM server_records WHERE id=?1");
    if (!server)
        return fail(server.error());
    server->bind_all(server_id);
    auto found = server->step();
    if (!found)
        return fail(found.error());
    if (!*found)
        return fail(AppError::database(SQLITE_NOTFOUND, "server not found"));
    const std::string name = server->text(0);
    const std::string address = server->text(1);
    const std::string tags = server->text(2);
    const bool archived = server->int64(3) != 0;

    auto rows = db::Statement::prepare(
        db, "SELECT port,transport,protocol,purpose FROM server_endpoints WHERE server_id=?1 ORDER BY id");
    if (!rows)
        return fail(rows.error());
    rows->bind_all(server_id);
    std::vector<Endpoint> endpoints;
    bool has_22 = false;
    for (;;) {
        auto row = rows->step();
        if (!row)
            return fail(row.error());
        if (!*row)
            break;
        const std::int64_t port = rows->int64(0);
        if (rows->column_type(0) != SQLITE_INTEGER || port < 0 || port > 65535)
            return fail(AppError::database(SQLITE_MISMATCH, "stored port out of range"));
        endpoints.push_back({static_cast<std::uint16_t>(port), rows->text(1), rows->text(2), rows->text(3)});
        has_22 = has_22 || port == 22;
    }
    if (ensure_ssh && !has_22)
        endpoints.push_back({22, "TCP", "SSH", "ssh"});

    auto covered = db::Statement::prepare(
        db,
        "SELECT EXISTS(SELECT 1 FROM operational_inventory i JOIN operational_hosts h ON h.inventory_id=i.id "
        "WHERE h.server_id=?1 AND i.kind=0 "
        "AND (',' || replace(json_extract(i.data,'$.ports'),' ','') || ',') LIKE ?2 "
        "AND (coalesce(json_extract(i.data,'$.transport'),'') IN ('','Unspecified') "
        "OR json_extract(i.data,'$.transport')=?3))");
    auto count = db::Statement::prepare(db, "SELECT count(*) FROM operational_inventory");
    auto insert = db::Statement::prepare(db, "INSERT INTO operational_inventory(kind,data,hidden) VALUES(0,?1,?2)");
    auto host = db::Statement::prepare(db, "INSERT INTO operational_hosts(inventory_id,server_id) VALUES(?1,?2)");
    for (auto* st : {&covered, &count, &insert, &host})
        if (!*st)
            return fail(st->error());

    const std::string short_name = text::take_chars(name, kServerNameChars);
    for (const Endpoint& e : endpoints) {
        const std::string transport = (e.transport == "Unspecified" && e.port == 22) ? "TCP" : e.transport;
        std::string protocol = ascii_upper(text::trim(e.protocol));
        if (protocol.empty() && e.port == 22)
            protocol = "SSH";

        covered->reset();
        covered->bind_all(server_id, fmt::format("%,{},%", e.port), transport);
        auto is_covered = covered->step();
        if (!is_covered)
            return fail(is_covered.error());
        if (*is_covered && covered->int64(0) != 0)
            continue;

        count->reset();
        auto counted = count->step();
        if (!counted)
            return fail(counted.error());
        if (count->int64(0) >= kInventoryLimit)
            return fail(AppError::invalid_import(kInventoryLimitText));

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

        insert->reset();
        insert->bind_all(*details, archived);
        if (auto r = insert->run(); !r)
            return r;
        const std::int64_t record_id = sqlite3_last_insert_rowid(db);
        host->reset();
        host->bind_all(record_id, server_id);
        if (auto r = host->run(); !r)
            return r;
    }
    return {};
}

}  // namespace pelvo
