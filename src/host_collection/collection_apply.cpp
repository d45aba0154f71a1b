/*
 * Writes a previewed collection to the database inside one immediate transaction. The stored
 * assets are first compared with the preview's snapshot and the matching is run again, so the
 * choices are applied to the state they were made for. Then the server row is found or added, each
 * listener updates its matched service or adds a new one, the server's services are synchronised,
 * and the collection itself is saved. Every failure returns before the commit at the end. The
 * server comes before the services because their host links need its id.
 */
#include "host_collection/collection_apply.h"

#include <sqlite3.h>

#include <map>
#include <utility>

#include "storage/server_services.h"
#include "storage/sqlite.h"

namespace pelvo {

namespace {

// Choices are stored with the server at 0 and listener k at k + 1. A short or empty list gives the
// default choice for what it lacks.
ItemChoice choice_of(const CollectionPreview& preview, std::size_t item)
{
    return item < preview.choices.size() ? preview.choices[item] : ItemChoice{};
}

Result<std::int64_t> insert_server(sqlite3* db, const Collection& c)
{
    // A new server goes last: its position is the highest plus one, or -1 + 1 = 0 in an empty
    // table.
    if (auto r = db::execute(db,
                             "INSERT INTO server_records(name,ip_address,ports,environment,status,purpose,tags,position) "
                             "VALUES(?1,?2,'22','Unspecified','Recorded','Read-only host collection','',"
                             "(SELECT coalesce(max(position),-1)+1 FROM server_records))",
                             c.hostname, c.address);
        !r)
        return fail(r.error());
    const std::int64_t id = sqlite3_last_insert_rowid(db);
    // Visible custom columns with a non-blank default get that value for the new server; a value
    // already there is kept.
    if (auto r = db::execute(db,
                             "INSERT INTO server_custom_values(server_id,column_id,value) "
                             "SELECT ?1,id,default_value FROM server_custom_columns "
                             "WHERE hidden_at IS NULL AND trim(default_value)<>'' "
                             "ON CONFLICT(server_id,column_id) DO NOTHING",
                             id);
        !r)
        return fail(r.error());
    return id;
}

}  // namespace

Details new_collection_service(const Collection& c, const Listener& l)
{
    Details d;
    d.name = l.name;
    // A wildcard bind is no address one can connect to, so the collected host address is used
    // instead.
    d.address = is_wildcard_bind(l.bind) ? c.address : l.bind;
    d.version = l.version;
    d.ports = std::to_string(l.port);
    d.notes = "Read-only " + c.os + " collection at " + c.collected_at + ". Bind: " + l.bind +
              ". Review reachability before connecting.";
    d.transport = "TCP";
    d.pending_confirmation = true;
    return d;
}

Status apply_host_collection(sqlite3* db, const CollectionPreview& preview)
{
    const Collection& c = preview.collection;
    // The write lock first: nothing can be committed between the comparison
    // and the writes.
    auto tx = db::Transaction::begin_immediate(db);
    if (!tx)
        return fail(tx.error());
    auto snapshot = snapshot_collection_assets(db);
    if (!snapshot)
        return fail(snapshot.error());
    if (*snapshot != preview.asset_snapshot)
        return fail(AppError::invalid_import(kCollectionAssetsChangedText));
    auto server = find_collection_server(db, c);
    if (!server)
        return fail(server.error());
    auto matches = match_collection_listeners(db, *server, c);
    if (!matches)
        return fail(matches.error());

    std::int64_t server_id = 0;
    if (!*server) {
        auto id = insert_server(db, c);
        if (!id)
            return fail(id.error());
        server_id = *id;
    } else {
        server_id = (*server)->id;
        if (choice_of(preview, 0).replace_name)
            if (auto r = db::execute(db, "UPDATE server_records SET name=?1,updated_at=CURRENT_TIMESTAMP WHERE id=?2",
                                     c.hostname, server_id);
                !r)
                return fail(r.error());
    }

    // SQLite evaluates both expressions against the old row, so the comparison sees the previous
    // data: a real change clears verified_at, identical data keeps it.
    auto update = db::Statement::prepare(
        db, "UPDATE operational_inventory SET verified_at=CASE WHEN data<>?1 THEN NULL ELSE verified_at END,data=?1 "
            "WHERE id=?2");
    auto count = db::Statement::prepare(db, "SELECT count(*) FROM operational_inventory");
    auto insert = db::Statement::prepare(db, "INSERT INTO operational_inventory(kind,data) VALUES(0,?1)");
    auto host = db::Statement::prepare(db, "INSERT INTO operational_hosts(inventory_id,server_id) VALUES(?1,?2)");
    for (auto* st : {&update, &count, &insert, &host})
        if (!*st)
            return fail(st->error());

    // Two listeners can match one service: the second starts from what the
    // first made of it, so both keep their chosen replacements.
    std::map<std::int64_t, Details> updated;
    for (std::size_t k = 0; k < c.services.size(); ++k) {
        const Listener& l = c.services[k];
        // Relies on matches holding one entry per listener, in the order of c.services.
        const ListenerMatch& m = (*matches)[k];
        const ItemChoice choice = choice_of(preview, k + 1);
        if (m) {
            // try_emplace copies the matched details the first time an id turns up and leaves the
            // earlier edit alone after that.
            auto [it, fresh] = updated.try_emplace(m->id, m->details);
            Details& d = it->second;
            if (choice.replace_name)
                d.name = l.name;
            // An empty collected version does not wipe the stored one, even when replacement was
            // chosen.
            if (choice.replace_version && !l.version.empty())
                d.version = l.version;
            auto data = serialize_details(d);
            if (!data)
                return fail(data.error());
            update->bind(1, *data).bind(2, m->id);
            if (auto r = update->run(); !r)
                return fail(r.error());
            if (auto r = update->reset(); !r)
                return fail(r.error());
            continue;
        }
        // Counted again for each new service, since the inserts of this loop raise the number.
        auto counted = count->step();
        if (!counted)
            return fail(counted.error());
        const std::int64_t records = count->int64(0);
        if (auto r = count->reset(); !r)
            return fail(r.error());
        if (records >= kMaxInventoryRecords)
            return fail(AppError::invalid_import(kCollectionInventoryLimitText));
        auto data = serialize_details(new_collection_service(c, l));
        if (!data)
            return fail(data.error());
        insert->bind(1, *data);
        if (auto r = insert->run(); !r)
            return fail(r.error());
        if (auto r = insert->reset(); !r)
            return fail(r.error());
        // Read right after the insert into operational_inventory, because the next insert on the
        // connection replaces the value.
        host->bind(1, static_cast<std::int64_t>(sqlite3_last_insert_rowid(db))).bind(2, server_id);
        if (auto r = host->run(); !r)
            return fail(r.error());
        if (auto r = host->reset(); !r)
            return fail(r.error());
    }

    // Runs once the loop has written the services and their host links.
    if (auto r = sync_server_services(db, server_id, true); !r)
        return fail(r.error());
    auto stored = serialize_collection(c);
    if (!stored)
        return fail(stored.error());
    // One copy is kept per address: a later collection of the same address overwrites the earlier
    // one.
    if (auto r = db::execute(db,
                             "INSERT INTO app_settings(key,value) VALUES(?1,?2) "
                             "ON CONFLICT(key) DO UPDATE SET value=excluded.value",
                             std::string(kCollectionSettingPrefix) + c.address, *stored);
        !r)
        return fail(r.error());
    return tx->commit();
}

}  // namespace pelvo
