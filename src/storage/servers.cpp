/*
 * Reads servers with their custom values into an active and a hidden list, and saves, hides and
 * restores single servers. The list reads go through read_servers, which takes the visible columns
 * first, then the servers, then the values, because a value is placed by looking up the column and
 * the server found before it. Saving validates first and then makes its changes in one
 * transaction, including the pending services of a new server. Hiding and restoring are single
 * updates guarded by the present state, with a follow-up query that tells an unchanged server from
 * a missing one.
 */
#include "storage/servers.h"

#include <algorithm>
#include <string_view>

#include "storage/custom_columns.h"
#include "storage/row_reader.h"
#include "storage/server_services.h"
#include "storage/sqlite.h"
#include "storage/tags.h"

namespace pelvo {

namespace {

// After an update of one server's row: none changed means it was in the
// asked state already, or is gone, which must not read as done.
Status refuse_if_gone(sqlite3* db, std::int64_t id)
{
    // sqlite3_changes reports on the connection's latest write, so this has to run straight after
    // the update, with no other write between.
    if (sqlite3_changes(db) == 1)
        return {};
    auto found = db::query_int64(db, "SELECT COUNT(*) FROM server_records WHERE id=?1", id);
    if (!found)
        return fail(found.error());
    if (found->value_or(0) == 0)
        return fail(AppError::refused(kServerMissingText));
    return {};
}

}  // namespace

namespace {

// Where a server went: its list and its place there.
struct Placed {
    std::int64_t id = 0;
    std::uint32_t list = 0;
    std::uint32_t at = 0;
    // Ordered by id alone, so a probe with only the id set finds its server in the sorted vector,
    // whatever its list and place.
    bool operator<(const Placed& other) const { return id < other.id; }
};

// read_server_list, or with `ids` (a JSON array) only those servers.
//
// A large import leaves hundreds of megabytes of custom values: each goes
// from its row straight into the list's pool, never staged beside it.
Result<ServerListRead> read_servers(sqlite3* db, const std::function<bool(std::string_view)>& keep_column,
                                    const std::string* ids)
{
    ServerListRead read;
    // Grows together with read.column_names, so an index means the same column in both.
    std::vector<std::int64_t> column_ids;
    {
        auto st = db::Statement::prepare(db, kServerListColumnsSql);
        if (!st)
            return fail(st.error());
        auto walked = db::for_each_row(*st, [&](db::Statement& row) -> Status {
            std::int64_t id = 0;
            std::string name;
            if (auto r = db::read_row(row, id, name); !r)
                return r;
            // An empty function keeps every visible column. The values of a dropped column are
            // passed over later, because its id never enters column_ids.
            if (keep_column && !keep_column(name))
                return {};
            column_ids.push_back(id);
            read.column_names.push_back(std::move(name));
            return {};
        });
        if (!walked)
            return fail(walked.error());
    }

    // The servers' own texts are reserved: they are small. The custom values
    // then grow the pool as they come, each copied once, from its row.
    auto own_bytes = db::query_int64(db, kServerListTextBytesSql);
    if (!own_bytes)
        return fail(own_bytes.error());
    ServerListBuilder lists(column_ids.size(), 2);
    // Clamped at 0 before the cast, as a negative total would turn into a huge unsigned size.
    lists.reserve(0, static_cast<std::size_t>(std::max<std::int64_t>(own_bytes->value_or(0), 0)));

    std::vector<Placed> placed;
    {
        std::vector<std::string_view> tags;
        std::uint32_t counts[2] = {0, 0};
        auto st = db::Statement::prepare(db, ids ? kServersOfSql : kServerListServersSql);
        if (!st)
            return fail(st.error());
        if (ids)
            st->bind(1, *ids);
        auto walked = db::for_each_row(*st, [&](db::Statement& row) -> Status {
            std::int64_t id = 0;
            ServerTexts t;
            std::string_view stored_tags;
            bool hidden = false;
            if (auto r = db::read_row(row, id, t.name, stored_tags, t.ip_address, t.ports, t.environment, t.status,
                                      t.purpose, hidden);
                !r)
                return r;
            assign_stored_tags(stored_tags, tags);
            const std::uint32_t list = hidden ? 1 : 0;
            lists.add_without_custom(list, id, t, tags);
            // The place is the count before this row: active, hidden, active gives (0,0), (1,0),
            // (0,1) as list and place. set_custom relies on these matching the order in which the
            // rows were added.
            placed.push_back({id, list, counts[list]++});
            return {};
        });
        if (!walked)
            return fail(walked.error());
    }

    // With no column kept, the values table is not read at all.
    if (!column_ids.empty()) {
        // Column ids are few: a sorted table of (id, position) finds them.
        std::vector<std::pair<std::int64_t, std::uint32_t>> columns;
        // The position stays with its id through the sort: ids 7 and 3 in display order become
        // (3,1), (7,0), so a value of column 3 still goes to place 1.
        columns.reserve(column_ids.size());
        for (std::size_t i = 0; i < column_ids.size(); ++i)
            columns.emplace_back(column_ids[i], static_cast<std::uint32_t>(i));
        std::sort(columns.begin(), columns.end());
        // The servers arrived in display order; sorting by id allows the binary search, while list
        // and at keep each one's place. The vector must not change after this, or the server
        // iterator below would point at the wrong entry.
        std::sort(placed.begin(), placed.end());

        auto st = db::Statement::prepare(db, ids ? kServerValuesOfSql : kServerListValuesSql);
        if (!st)
            return fail(st.error());
        if (ids)
            st->bind(1, *ids);
        // A server's values are stored together as a rule: the last one found is tried first.
        auto server = placed.end();
        auto walked = db::for_each_row(*st, [&](db::Statement& row) -> Status {
            std::int64_t server_id = 0, column_id = 0;
            std::string_view value;
            if (auto r = db::read_row(row, server_id, column_id); !r)
                return r;
            // 0 is the smallest position, so the search lands on the pair with this id if there is
            // one, and otherwise on a larger id or the end; hence the check.
            const auto column =
                std::lower_bound(columns.begin(), columns.end(), std::pair{column_id, std::uint32_t{0}});
            if (column == columns.end() || column->first != column_id)
                return {};  // a hidden column, or one not asked for
            // For values of servers 5, 5, 9 the search runs at the first and the third row. A miss
            // leaves the iterator at the end or on another id, and the next row's comparison copes
            // with both.
            if (server == placed.end() || server->id != server_id) {
                server = std::lower_bound(placed.begin(), placed.end(), Placed{server_id});
                if (server == placed.end() || server->id != server_id)
                    return {};  // not a server of this read
            }
            // Fetched only once column and server are known, so skipped values are not read. A
            // SQLite column text lasts only until the next step, so it goes to the list at once.
            if (auto r = db::read_column(row, 2, value); !r)
                return r;
            lists.set_custom(server->list, server->at, column->second, value);
            return {};
        });
        if (!walked)
            return fail(walked.error());
    }
    // Index 0 is the active list and 1 the hidden one, as numbered when the servers were added.
    auto taken = lists.take();
    read.active = std::move(taken[0]);
    read.hidden = std::move(taken[1]);
    return read;
}

}  // namespace

Result<ServerListRead> read_server_list(sqlite3* db, const std::function<bool(std::string_view)>& keep_column)
{
    return read_servers(db, keep_column, nullptr);
}

Result<ServerListRead> read_server_list_of(sqlite3* db, std::span<const std::int64_t> ids,
                                           const std::function<bool(std::string_view)>& keep_column)
{
    // Ids 4 and 9 become "[4,9]", one bound value however many there are. No ids give "[]", which
    // matches no server: both lists come back empty, but the column names are still filled. A
    // repeated id yields its server once, and the result follows the display order, not that of
    // ids.
    std::string array = "[";
    for (std::size_t i = 0; i < ids.size(); ++i)
        array += (i ? "," : "") + std::to_string(ids[i]);
    array += "]";
    return read_servers(db, keep_column, &array);
}

Result<ServerList> list_servers_with_custom_values(sqlite3* db, bool hidden)
{
    auto read = read_server_list(db);
    if (!read)
        return fail(read.error());
    return std::move(hidden ? read->hidden : read->active);
}

Result<std::int64_t> save_server(sqlite3* db, bool update, std::int64_t id, const ServerInput& input,
                                 const std::optional<ResponsibilityInfo>& context, ServerPorts ports)
{
    // Validation comes before the transaction, so bad input touches no data. The server's fields
    // are then taken from s, the validator's result, which refers into valid and not to input.
    auto valid = validate_server_input(input);
    if (!valid)
        return fail(validation_failure(valid.error()));
    const ServerInput& s = *valid;
    std::string tags = join_tags(s.tags);

    auto tx = db::Transaction::begin(db);
    if (!tx)
        return fail(tx.error());

    if (update) {
        // A save that changes nothing leaves the row as it was, its time
        // included. Kept ports (?5 NULL) are the row's as this statement reads it.
        const std::optional<std::string> new_ports =
            ports == ServerPorts::KeepStored ? std::nullopt : std::optional<std::string>(s.ports);
        // IS NOT between the row values treats two NULLs as equal, where <> would give NULL and
        // miss a change to or from it. COALESCE(?5,ports) compares kept ports with themselves, so
        // they never count as a change.
        auto r = db::execute(db,
                             "UPDATE server_records SET name=?1,purpose=?2,tags=?3,ip_address=?4,"
                             "ports=COALESCE(?5,ports),environment=?6,status=?7,updated_at=CURRENT_TIMESTAMP\n"
                             "                 WHERE id=?8 AND archived_at IS NULL AND (name,purpose,tags,ip_address,"
                             "ports,environment,status) IS NOT (?1,?2,?3,?4,COALESCE(?5,ports),?6,?7)",
                             s.name, s.purpose, tags, s.ip_address, new_ports, s.environment, s.status, id);
        if (!r)
            return fail(r.error());
        // No changed row has two causes: the values were equal, or the server is hidden or gone.
        // The query tells them apart, and only the second is refused.
        if (sqlite3_changes(db) != 1) {
            auto active = db::query_first<bool>(
                db, "SELECT 1 FROM server_records WHERE id=?1 AND archived_at IS NULL",
                [](const db::Statement&) { return true; }, id);
            if (!active)
                return fail(active.error());
            if (!*active)
                return fail(AppError::refused(kServerGoneText));
        }
    } else {
        // A new server goes to the end of the order: the highest position, hidden servers
        // included, plus one, or -1+1 = 0 in an empty table.
        auto r = db::execute(db,
                             "INSERT INTO server_records (name,purpose,tags,ip_address,ports,environment,status,position)\n"
                             "                 VALUES (?1,?2,?3,?4,?5,?6,?7,(SELECT COALESCE(MAX(position),-1)+1 FROM "
                             "server_records))",
                             s.name, s.purpose, tags, s.ip_address, s.ports, s.environment, s.status);
        if (!r)
            return fail(r.error());
        // Taken before the inserts below, which may replace the last row id. From here on id names
        // the new server, up to the return value.
        id = sqlite3_last_insert_rowid(db);
        // trim only decides whether a default is blank; the value is stored as it stands. SQLite's
        // parser needs the WHERE too: without one it would take ON CONFLICT after a SELECT for a
        // join condition.
        if (auto d = db::execute(db,
                                 "INSERT INTO server_custom_values(server_id,column_id,value)\n"
                                 "         SELECT ?1,id,default_value FROM server_custom_columns\n"
                                 "         WHERE hidden_at IS NULL AND trim(default_value)<>''\n"
                                 "         ON CONFLICT(server_id,column_id) DO NOTHING",
                                 id);
            !d)
            return fail(d.error());
        // With true, a server without port 22 still gets an SSH service. This runs before the
        // commit, so a full inventory that has no room for a needed record also stops the new
        // server from being saved.
        if (auto p = sync_server_services(db, id, true); !p)
            return fail(p.error());
    }

    // Reached by inserts and updates alike, even by an update that changed no column. An error up
    // to here returns before the commit, the one point where the changes become lasting.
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
    // The archived_at test keeps a second hide from moving the time of the first; it changes no
    // row, and refuse_if_gone accepts that because the server exists.
    if (auto r = db::execute(db,
                             "UPDATE server_records SET archived_at=CURRENT_TIMESTAMP,updated_at=CURRENT_TIMESTAMP "
                             "WHERE id=?1 AND archived_at IS NULL",
                             id);
        !r)
        return r;
    return refuse_if_gone(db, id);
}

Status restore_server(sqlite3* db, std::int64_t id)
{
    // The reverse guard: an active server matches no row, keeps its updated_at and still counts as
    // done.
    if (auto r = db::execute(db,
                             "UPDATE server_records SET archived_at=NULL,updated_at=CURRENT_TIMESTAMP "
                             "WHERE id=?1 AND archived_at IS NOT NULL",
                             id);
        !r)
        return r;
    return refuse_if_gone(db, id);
}

}  // namespace pelvo
