/*
 * Checks what a database holds once it has been brought to schema version 25: its schema objects,
 * its first-run rows and the constraints that refuse bad rows. Databases in memory serve the tests
 * that need SQL alone, and a temporary directory serves those that look at files, backup copies
 * and permissions. Tests that open a directory twice do the first part in an inner scope, so its
 * handle is destroyed before the second open. Comparisons rest on text dumps: a golden shape for
 * the expected schema, and schema and row dumps to show that reopening changed nothing.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "schema_fixture.h"
#include "schema_golden.h"
#include "storage/migration.h"
#include "support/temp_dir.h"
#include "support/file_mode.h"

namespace fs = std::filesystem;
using namespace pelvo;
using namespace pelvo::test;

namespace {

// Drops the first character of the golden text before it is compared. The text must not be empty,
// since substr(1) on an empty string throws std::out_of_range.
std::string golden_shape() { return std::string(kSchemaShapeV25).substr(1); }

// Every row of every table, for "nothing changed" comparisons.
std::string all_rows(sqlite3* db)
{
    std::string out;
    // SQLite's own tables, such as sqlite_sequence, are left out. Sorting by name keeps the dump
    // independent of the order in which the tables were created.
    for (const auto& table :
         read_texts(db, "SELECT name FROM sqlite_schema WHERE type='table' AND name NOT LIKE 'sqlite_%' ORDER BY name")) {
        // The heading is written for empty tables too, so a table that appears or vanishes changes
        // the dump even when it has no rows.
        out += "## " + table + "\n";
        // Sorting by rowid gives a stable order without knowing the columns of a table. A WITHOUT
        // ROWID table has no such column and would make this query fail.
        for (const auto& row : read_texts(db, "SELECT * FROM " + table + " ORDER BY rowid"))
            out += row + "\n";
    }
    return out;
}

}  // namespace

TEST(FreshDatabase, HasTheExactVersion25Schema)
{
    auto db = memory_database_at(kSchemaVersion);
    // The number is written out instead of using kSchemaVersion, so raising the constant makes
    // this test fail until the expectations below are looked at again.
    EXPECT_EQ(count_rows(db.get(), "PRAGMA user_version"), 25);
    // Unlike all_rows, this count has no name filter, so an internal table listed in sqlite_schema
    // counts as well.
    EXPECT_EQ(count_rows(db.get(), "SELECT count(*) FROM sqlite_schema WHERE type='table'"), 37);
    // Indexes that SQLite makes itself for UNIQUE and PRIMARY KEY constraints have NULL in the sql
    // column, so this counts those made by CREATE INDEX.
    EXPECT_EQ(count_rows(db.get(), "SELECT count(*) FROM sqlite_schema WHERE type='index' AND sql IS NOT NULL"), 24);
    EXPECT_EQ(count_rows(db.get(), "SELECT count(*) FROM sqlite_schema WHERE type='trigger'"), 34);
    EXPECT_EQ(count_rows(db.get(), "SELECT count(*) FROM sqlite_schema WHERE type='view'"), 0);
    // The counts above give a quick hint, while this comparison also catches a change that keeps
    // them, such as one trigger replaced by another.
    EXPECT_EQ(schema_shape(db.get()), golden_shape());
}

TEST(FreshDatabase, HasTheFirstRunRows)
{
    auto db = memory_database_at(kSchemaVersion);
    struct Case {
        const char* what;
        const char* sql;
        std::int64_t expected;
    };
    // The expected numbers depend on one another: the assets of the three projects, 6, 4 and 4,
    // add up to the 14 of the whole table. The last case compares the ends of the positions with
    // the row count, so project 1 with its six assets must start at 0 and end at 5.
    const Case cases[] = {
        {"projects", "SELECT count(*) FROM projects WHERE id IN (1,2,3)", 3},
        {"assets", "SELECT count(*) FROM assets", 14},
        {"assets of project 1", "SELECT count(*) FROM assets WHERE project_id=1", 6},
        {"assets of project 2", "SELECT count(*) FROM assets WHERE project_id=2", 4},
        {"assets of project 3", "SELECT count(*) FROM assets WHERE project_id=3", 4},
        {"relationships", "SELECT count(*) FROM relationships", 8},
        {"project plans", "SELECT count(*) FROM project_plans", 3},
        {"priorities", "SELECT count(*) FROM priority_options", 4},
        {"media options", "SELECT count(*) FROM media_options", 3},
        {"operations", "SELECT count(*) FROM operations", 3},
        {"launch work items", "SELECT count(*) FROM work_items WHERE kind='launch' AND status='planned'", 3},
        {"one checklist item each",
         "SELECT count(*) FROM checklist_items c JOIN work_items w ON w.id=c.work_item_id "
         "WHERE c.title='Confirm the work scope' AND c.position=0",
         3},
        {"resource options", "SELECT count(*) FROM resource_options", 11},
        {"one default per kind", "SELECT count(*) FROM resource_options WHERE is_default=1", 2},
        {"managed tags", "SELECT count(*) FROM managed_tags", 5},
        {"settings keys", "SELECT count(*) FROM app_settings", 13},
        {"no servers", "SELECT count(*) FROM server_records", 0},
        {"no inventory", "SELECT count(*) FROM operational_inventory", 0},
        {"no history", "SELECT count(*) FROM resource_history", 0},
        {"warning assets", "SELECT count(*) FROM assets WHERE health='warning'", 2},
        {"critical assets", "SELECT count(*) FROM assets WHERE health='critical'", 1},
        {"positions from 0 per project",
         "SELECT count(*) FROM (SELECT project_id, min(position) m, max(position) x, count(*) n FROM assets GROUP BY "
         "project_id) WHERE m=0 AND x=n-1",
         3},
    };
    for (const auto& c : cases) {
        // The trace puts the name of the case into a failure message, because the line number is
        // the same for the whole table.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(count_rows(db.get(), c.sql), c.expected);
    }
    // The lowest id picks the first work item, so this also depends on the order in which the
    // first-run rows are inserted.
    EXPECT_EQ(read_text(db.get(), "SELECT notes FROM work_items ORDER BY id LIMIT 1"),
              "Channel: Product launch · Media: X");
    // The inner query sorts before group_concat joins the values, so the text reads as project 1
    // with P1, project 2 with P0 and project 3 with P2.
    EXPECT_EQ(read_text(db.get(), "SELECT group_concat(priority, ',') FROM (SELECT priority FROM project_plans ORDER "
                                  "BY project_id)"),
              "P1,P0,P2");
    EXPECT_EQ(read_text(db.get(), "SELECT value FROM app_settings WHERE key='backup_retention'"), "7");
    EXPECT_EQ(read_text(db.get(), "SELECT value FROM app_settings WHERE key='server_visible_columns'"),
              "[true,true,true,true,true,true,true]");
}

TEST(FreshDatabase, FileGetsTenPrivateCopiesAndReopeningChangesNothing)
{
    TempDir tmp;
    std::string schema;
    std::string rows;
    {
        // The dumps are taken while this workspace is open and kept outside the scope, to be
        // compared with those of the second one.
        auto ws = open_workspace_in(tmp.path());
        ASSERT_TRUE(ws.has_value()) << ws.error().debug();
        schema = schema_dump(ws->db());
        rows = all_rows(ws->db());
        EXPECT_EQ(schema_shape(ws->db()), golden_shape());
    }
    std::vector<std::string> copies;
    // A directory iterator gives its entries in no particular order, so the names are sorted
    // before the comparison.
    for (const auto& e : fs::directory_iterator(tmp.path() / "backups"))
        copies.push_back(e.path().filename().string());
    std::sort(copies.begin(), copies.end());
    std::vector<std::string> expected;
    // Climbing to version 25 from nothing takes more than ten steps, but the copies expected are
    // those numbered 16 to 25.
    for (int n = 16; n <= 25; ++n)
        expected.push_back("pre-schema-" + std::to_string(n) + ".db");
    // Names are compared as text. These all have two digits and are in order already, but with a
    // range such as 9 to 10 the text order would differ from the number order.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(copies, expected);
    // The modes are octal: 0700 lets only the owner enter the directory, and 0600 lets only the
    // owner read and write the copy.
    EXPECT_EQ(mode_of(tmp.path() / "backups"), 0700u);
    EXPECT_EQ(mode_of(tmp.path() / "backups" / "pre-schema-16.db"), 0600u);

    // The copy before the last step holds version 24.
    {
        auto copy = open_database_file(tmp.path() / "backups" / "pre-schema-25.db");
        ASSERT_TRUE(copy.has_value());
        EXPECT_EQ(count_rows(copy->get(), "PRAGMA user_version"), 24);
    }

    // Read after the check above has opened and closed this copy, so a difference found later
    // comes from the second opening of the workspace.
    const std::string copy_bytes = file_bytes(tmp.path() / "backups" / "pre-schema-25.db");
    auto again = open_workspace_in(tmp.path());
    ASSERT_TRUE(again.has_value()) << again.error().debug();
    EXPECT_EQ(schema_dump(again->db()), schema);
    EXPECT_EQ(all_rows(again->db()), rows);
    EXPECT_EQ(file_bytes(tmp.path() / "backups" / "pre-schema-25.db"), copy_bytes);
    // The byte comparison covers one copy. The count shows in addition that reopening left no
    // eleventh file.
    EXPECT_EQ(std::distance(fs::directory_iterator(tmp.path() / "backups"), fs::directory_iterator()), 10);
}

TEST(FreshDatabase, MemoryAndFileLaddersBuildTheSameSchema)
{
    TempDir tmp;
    auto file = open_workspace_in(tmp.path());
    ASSERT_TRUE(file.has_value());
    auto demo = open_demo_database();
    ASSERT_TRUE(demo.has_value());
    // Full dumps are compared here, not shapes, so both ways of building the database must agree
    // in everything schema_dump prints.
    EXPECT_EQ(schema_dump(demo->db()), schema_dump(file->db()));
    EXPECT_FALSE(fs::exists(tmp.path() / "backups" / "pre-restore.db"));
}

TEST(FreshDatabase, NewerSchemaIsRefusedAndLeftUntouched)
{
    TempDir tmp;
    {
        auto conn = open_database_file(tmp.path() / "pelvo.db");
        ASSERT_TRUE(conn.has_value());
        // Version 26 is one above the supported 25, the smallest step that must be refused.
        run_sql(conn->get(), "CREATE TABLE t(x); PRAGMA user_version = 26;");
    }
    // The connection that wrote the file is closed by now, so these bytes are the state the
    // refused opening has to leave.
    const std::string before = file_bytes(tmp.path() / "pelvo.db");
    auto ws = open_workspace_in(tmp.path());
    ASSERT_FALSE(ws.has_value());
    // The error carries both versions as numbers besides the message, so a caller need not take
    // them out of the text.
    EXPECT_EQ(ws.error().kind, ErrorKind::UnsupportedSchema);
    EXPECT_EQ(ws.error().found, 26);
    EXPECT_EQ(ws.error().supported, 25);
    EXPECT_EQ(ws.error().message(), "database schema 26 is newer than supported version 25");
    EXPECT_EQ(file_bytes(tmp.path() / "pelvo.db"), before);
    // The refusal has to come before the backup directory is made, not just before the first write
    // to the database.
    EXPECT_FALSE(fs::exists(tmp.path() / "backups"));
}

TEST(FreshDatabase, DeletedProjectsComeBackAndNothingElseChanges)
{
    TempDir tmp;
    {
        auto ws = open_workspace_in(tmp.path());
        // The first opening creates the 14 assets and the other first-run rows that are counted
        // again at the end.
        ASSERT_TRUE(ws.has_value());
        // Another tool, without foreign keys: the assets stay behind.
        run_sql(ws->db(), "PRAGMA foreign_keys = OFF; DELETE FROM projects;");
    }
    // The file is at version 25 already, so the projects have to come back on a plain opening, not
    // through a step from an older version.
    auto ws = open_workspace_in(tmp.path());
    ASSERT_TRUE(ws.has_value()) << ws.error().debug();
    EXPECT_EQ(count_rows(ws->db(), "SELECT count(*) FROM projects"), 3);
    // These are the numbers of a fresh database. Inserting the first-run rows a second time would
    // show here, for example as 28 assets.
    EXPECT_EQ(count_rows(ws->db(), "SELECT count(*) FROM assets"), 14);
    EXPECT_EQ(count_rows(ws->db(), "SELECT count(*) FROM relationships"), 8);
    EXPECT_EQ(count_rows(ws->db(), "SELECT count(*) FROM work_items"), 3);
    EXPECT_EQ(count_rows(ws->db(), "SELECT count(*) FROM project_plans"), 3);
}

TEST(FreshDatabase, ConstraintsRefuseBadRows)
{
    auto db = memory_database_at(kSchemaVersion);
    // Server 1 hosts inventory record 10, which is also the parent domain of record 11, and both
    // records belong to business 1. The cases and the deletions below rely on these ids.
    run_sql(db.get(),
            "INSERT INTO server_records(purpose, ip_address, ports) VALUES ('web', '10.0.0.1', '22');"
            "INSERT INTO businesses(id, name) VALUES (1, 'Shop');"
            "INSERT INTO operational_inventory(id, kind, data, business_id) VALUES (10, 1, '{}', 1), (11, 1, '{}', 1);"
            "UPDATE operational_inventory SET parent_domain_id = 10 WHERE id = 11;"
            "INSERT INTO operational_hosts(inventory_id, server_id) VALUES (10, 1);");
    struct Case {
        const char* what;
        const char* sql;
        bool ok;
    };
    // The cases share one database, so an accepted row stays for those after it. Both sides of a
    // rule are tried where it matters: 120 characters pass and 121 fail, and a second default for
    // a kind fails while visible but passes once hidden_at is set.
    const Case cases[] = {
        {"project name differing in case", "INSERT INTO projects(name) VALUES ('harbor store')", false},
        {"project name of 121 characters", "INSERT INTO projects(name) VALUES (printf('%.*c', 121, 'x'))", false},
        {"project name of 120 characters", "INSERT INTO projects(name) VALUES (printf('%.*c', 120, 'x'))", true},
        {"project name of blanks", "INSERT INTO projects(name) VALUES ('   ')", false},
        {"one-character ip", "INSERT INTO server_records(purpose, ip_address, ports) VALUES ('x', '1', '22')", false},
        {"ports of 321 characters",
         "INSERT INTO server_records(purpose, ip_address, ports) VALUES ('x', '10.0.0.2', printf('%.*c', 321, '1'))",
         false},
        {"blank purpose", "INSERT INTO server_records(purpose, ip_address, ports) VALUES (' ', '10.0.0.2', '22')",
         false},
        {"second visible default",
         "INSERT INTO resource_options(kind, label, is_default) VALUES ('environment', 'Edge', 1)", false},
        {"hidden default", "INSERT INTO resource_options(kind, label, is_default, hidden_at) VALUES ('environment', "
                           "'Old', 1, '2024-01-01')",
         true},
        {"context that is not JSON", "INSERT INTO asset_context(resource_type, resource_id, data) VALUES ('server', 1, "
                                     "'{not json')",
         false},
        {"context that is JSON", "INSERT INTO asset_context(resource_type, resource_id, data) VALUES ('server', 1, "
                                 "'{\"owner\":\"Ann\"}')",
         true},
        {"link to itself", "INSERT INTO resource_links(source_type, source_id, target_type, target_id, relation_type) "
                           "VALUES ('server', 1, 'server', 1, 'related_to')",
         false},
        {"link between same ids of two types",
         "INSERT INTO resource_links(source_type, source_id, target_type, target_id, relation_type) VALUES ('server', 1, "
         "'business', 1, 'related_to')",
         true},
        {"business name differing in case and blanks", "INSERT INTO businesses(name) VALUES (' SHOP ')", false},
        {"server that hosts a record", "DELETE FROM server_records WHERE id = 1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto r = db::exec(db.get(), c.sql);
        // The error is read only when there is one, since an accepted statement has none to print.
        EXPECT_EQ(r.has_value(), c.ok) << (r ? std::string() : r.error().debug());
    }

    // Deleting the business and the parent domain clears the references.
    run_sql(db.get(), "DELETE FROM operational_hosts; DELETE FROM operational_inventory WHERE id = 10;"
                      "DELETE FROM businesses WHERE id = 1;");
    EXPECT_EQ(read_text(db.get(), "SELECT business_id, parent_domain_id FROM operational_inventory WHERE id = 11"),
              "NULL|NULL");
    // Deleting a server takes its endpoints and custom values with it.
    run_sql(db.get(), "INSERT INTO server_custom_columns(id, name) VALUES (1, 'Rack');"
                      "INSERT INTO server_custom_values(server_id, column_id, value) VALUES (1, 1, 'A1');"
                      "DELETE FROM server_records WHERE id = 1;");
    // No other server was accepted above, so both tables must be empty once server 1 is gone. The
    // custom column itself stays.
    EXPECT_EQ(count_rows(db.get(), "SELECT count(*) FROM server_endpoints"), 0);
    EXPECT_EQ(count_rows(db.get(), "SELECT count(*) FROM server_custom_values"), 0);
}
