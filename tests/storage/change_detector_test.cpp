// What a read read, and whether it moved since: the tables come from the
// read's own SQL; a write moves only its table, a rolled-back write nothing,
// and another connection's commit (a restore among them), another
// connection or lost triggers move every table.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "storage/change_detector.h"
#include "storage/restore.h"
#include "storage/sqlite.h"
#include "storage/workspace.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using namespace pelvo;

namespace {

using Tables = std::set<std::string>;

class ReadStampTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto ws = open_workspace_in(m_dir.path());
        ASSERT_TRUE(ws.has_value()) << ws.error().debug();
        m_ws = std::move(*ws);
        auto other = open_database_file(m_ws.path.value(), db::LockWait::BusyTimeout);
        ASSERT_TRUE(other.has_value());
        m_other = std::move(*other);
        ASSERT_TRUE(apply_connection_settings(m_other.get()).has_value());
    }

    // The stamp of a read that runs `sql` to its end.
    static db::ReadStamp read(sqlite3* db, const std::string& sql)
    {
        db::ReadScope scope(db);
        auto st = db::Statement::prepare(db, sql);
        EXPECT_TRUE(st.has_value()) << sql;
        if (st) {
            EXPECT_TRUE(st->run().has_value()) << sql;
        }
        auto stamp = scope.finish();
        EXPECT_TRUE(stamp.has_value()) << stamp.error().debug();
        return stamp.value_or(db::ReadStamp{});
    }

    // A read of the rows of each table named.
    static db::ReadStamp read_tables(sqlite3* db, const std::vector<std::string>& tables)
    {
        std::string sql;
        for (const auto& t : tables)
            sql += (sql.empty() ? "SELECT count(*) FROM " : " UNION ALL SELECT count(*) FROM ") + t;
        return read(db, sql);
    }

    static bool moved(sqlite3* db, const db::ReadStamp& stamp)
    {
        auto m = db::moved_since(db, stamp);
        EXPECT_TRUE(m.has_value()) << m.error().debug();
        return m.value_or(false);
    }

    void run(sqlite3* db, const std::string& sql) { ASSERT_TRUE(db::exec(db, sql).has_value()) << sql; }

    test::TempDir m_dir;
    Workspace m_ws;
    db::Connection m_other;
};

