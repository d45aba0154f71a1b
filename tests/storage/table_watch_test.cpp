// The per-table change counting of one connection: a write moves only its
// table, a rolled-back write nothing, and another connection's commit, a new
// connection or lost triggers move every table.

#include <gtest/gtest.h>

#include "storage/sqlite.h"
#include "storage/table_watch.h"
#include "storage/workspace.h"
#include "support/temp_dir.h"

using namespace pelvo;

namespace {

class TableWatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto ws = open_workspace_in(m_dir.path());
        ASSERT_TRUE(ws.has_value()) << ws.error().debug();
        m_ws = std::move(*ws);
        auto other = open_database_file(m_ws.path.value());
        ASSERT_TRUE(other.has_value());
        m_other = std::move(*other);
        ASSERT_TRUE(apply_connection_settings(m_other.get()).has_value());
    }

    TableStamp read(sqlite3* db)
    {
        auto stamp = m_watch.read(db);
        EXPECT_TRUE(stamp.has_value()) << stamp.error().debug();
        return stamp.value_or(TableStamp{});
    }

    void run(sqlite3* db, const std::string& sql) { ASSERT_TRUE(db::exec(db, sql).has_value()) << sql; }

    test::TempDir m_dir;
    Workspace m_ws;
    db::Connection m_other;
    TableWatch m_watch{{"server_records", "businesses"}};
    const std::vector<std::size_t> m_servers{0};
    const std::vector<std::size_t> m_businesses{1};
};

TEST_F(TableWatchTest, AWriteMovesOnlyItsOwnTable)
{
    sqlite3* db = m_ws.db();
    const TableStamp first = read(db);
    EXPECT_EQ(read(db), first);

    run(db, "INSERT INTO businesses(name) VALUES('Shop')");
    const TableStamp second = read(db);
    EXPECT_TRUE(tables_moved(first, second, m_businesses));
    EXPECT_FALSE(tables_moved(first, second, m_servers));

    // Updates and deletes count as well; a rolled-back write leaves no trace.
    for (const char* sql : {"UPDATE businesses SET notes='x'", "DELETE FROM businesses"}) {
        const TableStamp before = read(db);
        run(db, sql);
        EXPECT_TRUE(tables_moved(before, read(db), m_businesses)) << sql;
    }
    const TableStamp before = read(db);
    run(db, "BEGIN; INSERT INTO businesses(name) VALUES('Gone'); ROLLBACK;");
    EXPECT_FALSE(tables_moved(before, read(db), m_businesses));
    // Nothing of the counting is in the workspace file.
    auto stored = db::query_int64(db, "SELECT count(*) FROM main.sqlite_master WHERE name LIKE 'pelvo_%'");
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->value_or(-1), 0);
}

TEST_F(TableWatchTest, AnotherCommitANewConnectionOrLostTriggersMoveEveryTable)
{
    sqlite3* db = m_ws.db();
    const TableStamp first = read(db);
    run(m_other.get(), "INSERT INTO server_records(name,purpose,ip_address,ports) VALUES('web','app','10.0.0.1','22')");
    const TableStamp afterCommit = read(db);
    EXPECT_TRUE(tables_moved(first, afterCommit, m_businesses));

    // The other connection is counted apart from the first.
    const TableStamp otherFirst = read(m_other.get());
    EXPECT_TRUE(tables_moved(afterCommit, otherFirst, {}));

    run(db, "DROP TRIGGER temp.pelvo_watch_businesses_insert");
    const TableStamp reinstalled = read(db);
    EXPECT_NE(reinstalled.epoch, afterCommit.epoch);
    EXPECT_TRUE(tables_moved(afterCommit, reinstalled, m_servers));
    // Counting again after the new start.
    run(db, "INSERT INTO businesses(name) VALUES('Again')");
    EXPECT_TRUE(tables_moved(reinstalled, read(db), m_businesses));
}

}  // namespace

// Several watches share one counting per connection: one that adds its
// tables moves nothing for the others, readings of watches over the same
// tables compare alike, and lost triggers start every watch over.
TEST_F(TableWatchTest, WatchesOverOtherTablesShareTheConnectionsCounting)
{
    sqlite3* db = m_ws.db();
    TableWatch sites{{"sites"}};
    TableWatch servers_again{{"server_records", "businesses"}};
    const TableStamp first = read(db);
    auto sites_first = sites.read(db);
    ASSERT_TRUE(sites_first.has_value());
    // Adding the sites' counting moved nothing of the first watch's.
    const TableStamp after_adding = read(db);
    EXPECT_EQ(after_adding, first);
    auto same_tables = servers_again.read(db);
    ASSERT_TRUE(same_tables.has_value());
    EXPECT_EQ(*same_tables, first);

    struct Case {
        const char* sql;
        bool watch_moved;
        bool sites_moved;
    };
    const Case cases[] = {
        {"INSERT INTO sites(name,url,environment,status,purpose,tags,position) "
         "VALUES('Docs','https://docs.example','production','active','','',0)",
         false, true},
        {"INSERT INTO businesses(name) VALUES('Shop')", true, false},
        {"INSERT INTO app_settings(key,value) VALUES('workspace_page','3') "
         "ON CONFLICT(key) DO UPDATE SET value=excluded.value",
         false, false},
        {"DROP TRIGGER temp.pelvo_watch_sites_update", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        const TableStamp before = read(db);
        auto sites_before = sites.read(db);
        ASSERT_TRUE(sites_before.has_value());
        run(db, c.sql);
        // Either watch may read first.
        auto sites_now = sites.read(db);
        ASSERT_TRUE(sites_now.has_value());
        const TableStamp now = read(db);
        EXPECT_EQ(tables_moved(before, now, {0, 1}), c.watch_moved);
        EXPECT_EQ(any_table_moved(*sites_before, *sites_now), c.sites_moved);
        // Then both stand still.
        EXPECT_EQ(read(db), now);
        auto sites_still = sites.read(db);
        ASSERT_TRUE(sites_still.has_value());
        EXPECT_EQ(*sites_still, *sites_now);
    }
}
