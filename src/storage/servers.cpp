#include "storage/servers.h"

#include <unordered_map>

#include "storage/custom_columns.h"
#include "storage/row_reader.h"
#include "storage/server_services.h"
#include "storage/sqlite.h"
#include "storage/tags.h"

namespace pelvo {

namespace {

struct PairHash {
    std::size_t operator()(const std::pair<std::int64_t, std::int64_t>& p) const noexcept
    {
        return std::hash<std::int64_t>()(p.first) * 1'000'003u ^ std::hash<std::int64_t>()(p.second);
    }
};

}  // namespace

Result<std::vector<ServerRecord>> list_servers_with_custom_values(sqlite3* db, bool hidden)
{
    auto columns = list_custom_columns(db);
    if (!columns)
        return fail(columns.error());

    auto st = db::Statement::prepare(db, hidden ? "SELECT id,name,tags,ip_address,ports,environment,status,purpose "
                                                  "FROM server_records\n"
                                                  "             WHERE archived_at IS NOT NULL ORDER BY position, id"
                                                : "SELECT id,name,tags,ip_address,ports,environment,status,purpose "
                                                  "FROM server_records\n"
                                                  "             WHERE archived_at IS NULL ORDER BY position, id");
    if (!st)
        return fail(st.error());
    auto servers = db::collect<ServerRecord>(*st, [](const db::Statement& row) -> Result<ServerRecord> {
        ServerRecord s;
        std::string tags;
        if (auto r = db::read_row(row, s.id, s.name, tags, s.ip_address, s.ports, s.environment, s.status, s.purpose);
            !r)
            return fail(r.error());
        s.tags = split_stored_tags(tags);
        return s;
    });
    if (!servers)
        return fail(servers.error());
    if (columns->empty())
        return servers;

    auto values = db::Statement::prepare(db, hidden ? "SELECT v.server_id,v.column_id,v.value FROM server_custom_values v\n"
                                                      "             JOIN server_records s ON s.id=v.server_id "
                                                      "WHERE s.archived_at IS NOT NULL"
                                                    : "SELECT v.server_id,v.column_id,v.value FROM server_custom_values v\n"
                                                      "             JOIN server_records s ON s.id=v.server_id "
                                                      "WHERE s.archived_at IS NULL");
    if (!values)
        return fail(values.error());
    std::unordered_map<std::pair<std::int64_t, std::int64_t>, std::string, PairHash> lookup;
    for (;;) {
        auto row = values->step();
        if (!row)
            return fail(row.error());
        if (!*row)
            break;
        std::int64_t server_id = 0, column_id = 0;
        std::string value;
        if (auto r = db::read_row(*values, server_id, column_id, value); !r)
            return fail(r.error());
        lookup[{server_id, column_id}] = std::move(value);
    }

    for (auto& s : *servers) {
        s.custom_values.reserve(columns->size());
        for (const auto& c : *columns) {
            auto it = lookup.find({s.id, c.id});
            s.custom_values.push_back(it == lookup.end() ? std::string() : std::move(it->second));
        }
    }
    return servers;
}

Result<std::int64_t> save_server(sqlite3* db, bool update, std::int64_t id, const ServerInput& input,
                                 const std::optional<ResponsibilityInfo>& context)
{
    auto valid = validate_server_input(input);
    if (!valid)
        return fail(validation_failure(valid.error()));
    const ServerInput& s = *valid;
    std::string tags = join_tags(s.tags);

    auto tx = db::Transaction::begin(db);
    if (!tx)
        return fail(tx.error());

    if (update) {
        auto r = db::execute(db,
                             "UPDATE server_records SET name=?1,purpose=?2,tags=?3,ip_address=?4,ports=?5,"
                             "environment=?6,status=?7,updated_at=CURRENT_TIMESTAMP\n"
                             "                 WHERE id=?8 AND archived_at IS NULL",
                             s.name, s.purpose, tags, s.ip_address, s.ports, s.environment, s.status, id);
        if (!r)
            return fail(r.error());
        if (sqlite3_changes(db) != 1)
            return fail(AppError::refused(kServerGoneText));
    } else {
        auto r = db::execute(db,
                             "INSERT INTO server_records (name,purpose,tags,ip_address,ports,environment,status,position)\n"
                             "                 VALUES (?1,?2,?3,?4,?5,?6,?7,(SELECT COALESCE(MAX(position),-1)+1 FROM "
                             "server_records))",
                             s.name, s.purpose, tags, s.ip_address, s.ports, s.environment, s.status);
        if (!r)
            return fail(r.error());
        id = sqlite3_last_insert_rowid(db);
        if (auto d = db::execute(db,
                                 "INSERT INTO server_custom_values(server_id,column_id,value)\n"
                                 "         SELECT ?1,id,default_value FROM server_custom_columns\n"
                                 "         WHERE hidden_at IS NULL AND trim(default_value)<>''\n"
                                 "         ON CONFLICT(server_id,column_id) DO NOTHING",
                                 id);
            !d)
            return fail(d.error());
        if (auto p = sync_server_services(db, id, true); !p)
            return fail(p.error());
    }

    if (auto c = save_asset_context(db, "server", id, context); !c)
        return fail(c.error());
    if (auto c = tx->commit(); !c)
        return fail(c.error());
    return id;
}

Result<std::optional<ServerIdentity>> find_server_identity(sqlite3* db, std::int64_t id)
{
    return db::query_first<ServerIdentity>(
        db, "SELECT name,ip_address FROM server_records WHERE id=?1",
        [](db::Statement& st) { return ServerIdentity{st.text(0), st.text(1)}; }, id);
}

Result<std::optional<std::string>> stored_server_ports(sqlite3* db, std::int64_t id)
{
    return db::query_text(db, "SELECT ports FROM server_records WHERE id=?1", id);
}

Status hide_server(sqlite3* db, std::int64_t id)
{
    return db::execute(db,
                       "UPDATE server_records SET archived_at=CURRENT_TIMESTAMP,updated_at=CURRENT_TIMESTAMP "
                       "WHERE id=?1 AND archived_at IS NULL",
                       id);
}

Status restore_server(sqlite3* db, std::int64_t id)
{
    return db::execute(db,
                       "UPDATE server_records SET archived_at=NULL,updated_at=CURRENT_TIMESTAMP "
                       "WHERE id=?1 AND archived_at IS NOT NULL",
                       id);
}

}  // namespace pelvo