// A read is stamped with the tables its statements read, whatever form the
// SQL takes; views and table-valued functions name no table of their own.
TEST_F(ReadStampTest, TheTablesComeFromTheReadsOwnSql)
{
    sqlite3* db = m_ws.db();
    run(db, "CREATE TEMP VIEW named_sites AS SELECT name FROM main.sites");
    struct Case {
        const char* sql;
        Tables tables;
    };
    const Case cases[] = {
        {"SELECT name, url FROM sites", {"sites"}},
        {"SELECT count(*) FROM businesses", {"businesses"}},
        {"SELECT s.name FROM server_records s JOIN server_custom_values v ON v.server_id = s.id",
         {"server_custom_values", "server_records"}},
        {"SELECT name FROM sites WHERE EXISTS (SELECT 1 FROM businesses)", {"businesses", "sites"}},
        {"WITH b AS (SELECT name FROM businesses) SELECT name FROM b", {"businesses"}},
        {"SELECT name FROM named_sites", {"sites"}},
        {"SELECT value FROM json_each('[1,2]')", {}},
        {"SELECT (SELECT data_version FROM pragma_data_version), total_changes()", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        const auto names = read(db, c.sql).tables();
        EXPECT_EQ(Tables(names.begin(), names.end()), c.tables);
    }

    // A read inside another counts for both.
    db::ReadScope outer(db);
    const db::ReadStamp inner = read(db, "SELECT name FROM sites");
    ASSERT_TRUE(db::query_int64(db, "SELECT count(*) FROM businesses").has_value());
    auto both = outer.finish();
    ASSERT_TRUE(both.has_value());
    EXPECT_EQ(inner.tables(), (std::vector<std::string>{"sites"}));
    EXPECT_EQ(both->tables(), (std::vector<std::string>{"businesses", "sites"}));
}

// A table added to a read's SQL is followed from then on: there is no other
// list of tables to keep beside it.
TEST_F(ReadStampTest, ATableAddedToAReadIsFollowed)
{
    sqlite3* db = m_ws.db();
    const db::ReadStamp sites_only = read(db, "SELECT name FROM sites");
    const db::ReadStamp with_owners = read(db, "SELECT name FROM sites UNION ALL SELECT name FROM businesses");
    EXPECT_FALSE(moved(db, sites_only));
    EXPECT_FALSE(moved(db, with_owners));
    run(db, "INSERT INTO businesses(name) VALUES('Shop')");
    EXPECT_FALSE(moved(db, sites_only));
    EXPECT_TRUE(moved(db, with_owners));

    // Two reads taken together move when either does.
    db::ReadStamp together = read(db, "SELECT name FROM sites");
    together.include(read(db, "SELECT name FROM businesses"));
    EXPECT_FALSE(moved(db, together));
    run(db, "UPDATE businesses SET notes='n'");
    EXPECT_TRUE(moved(db, together));
}

TEST_F(ReadStampTest, AWriteMovesOnlyItsOwnTable)
{
    sqlite3* db = m_ws.db();
    const db::ReadStamp servers = read_tables(db, {"server_records"});
    const db::ReadStamp businesses = read_tables(db, {"businesses"});
    EXPECT_FALSE(moved(db, servers));
    EXPECT_EQ(read_tables(db, {"businesses"}), businesses);

    run(db, "INSERT INTO businesses(name) VALUES('Shop')");
    EXPECT_TRUE(moved(db, businesses));
    EXPECT_FALSE(moved(db, servers));

    // Updates and deletes count as well; a rolled-back write leaves no trace.
    for (const char* sql : {"UPDATE businesses SET notes='x'", "DELETE FROM businesses"}) {
        const db::ReadStamp before = read_tables(db, {"businesses"});
        run(db, sql);
        EXPECT_TRUE(moved(db, before)) << sql;
    }
    const db::ReadStamp before = read_tables(db, {"businesses"});
    run(db, "BEGIN; INSERT INTO businesses(name) VALUES('Gone'); ROLLBACK;");
    EXPECT_FALSE(moved(db, before));
    // Nothing of the counting is in the workspace file.
    auto stored = db::query_int64(db, "SELECT count(*) FROM main.sqlite_master WHERE name LIKE 'pelvo_%'");
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->value_or(-1), 0);
}

TEST_F(ReadStampTest, AnotherCommitAnotherConnectionOrLostTriggersMoveEveryTable)
{
    sqlite3* db = m_ws.db();
    const db::ReadStamp first = read_tables(db, {"businesses"});
    run(m_other.get(), "INSERT INTO server_records(name,purpose,ip_address,ports) VALUES('web','app','10.0.0.1','22')");
    EXPECT_TRUE(moved(db, first));

    // A stamp of one connection never stands for another's read.
    const db::ReadStamp afterCommit = read_tables(db, {"server_records", "businesses"});
    EXPECT_FALSE(moved(db, afterCommit));
    EXPECT_TRUE(moved(m_other.get(), afterCommit));

    run(db, "DROP TRIGGER temp.pelvo_watch_businesses_insert");
    EXPECT_TRUE(moved(db, afterCommit));
    // Counting again after the new start.
    const db::ReadStamp reinstalled = read_tables(db, {"businesses"});
    EXPECT_FALSE(moved(db, reinstalled));
    run(db, "INSERT INTO businesses(name) VALUES('Again')");
    EXPECT_TRUE(moved(db, reinstalled));
}

