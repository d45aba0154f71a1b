// The per-table change counting of one connection: a write moves only its
// table, a rolled-back write nothing, and another connection's commit, a new
// connection or lost triggers move every table.

#include <gtest/gtest.h>

#include <set>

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

namespace {

// Every table the program watches, with a few rows to change.
class TableCountingTest : public TableWatchTest {
protected:
    void SetUp() override
    {
        TableWatchTest::SetUp();
        run(m_ws.db(),
            "INSERT INTO server_records(id,name,purpose,ip_address,ports) VALUES(1,'web','app','10.0.0.1','22'),"
            "(2,'db','data','10.0.0.2','5432');"
            "INSERT INTO server_custom_columns(id,name) VALUES(1,'Rack');"
            "INSERT INTO server_custom_values(server_id,column_id,value) VALUES(2,1,'R1');"
            "INSERT INTO operational_inventory(id,kind,data) VALUES(100,0,'{\"name\":\"svc\"}');"
            "INSERT INTO operational_hosts(inventory_id,server_id) VALUES(100,1);"
            "INSERT INTO asset_context(resource_type,resource_id) VALUES('server',2);"
            "INSERT INTO sites(name,url) VALUES('Docs','https://docs.example'),('Wiki','https://wiki.example');");
    }

    // The tables that moved between two readings of the same counting.
    std::set<std::string> moved(const TableStamp& before, const TableStamp& now) const
    {
        EXPECT_EQ(before.epoch, now.epoch);
        std::set<std::string> tables;
        for (std::size_t i = 0; i < m_all.tables().size(); ++i)
            if (tables_moved(before, now, {i}))
                tables.insert(m_all.tables()[i]);
        return tables;
    }

    TableStamp read_all(sqlite3* db)
    {
        auto stamp = m_all.read(db);
        EXPECT_TRUE(stamp.has_value()) << stamp.error().debug();
        return stamp.value_or(TableStamp{});
    }

