/*
 * Reads and changes which projects, servers and resources a work item is linked to. The two list
 * functions offer the active choices with a flag for those already linked. The two work_detail
 * functions replace whole sets of links inside a transaction their caller holds, and leave rows
 * alone when the set is unchanged. add_asset_to_work_scope adds a single resource in a transaction
 * of its own. Throughout, linking a resource also deletes its exclusion from impact suggestions.
 */
#include "storage/work_scope.h"

#include <map>
#include <set>

#include "storage/row_reader.h"
#include "storage/sqlite.h"
#include "storage/work_common.h"

namespace pelvo {

namespace {

// The query must take the work item id as ?1 and return id, label and linked flag in that order.
Result<std::vector<ScopeChoice>> read_choices(sqlite3* db, std::string_view sql, std::int64_t work_item_id)
{
    auto st = db::Statement::prepare(db, sql);
    if (!st)
        return fail(st.error());
    st->bind_all(work_item_id);
    std::vector<ScopeChoice> out;
    auto walked = db::for_each_row(*st, [&](const db::Statement& row) {
        out.push_back({row.int64(0), row.text(1), row.int64(2) != 0});
    });
    if (!walked)
        return fail(walked.error());
    return out;
}

// Inserts one link row per distinct id.
Status insert_links(sqlite3* db, std::string_view sql, std::int64_t work_item_id, const std::vector<std::int64_t>& ids)
{
    auto st = db::Statement::prepare(db, sql);
    if (!st)
        return fail(st.error());
    // The set drops repeats and sorts, so {4,2,4} inserts 2 and then 4.
    for (std::int64_t id : std::set<std::int64_t>(ids.begin(), ids.end())) {
        st->reset();
        st->bind_all(work_item_id, id);
        if (auto r = st->run(); !r)
            return r;
    }
    return {};
}

Result<std::set<std::int64_t>> linked_ids(sqlite3* db, std::string_view sql, std::int64_t work_item_id)
{
    auto st = db::Statement::prepare(db, sql);
    if (!st)
        return fail(st.error());
    st->bind_all(work_item_id);
    std::set<std::int64_t> ids;
    auto walked = db::for_each_row(*st, [&](const db::Statement& row) { ids.insert(row.int64(0)); });
    if (!walked)
        return fail(walked.error());
    return ids;
}

Status touch_work_item(sqlite3* db, std::int64_t work_item_id)
{
    return db::execute(db, "UPDATE work_items SET updated_at=CURRENT_TIMESTAMP WHERE id=?1", work_item_id);
}

// Keeps the rule that a resource in the scope carries no exclusion. A leftover one would keep
// hiding the resource from the suggestions after it is taken out of the scope again. Deleting a
// row that does not exist is no error.
Status clear_exclusion(sqlite3* db, std::int64_t work_item_id, std::int64_t asset_id)
{
    return db::execute(db, "DELETE FROM work_item_impact_reviews WHERE work_item_id=?1 AND asset_id=?2", work_item_id,
                       asset_id);
}

}  // namespace

// Archived projects and servers are not offered, even while a link to them is still stored. For an
// id without links every choice comes back unselected.
Result<WorkScopeChoices> list_work_scope_choices(sqlite3* db, std::int64_t work_item_id)
{
    auto projects = read_choices(db,
                                 "SELECT p.id, p.name, EXISTS(SELECT 1 FROM work_item_projects wp "
                                 "WHERE wp.work_item_id=?1 AND wp.project_id=p.id) "
                                 "FROM projects p WHERE p.archived_at IS NULL ORDER BY p.position, p.id",
                                 work_item_id);
    if (!projects)
        return fail(projects.error());
    auto servers = read_choices(db,
                                // A server without tags is its address alone.
                                "SELECT id, CASE WHEN coalesce(tags,'')='' THEN ip_address "
                                "ELSE tags || ' · ' || ip_address END, EXISTS(SELECT 1 FROM work_item_servers ws "
                                "WHERE ws.work_item_id=?1 AND ws.server_id=server_records.id) "
                                "FROM server_records WHERE archived_at IS NULL ORDER BY position, id",
                                work_item_id);
    if (!servers)
        return fail(servers.error());
    return WorkScopeChoices{std::move(*projects), std::move(*servers)};
}

// A resource is offered only while both it and its project are active. Labels read like "Shop ·
// api (service)", and the origin is empty for a resource that is not linked.
Result<std::vector<AssetScopeChoice>> list_work_asset_choices(sqlite3* db, std::int64_t work_item_id)
{
    auto st = db::Statement::prepare(
        db,
        "SELECT a.id, p.name || ' · ' || a.name || ' (' || a.kind || ')', "
        "EXISTS(SELECT 1 FROM work_item_assets wa WHERE wa.work_item_id=?1 AND wa.asset_id=a.id), "
        "COALESCE((SELECT origin FROM work_item_assets wa WHERE wa.work_item_id=?1 AND wa.asset_id=a.id),'') "
        "FROM assets a JOIN projects p ON p.id=a.project_id "
        "WHERE a.archived_at IS NULL AND p.archived_at IS NULL "
        "ORDER BY p.position, p.id, a.position, a.id");
    if (!st)
        return fail(st.error());
    st->bind_all(work_item_id);
    std::vector<AssetScopeChoice> out;
    auto walked = db::for_each_row(*st, [&](const db::Statement& row) {
        out.push_back({row.int64(0), row.text(1), row.int64(2) != 0, row.text(3)});
    });
    if (!walked)
        return fail(walked.error());
    return out;
}

// Deletes and re-inserts without a transaction of its own, so the caller must hold one; otherwise
// a failed insert would leave the item with its old links gone.
Status work_detail::store_project_and_server_links(sqlite3* db, std::int64_t work_item_id,
                                                   const std::vector<std::int64_t>& project_ids,
                                                   const std::vector<std::int64_t>& server_ids)
{
    // The same links again change nothing, the item's time included.
    auto projects = linked_ids(db, "SELECT project_id FROM work_item_projects WHERE work_item_id=?1", work_item_id);
    if (!projects)
        return fail(projects.error());
    auto servers = linked_ids(db, "SELECT server_id FROM work_item_servers WHERE work_item_id=?1", work_item_id);
    if (!servers)
        return fail(servers.error());
    // Comparing sets ignores order and repeats: stored links 1 and 2 equal a request of {2,1,2}.
    // If either set differs, both tables are rewritten.
    if (*projects == std::set<std::int64_t>(project_ids.begin(), project_ids.end()) &&
        *servers == std::set<std::int64_t>(server_ids.begin(), server_ids.end()))
        return {};
    if (auto r = db::execute(db, "DELETE FROM work_item_projects WHERE work_item_id=?1", work_item_id); !r)
        return r;
    if (auto r = db::execute(db, "DELETE FROM work_item_servers WHERE work_item_id=?1", work_item_id); !r)
        return r;
    if (auto r = insert_links(db, "INSERT INTO work_item_projects(work_item_id,project_id) VALUES(?1,?2)", work_item_id,
                              project_ids);
        !r)
        return r;
    if (auto r = insert_links(db, "INSERT INTO work_item_servers(work_item_id,server_id) VALUES(?1,?2)", work_item_id,
                              server_ids);
        !r)
        return r;
    return touch_work_item(db, work_item_id);
}

// Replaces the resource links but keeps the origin of each one that stays. With 5 stored as
// "manual" and 7 as "direct", saving {5,9} keeps 5 as "manual", drops 7 and adds 9 as "direct".
// Like the function above, it needs the caller's transaction.
Status work_detail::store_asset_links(sqlite3* db, std::int64_t work_item_id, const std::vector<std::int64_t>& asset_ids)
{
    std::map<std::int64_t, std::string> origins;
    {
        // The inner block ends this statement's life before the rows it reads are deleted.
        auto st = db::Statement::prepare(db, "SELECT asset_id,origin FROM work_item_assets WHERE work_item_id=?1");
        if (!st)
            return fail(st.error());
        st->bind_all(work_item_id);
        auto walked = db::for_each_row(*st, [&](const db::Statement& row) {
            origins[row.int64(0)] = row.text(1);
        });
        if (!walked)
            return fail(walked.error());
    }
    const std::set<std::int64_t> wanted(asset_ids.begin(), asset_ids.end());
    // Equal sizes plus every wanted id being present proves the two sets equal, so no check in the
    // other direction is needed.
    bool same = origins.size() == wanted.size();
    for (auto it = wanted.begin(); same && it != wanted.end(); ++it)
        same = origins.contains(*it);
    // Exclusions are cleared even when the links are unchanged, since one may have been recorded
    // for a resource that was already linked.
    if (same) {
        // The same resources again: their rows, origins and the item's time stay.
        for (std::int64_t asset_id : wanted)
            if (auto r = clear_exclusion(db, work_item_id, asset_id); !r)
                return r;
        return {};
    }
    // Origins live only in these rows, so they must have been copied into the map before this
    // delete.
    if (auto r = db::execute(db, "DELETE FROM work_item_assets WHERE work_item_id=?1", work_item_id); !r)
        return r;

    auto insert = db::Statement::prepare(db, "INSERT INTO work_item_assets(work_item_id,asset_id,origin) VALUES(?1,?2,?3)");
    if (!insert)
        return fail(insert.error());
    for (std::int64_t asset_id : wanted) {
        auto previous = origins.find(asset_id);
        insert->reset();
        insert->bind_all(work_item_id, asset_id, previous != origins.end() ? previous->second : std::string("direct"));
        if (auto r = insert->run(); !r)
            return r;
        if (auto r = clear_exclusion(db, work_item_id, asset_id); !r)
            return r;
    }
    return touch_work_item(db, work_item_id);
}

// An archived or unknown resource is a conflict, and nothing is written for it.
Status add_asset_to_work_scope(sqlite3* db, std::int64_t work_item_id, std::int64_t asset_id)
{
    auto tx = db::Transaction::begin(db);
    if (!tx)
        return fail(tx.error());
    auto active = db::query_int64(db, "SELECT COUNT(*) FROM assets WHERE id=?1 AND archived_at IS NULL", asset_id);
    if (!active)
        return fail(active.error());
    if (active->value_or(0) != 1)
        return fail(AppError::conflict());
    // OR IGNORE leaves an existing link as it is, so a resource linked as "direct" does not turn
    // into "manual".
    if (auto r = db::execute(db, "INSERT OR IGNORE INTO work_item_assets(work_item_id,asset_id,origin) VALUES(?1,?2,'manual')",
                             work_item_id, asset_id);
        !r)
        return r;
    if (auto r = clear_exclusion(db, work_item_id, asset_id); !r)
        return r;
    // Runs even when the insert was ignored, so adding a resource that is already linked still
    // renews the item's time, unlike store_asset_links with an unchanged set.
    if (auto r = touch_work_item(db, work_item_id); !r)
        return r;
    return tx->commit();
}

}  // namespace pelvo