// A read-only connection writes nothing: its reads need no counting of
// their own, another connection's commit moves them all, and their tables
// stand for the same read on a connection that writes.
TEST_F(ReadStampTest, AReadOnlyConnectionsReadsMoveWithOtherCommits)
{
    auto reader = open_read_only_database(m_ws.path.value());
    ASSERT_TRUE(reader.has_value());
    const db::ReadStamp early = read(reader->get(), "SELECT name FROM sites UNION ALL SELECT name FROM businesses");
    EXPECT_EQ(early.tables(), (std::vector<std::string>{"businesses", "sites"}));
    EXPECT_FALSE(moved(reader->get(), early));
    auto triggers = db::query_int64(reader->get(), "SELECT count(*) FROM temp.sqlite_master");
    ASSERT_TRUE(triggers.has_value());
    EXPECT_EQ(triggers->value_or(-1), 0);
    run(m_ws.db(), "INSERT INTO businesses(name) VALUES('Shop')");
    EXPECT_TRUE(moved(reader->get(), early));

    auto here = db::stamp_tables(m_ws.db(), early.tables());
    ASSERT_TRUE(here.has_value());
    EXPECT_FALSE(moved(m_ws.db(), *here));
    run(m_ws.db(), "UPDATE sites SET purpose='x'");
    EXPECT_FALSE(moved(m_ws.db(), *here));
    run(m_ws.db(), "INSERT INTO sites(name,url) VALUES('Docs','https://docs.example')");
    EXPECT_TRUE(moved(m_ws.db(), *here));
}

// A restore replaces the content through a connection of its own: every
// read of the window's connection moves, and the counting goes on counting
// its writes afterwards.
TEST_F(ReadStampTest, ARestoreMovesEveryReadAndCountingGoesOn)
{
    sqlite3* db = m_ws.db();
    const fs::path source_dir = m_dir.path() / "source";
    {
        auto source = open_workspace_in(source_dir);
        ASSERT_TRUE(source.has_value()) << source.error().debug();
        run(source->db(), "INSERT INTO businesses(name) VALUES('Restored')");
    }
    const db::ReadStamp sites = read_tables(db, {"sites"});
    auto target = restore_target(m_ws);
    ASSERT_TRUE(target.has_value());
    auto prepared = prepare_restore(*target, source_dir / kDatabaseFileName);
    ASSERT_TRUE(prepared.has_value()) << prepared.error().debug();
    ASSERT_TRUE(apply_restore_to_file(*m_ws.path, std::move(*prepared)).has_value());
    EXPECT_TRUE(moved(db, sites));
    auto restored = db::query_text(db, "SELECT name FROM businesses");
    ASSERT_TRUE(restored.has_value());
    EXPECT_EQ(restored->value_or(""), "Restored");

    const db::ReadStamp after = read_tables(db, {"sites", "businesses"});
    EXPECT_FALSE(moved(db, after));
    run(db, "INSERT INTO sites(name,url) VALUES('Docs','https://docs.example')");
    EXPECT_TRUE(moved(db, after));
}

// Several reads share one counting per connection: a read that adds its
// tables moves nothing for the others, reads of the same tables are stamped
// alike, and lost triggers start every read over.
TEST_F(ReadStampTest, ReadsOfOtherTablesShareTheConnectionsCounting)
{
    sqlite3* db = m_ws.db();
    const db::ReadStamp first = read_tables(db, {"server_records", "businesses"});
    const db::ReadStamp sites_first = read_tables(db, {"sites"});
    // Adding the sites' counting moved nothing of the first read's.
    EXPECT_FALSE(moved(db, first));
    EXPECT_FALSE(moved(db, sites_first));
    EXPECT_EQ(read_tables(db, {"businesses", "server_records"}), first);

    struct Case {
        const char* sql;
        bool first_moved;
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
        const db::ReadStamp before = read_tables(db, {"server_records", "businesses"});
        const db::ReadStamp sites_before = read_tables(db, {"sites"});
        run(db, c.sql);
        // Either may be checked first.
        EXPECT_EQ(moved(db, sites_before), c.sites_moved);
        EXPECT_EQ(moved(db, before), c.first_moved);
        // Then both stand still.
        EXPECT_FALSE(moved(db, read_tables(db, {"sites"})));
        EXPECT_FALSE(moved(db, read_tables(db, {"server_records", "businesses"})));
    }
}