    TableWatch m_all{{"server_records", "server_custom_columns", "server_custom_values", "operational_inventory",
                      "operational_hosts", "asset_context", "businesses", "sites"}};
};

using Tables = std::set<std::string>;

// Each write moves exactly the tables it changed rows of, also through the
// schema's own triggers and cascades; a rolled-back transaction moves
// nothing. A rollback to a savepoint keeps its count: a table may move
// without a change, never stay still with one.
TEST_F(TableCountingTest, EachWriteMovesTheTablesWhoseRowsItChanged)
{
    sqlite3* db = m_ws.db();
    struct Case {
        const char* sql;
        Tables moved;
    };
    const Case cases[] = {
        {"INSERT INTO server_records(id,name,purpose,ip_address,ports) VALUES(3,'app','app','10.0.0.3','80')",
         {"server_records"}},
        {"UPDATE server_records SET purpose='api' WHERE id=3", {"server_records"}},
        // The schema clears the verification of the server's context.
        {"UPDATE server_records SET purpose='store' WHERE id=2", {"server_records", "asset_context"}},
        {"INSERT INTO server_custom_columns(id,name) VALUES(2,'Room')", {"server_custom_columns"}},
        {"UPDATE server_custom_columns SET position=5 WHERE id=2", {"server_custom_columns"}},
        {"INSERT INTO server_custom_values(server_id,column_id,value) VALUES(3,2,'B2')", {"server_custom_values"}},
        {"UPDATE server_custom_values SET value='B3' WHERE column_id=2", {"server_custom_values"}},
        {"DELETE FROM server_custom_columns WHERE id=2", {"server_custom_columns", "server_custom_values"}},
        {"INSERT INTO operational_inventory(id,kind,data) VALUES(101,0,'{\"name\":\"api\"}')",
         {"operational_inventory"}},
        {"INSERT INTO operational_hosts(inventory_id,server_id) VALUES(101,3)",
         {"operational_hosts", "operational_inventory"}},
        {"DELETE FROM operational_hosts WHERE inventory_id=101", {"operational_hosts", "operational_inventory"}},
        {"UPDATE operational_inventory SET data='{\"name\":\"svc2\"}' WHERE id=100", {"operational_inventory"}},
        {"DELETE FROM operational_inventory WHERE id=101", {"operational_inventory"}},
        {"INSERT INTO businesses(id,name) VALUES(1,'Shop')", {"businesses"}},
        {"INSERT INTO asset_context(resource_type,resource_id) VALUES('business',1)", {"asset_context"}},
        {"UPDATE businesses SET notes='n' WHERE id=1", {"businesses", "asset_context"}},
        {"UPDATE businesses SET notes='none' WHERE id=-1", {}},
        {"DELETE FROM businesses WHERE id=1", {"businesses", "asset_context"}},
        {"DELETE FROM server_records WHERE id=2", {"server_records", "server_custom_values", "asset_context"}},
        {"UPDATE sites SET status='retired' WHERE name='Wiki'", {"sites"}},
        {"DELETE FROM sites WHERE name='Wiki'", {"sites"}},
        {"INSERT INTO app_settings(key,value) VALUES('workspace_page','3') "
         "ON CONFLICT(key) DO UPDATE SET value=excluded.value",
         {}},
        {"BEGIN; INSERT INTO businesses(name) VALUES('Gone'); UPDATE sites SET purpose='x'; ROLLBACK;", {}},
        {"SAVEPOINT s; UPDATE sites SET purpose='kept'; RELEASE s;", {"sites"}},
        {"BEGIN; INSERT INTO businesses(name) VALUES('Kept'); SAVEPOINT s; UPDATE sites SET purpose='undone'; "
         "ROLLBACK TO s; RELEASE s; COMMIT;",
         {"businesses", "sites"}},
        // Every row, with no WHERE clause to narrow it.
        {"DELETE FROM sites", {"sites"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        const TableStamp before = read_all(db);
        run(db, c.sql);
        const TableStamp now = read_all(db);
        EXPECT_EQ(moved(before, now), c.moved);
        EXPECT_EQ(read_all(db), now);
    }
}

// A reading made inside a transaction that is rolled back saw counts that
// are undone: it must never match a later reading, though the next writes
// count up to the same numbers again.
TEST_F(TableCountingTest, AReadingOfAnUndoneTransactionNeverMatchesLater)
{
    sqlite3* db = m_ws.db();
    const TableStamp before = read_all(db);
    run(db, "BEGIN; INSERT INTO businesses(name) VALUES('Undone');");
    const TableStamp inside = read_all(db);
    EXPECT_EQ(moved(before, inside), Tables{"businesses"});
    run(db, "ROLLBACK");
    const TableStamp after = read_all(db);
    EXPECT_TRUE(any_table_moved(inside, after));
    run(db, "INSERT INTO businesses(name) VALUES('Later')");
    const TableStamp later = read_all(db);
    EXPECT_TRUE(tables_moved(inside, later, {m_all.index_of("businesses")}));
    EXPECT_EQ(moved(after, later), Tables{"businesses"});
}

// Each connection counts its own writes; a connection opened anew, even at
// a closed one's address, never reads as the old one's counting.
TEST_F(TableCountingTest, EachConnectionCountsItsOwnWrites)
{
    sqlite3* db = m_ws.db();
    const TableStamp mine = read_all(db);
    const TableStamp theirs = read_all(m_other.get());
    run(m_other.get(), "UPDATE sites SET purpose='other'");
    EXPECT_EQ(moved(theirs, read_all(m_other.get())), Tables{"sites"});
    // Here another connection's commit moves every table.
    const TableStamp now = read_all(db);
    for (std::size_t i = 0; i < m_all.tables().size(); ++i)
        EXPECT_TRUE(tables_moved(mine, now, {i})) << m_all.tables()[i];

    std::set<std::uint64_t> epochs{read_all(m_other.get()).epoch};
    for (int i = 0; i < 3; ++i) {
        m_other.reset();
        auto again = open_database_file(m_ws.path.value());
        ASSERT_TRUE(again.has_value());
        m_other = std::move(*again);
        ASSERT_TRUE(apply_connection_settings(m_other.get()).has_value());
        EXPECT_TRUE(epochs.insert(read_all(m_other.get()).epoch).second);
    }
}

// The counting's function is the program's own: a trigger stored in a
// workspace file cannot call it.
TEST_F(TableCountingTest, AStoredTriggerCannotCount)
{
    sqlite3* db = m_ws.db();
    const TableStamp before = read_all(db);
    run(db, "CREATE TRIGGER main.stored_count AFTER INSERT ON businesses BEGIN SELECT pelvo_table_written(0); END");
    EXPECT_FALSE(db::exec(db, "INSERT INTO businesses(name) VALUES('Counted')").has_value());
    EXPECT_EQ(moved(before, read_all(db)), Tables{});
}

}  // namespace
