/*
 * Gives each storage test its own database and a set of row builders. SetUp opens the demo
 * database and clears it; builders such as project() and asset() then insert rows with plain SQL
 * and return the new row id, which tests pass on to the next builder. Because the builders bypass
 * the storage functions, a test can set up states that a normal save would refuse. The two free
 * functions at the end do the opposite and run single steps of the real save code.
 */
#pragma once

// An in-memory workspace with the full schema, emptied of the first-run work
// items, resources and relationships, plus small builders for test rows.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/sqlite.h"
#include "storage/work_common.h"
#include "storage/workspace.h"

namespace pelvo::test {

class WorkDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto ws = open_demo_database();
        ASSERT_TRUE(ws) << ws.error().debug();
        m_ws = std::move(*ws);
        // Projects are archived rather than deleted, so their rows remain and a plain count over
        // projects includes them. Server records are left as they are.
        run("DELETE FROM work_items; DELETE FROM relationships; DELETE FROM assets;"
            "UPDATE projects SET archived_at=CURRENT_TIMESTAMP;");
    }

    sqlite3* db() const { return m_ws.db(); }

    // Takes several statements in one string but no parameters. A failed ASSERT returns only from
    // this helper: the test is marked failed, yet its next lines still run.
    void run(const std::string& sql)
    {
        auto r = db::exec(db(), sql);
        ASSERT_TRUE(r) << r.error().debug();
    }

    template <class... A>
    void execute(std::string_view sql, const A&... args)
    {
        auto r = db::execute(db(), sql, args...);
        ASSERT_TRUE(r) << r.error().debug();
    }

    // Yields -1 both when the query fails and when it finds no value, but only a failed query
    // fails the test by itself.
    template <class... A>
    std::int64_t int_of(std::string_view sql, const A&... args)
    {
        auto r = db::query_int64(db(), sql, args...);
        EXPECT_TRUE(r) << r.error().debug();
        return r && *r ? **r : -1;
    }

    template <class... A>
    std::string text_of(std::string_view sql, const A&... args)
    {
        auto r = db::query_text(db(), sql, args...);
        EXPECT_TRUE(r) << r.error().debug();
        return r && *r ? **r : std::string("<none>");
    }

    std::int64_t project(std::string_view name, std::int64_t position = 0)
    {
        execute("INSERT INTO projects(name,position) VALUES(?1,?2)", name, position);
        // The row id belongs to the connection, so it must be read before another insert runs on
        // it.
        return sqlite3_last_insert_rowid(db());
    }

    std::int64_t asset(std::int64_t project_id, std::string_view kind, std::string_view name, std::int64_t position = 0)
    {
        execute("INSERT INTO assets(project_id,kind,name,position) VALUES(?1,?2,?3,?4)", project_id, kind, name, position);
        return sqlite3_last_insert_rowid(db());
    }

    std::int64_t relate(std::int64_t source, std::int64_t target, std::string_view kind = "depends_on")
    {
        execute("INSERT INTO relationships(source_asset_id,target_asset_id,kind) VALUES(?1,?2,?3)", source, target, kind);
        return sqlite3_last_insert_rowid(db());
    }

    std::int64_t server(std::string_view tags, std::string_view ip, std::int64_t position = 0)
    {
        // ?1 is the address and ?2 the tags, the reverse of the parameter order.
        execute("INSERT INTO server_records(purpose,ip_address,ports,tags,name,position) VALUES('app',?1,'22',?2,'srv',?3)",
                ip, tags, position);
        return sqlite3_last_insert_rowid(db());
    }

    // A bare work item row, without the default checklist.
    std::int64_t work(std::string_view title, std::string_view status = "inbox", std::int64_t position = 0)
    {
        execute("INSERT INTO work_items(title,kind,status,position) VALUES(?1,'task',?2,?3)", title, status, position);
        return sqlite3_last_insert_rowid(db());
    }

    // 'direct' is the origin a normal save stores; suggestions added in bulk get 'manual'.
    void link_asset(std::int64_t work_id, std::int64_t asset_id, std::string_view origin = "direct")
    {
        execute("INSERT INTO work_item_assets(work_item_id,asset_id,origin) VALUES(?1,?2,?3)", work_id, asset_id, origin);
    }

    void archive_project(std::int64_t id) { execute("UPDATE projects SET archived_at=CURRENT_TIMESTAMP WHERE id=?1", id); }
    void archive_asset(std::int64_t id) { execute("UPDATE assets SET archived_at=CURRENT_TIMESTAMP WHERE id=?1", id); }
    void archive_relationship(std::int64_t id)
    {
        execute("UPDATE relationships SET archived_at=CURRENT_TIMESTAMP WHERE id=?1", id);
    }
    void archive_server(std::int64_t id)
    {
        execute("UPDATE server_records SET archived_at=CURRENT_TIMESTAMP WHERE id=?1", id);
    }

    // Source of the handle that db() returns, so that handle must not outlive the fixture.
    Workspace m_ws;
};

// The scope steps of a work save, each in a transaction of its own: the
// project and server links, and the resource links.
inline Status store_projects_and_servers(sqlite3* db, std::int64_t work_item_id, const std::vector<std::int64_t>& project_ids,
                                         const std::vector<std::int64_t>& server_ids)
{
    auto tx = db::Transaction::begin(db);
    if (!tx)
        return fail(tx.error());
    // Commit is reached only if this step succeeds; otherwise the caller gets the step's own
    // error.
    if (auto r = work_detail::store_project_and_server_links(db, work_item_id, project_ids, server_ids); !r)
        return r;
    return tx->commit();
}

inline Status store_resources(sqlite3* db, std::int64_t work_item_id, const std::vector<std::int64_t>& asset_ids)
{
    auto tx = db::Transaction::begin(db);
    if (!tx)
        return fail(tx.error());
    if (auto r = work_detail::store_asset_links(db, work_item_id, asset_ids); !r)
        return r;
    return tx->commit();
}

}  // namespace pelvo::test