// Every table the program's pages read, with a few rows to change.
class TableCountingTest : public ReadStampTest {
protected:
    void SetUp() override
    {
        ReadStampTest::SetUp();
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

    // A read of each table alone.
    std::map<std::string, db::ReadStamp> read_all(sqlite3* db) const
    {
        std::map<std::string, db::ReadStamp> stamps;
        for (const auto& t : m_all)
            stamps[t] = read_tables(db, {t});
        return stamps;
    }

    // The tables whose reads moved since.
    static Tables moved(sqlite3* db, const std::map<std::string, db::ReadStamp>& before)
    {
        Tables tables;
        for (const auto& [t, stamp] : before)
            if (ReadStampTest::moved(db, stamp))
                tables.insert(t);
        return tables;
    }

    const std::vector<std::string> m_all{"server_records",  "server_custom_columns", "server_custom_values",
                                         "operational_inventory", "operational_hosts", "asset_context",
                                         "businesses",      "sites"};
};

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
        const auto before = read_all(db);
        run(db, c.sql);
        EXPECT_EQ(moved(db, before), c.moved);
        EXPECT_EQ(moved(db, read_all(db)), Tables{});
    }
}

// A stamp taken inside a transaction that is rolled back took counts that
// are undone: it must never match later, though the next writes count up
// to the same numbers again.
TEST_F(TableCountingTest, AStampOfAnUndoneTransactionNeverMatchesLater)
{
    sqlite3* db = m_ws.db();
    const auto before = read_all(db);
    run(db, "BEGIN; INSERT INTO businesses(name) VALUES('Undone');");
    const auto inside = read_all(db);
    EXPECT_EQ(moved(db, before), Tables{"businesses"});
    run(db, "ROLLBACK");
    EXPECT_FALSE(moved(db, inside).empty());
    const auto after = read_all(db);
    run(db, "INSERT INTO businesses(name) VALUES('Later')");
    EXPECT_TRUE(ReadStampTest::moved(db, inside.at("businesses")));
    EXPECT_EQ(moved(db, after), Tables{"businesses"});
}

// Each connection counts its own writes; a connection opened anew, even at
// a closed one's address, never stands for the old one's reads.
TEST_F(TableCountingTest, EachConnectionCountsItsOwnWrites)
{
    sqlite3* db = m_ws.db();
    const auto mine = read_all(db);
    const auto theirs = read_all(m_other.get());
    run(m_other.get(), "UPDATE sites SET purpose='other'");
    EXPECT_EQ(moved(m_other.get(), theirs), Tables{"sites"});
    // Here another connection's commit moves every table.
    EXPECT_EQ(moved(db, mine), Tables(m_all.begin(), m_all.end()));

    for (int i = 0; i < 3; ++i) {
        const db::ReadStamp old = read_tables(m_other.get(), {"sites"});
        m_other.reset();
        auto again = open_database_file(m_ws.path.value(), db::LockWait::BusyTimeout);
        ASSERT_TRUE(again.has_value());
        m_other = std::move(*again);
        ASSERT_TRUE(apply_connection_settings(m_other.get()).has_value());
        EXPECT_TRUE(ReadStampTest::moved(m_other.get(), old));
    }
}

// The counting's function is the program's own: a trigger stored in a
// workspace file cannot call it.
TEST_F(TableCountingTest, AStoredTriggerCannotCount)
{
    sqlite3* db = m_ws.db();
    const auto before = read_all(db);
    run(db, "CREATE TRIGGER main.stored_count AFTER INSERT ON businesses BEGIN SELECT pelvo_table_written(0); END");
    EXPECT_FALSE(db::exec(db, "INSERT INTO businesses(name) VALUES('Counted')").has_value());
    EXPECT_EQ(moved(db, before), Tables{});
}

}  // namespace
