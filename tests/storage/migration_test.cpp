// Upgrades of older workspaces, each built from code at the version before
// the step under test and then taken up the ladder.

#include <gtest/gtest.h>

#include "schema_fixture.h"
#include "schema_golden.h"
#include "storage/migration.h"
#include "storage/schema_steps.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using namespace pelvo;
using namespace pelvo::test;

namespace {

using Rows = std::vector<std::string>;

// Migrates an in-memory database further, to `version`.
void migrate_to(sqlite3* db, std::int64_t version)
{
    auto r = migrate_schema_until(db, std::nullopt, version);
    ASSERT_TRUE(r.has_value()) << r.error().debug();
    // The version is read back from the database, so a run that reports success but stops short of
    // `version` fails here. An ASSERT in a helper leaves only the helper: the calling test goes on
    // with its next line, and later failures may just follow from this one.
    ASSERT_EQ(count_rows(db, "PRAGMA user_version"), version);
}

Rows copies_in(const fs::path& folder)
{
    Rows names;
    // directory_iterator without an error_code throws on a folder that does not exist. Returning
    // early makes a missing folder equal to an empty one, so a start that makes no copies compares
    // equal to an empty list.
    if (!fs::exists(folder))
        return names;
    for (const auto& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    // A directory is listed in no fixed order, so the names are sorted to match the expected
    // lists. Plain text order is also version order there, as the version numbers have two digits.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

// The number in a copy's name is the version its step leads to, so a start at 20 gives copies 21
// to 25 and a start at 25 gives none. From 13 the first copy is 16: the steps to 14 and 15 are
// expected to leave no copy.
TEST(Ladder, CopiesOnlyBeforeTheStepsItRuns)
{
    struct Case {
        std::int64_t start;
        Rows copies;
    };
    const Case cases[] = {
        {13, {"pre-schema-16.db", "pre-schema-17.db", "pre-schema-18.db", "pre-schema-19.db", "pre-schema-20.db",
              "pre-schema-21.db", "pre-schema-22.db", "pre-schema-23.db", "pre-schema-24.db", "pre-schema-25.db"}},
        {20, {"pre-schema-21.db", "pre-schema-22.db", "pre-schema-23.db", "pre-schema-24.db", "pre-schema-25.db"}},
        {25, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        // A new folder for each case, so that copies made for one start version cannot be counted
        // for the next.
        TempDir tmp;
        { file_database_at(tmp.path(), c.start); }
        // The database that file_database_at returned is destroyed by now, so the test holds no
        // connection of its own while the workspace takes the file up the ladder.
        auto ws = open_workspace_in(tmp.path());
        ASSERT_TRUE(ws.has_value()) << ws.error().debug();
        // The version is a plain number here and in other tests of this file. A step added to the
        // ladder needs these numbers raised and its copy's name added to the lists above.
        EXPECT_EQ(read_user_version(*ws).value(), 25);
        EXPECT_EQ(copies_in(tmp.path() / "backups"), c.copies);
        // substr(1) drops the first character of the golden text, so that constant must keep one
        // character ahead of the shape itself.
        EXPECT_EQ(schema_shape(ws->db()), std::string(kSchemaShapeV25).substr(1));
    }
}

// The reference is a database built directly at kSchemaVersion. Each lower version is built by the
// same fixture and then migrated, so a step that leaves a different schema behind shows up, and
// the trace names the start version where it does.
TEST(Ladder, EveryStartVersionEndsWithTheSameSchema)
{
    auto fresh = memory_database_at(kSchemaVersion);
    const std::string expected = schema_dump(fresh.get());
    for (std::int64_t start = 1; start < kSchemaVersion; ++start) {
        SCOPED_TRACE(start);
        auto db = memory_database_at(start);
        migrate_to(db.get(), kSchemaVersion);
        EXPECT_EQ(schema_dump(db.get()), expected);
    }
}

TEST(Ladder, StopsAtTheRequestedVersionAndNeverGoesDown)
{
    auto db = memory_database_at(9);
    EXPECT_EQ(count_rows(db.get(), "PRAGMA user_version"), 9);
    EXPECT_EQ(count_rows(db.get(), "SELECT count(*) FROM sqlite_schema WHERE name='work_item_assets'"), 0);
    migrate_to(db.get(), 12);
    // Asking for the version already reached must succeed and change nothing, so the same call is
    // made twice.
    migrate_to(db.get(), 12);
    // Called directly because migrate_to would then expect version 5. A target below the current
    // version is a success without effect: the database stays at 12.
    ASSERT_TRUE(migrate_schema_until(db.get(), std::nullopt, 5).has_value());
    EXPECT_EQ(count_rows(db.get(), "PRAGMA user_version"), 12);
}

TEST(LadderSteps, SampleRelationshipsFollowTheSampleNames)
{
    auto db = memory_database_at(1);
    // The sample assets are already there at version 1, and the step to 2 finds them by name. The
    // rename therefore has to come before the migration; with the names untouched there would be
    // eight relationships.
    run_sql(db.get(), "UPDATE assets SET name = 'Checkout service' WHERE name = 'Checkout API';");
    migrate_to(db.get(), 2);
    // The two relationships that name the renamed service are not made.
    EXPECT_EQ(count_rows(db.get(), "SELECT count(*) FROM relationships"), 6);
}

TEST(LadderSteps, ServerTagsStartAsThePurpose)
{
    auto db = memory_database_at(3);
    // The insert names no tags, as the step to 4 is what fills them. The purpose is taken over
    // whole: "web front" stays one text with its space and is not split into two tags.
    run_sql(db.get(), "INSERT INTO server_records(purpose, ip_address, ports) VALUES ('web front', '10.0.0.1', '80');");
    migrate_to(db.get(), 4);
    EXPECT_EQ(read_text(db.get(), "SELECT tags FROM server_records"), "web front");
}

TEST(LadderSteps, OperationsBecomeLaunchWorkItems)
{
    auto db = memory_database_at(7);
    // The delete leaves only these five rows to convert. They cover both notes parts, each part
    // alone, neither, and an archived operation. A media of one space and a channel of two stand
    // for fields that look filled but are blank.
    run_sql(db.get(), "DELETE FROM operations;"
                      "INSERT INTO operations(name, publish_at, media, channel, position, archived_at) VALUES "
                      "('Both', 'soon', 'X', 'Blog', 4, NULL),"
                      "('Channel only', '', ' ', 'Mail', 1, NULL),"
                      "('Media only', '', 'Radio', '', 2, NULL),"
                      "('Neither', '', '', '  ', 3, NULL),"
                      "('Archived', '', 'X', 'Blog', 5, '2024-01-01');");
    migrate_to(db.get(), 8);
    // read_texts joins the columns of a row with "|". The notes put the channel before the media
    // and leave out a blank part together with its label, so "Neither" ends with empty notes.
    // publish_at arrives as due_at, the position is carried over, and the archived operation gets
    // no work item.
    EXPECT_EQ(read_texts(db.get(), "SELECT title, kind, status, priority, due_at, position, notes FROM work_items "
                                   "ORDER BY id"),
              (Rows{"Both|launch|planned|P2|soon|4|Channel: Blog · Media: X", "Channel only|launch|planned|P2||1|Channel: Mail",
                    "Media only|launch|planned|P2||2|Media: Radio", "Neither|launch|planned|P2||3|"}));
    // Four matches the four work items above; the archived operation adds no checklist item
    // either.
    EXPECT_EQ(count_rows(db.get(), "SELECT count(*) FROM checklist_items WHERE title = 'Confirm the work scope'"), 4);
}

TEST(LadderSteps, ColumnWidthsAreRewritten)
{
    struct Case {
        const char* stored;
        // Empty when the stored text cannot be rewritten and has to stay as it is.
        std::optional<std::string> rewritten;
    };
    // A rewritten list starts with 160, keeps the old second and third widths, adds 130, 110 and
    // 220, and only then has the old first width and the rest: [90, 120, 80, 200] becomes 160,
    // 120, 80, 130, 110, 220, 90, 200. It takes at least three numbers. A shorter list, a text
    // among the numbers, JSON that is no list, broken JSON and a number as large as 1e300 are
    // refused.
    const Case cases[] = {
        {"[90, 120, 80, 200]", "[160.0,120.0,80.0,130.0,110.0,220.0,90.0,200.0]"},
        {"[90,120,80]", "[160.0,120.0,80.0,130.0,110.0,220.0,90.0]"},
        {"[90.5,1e3,0.1,7,8]", "[160.0,1000.0,0.1,130.0,110.0,220.0,90.5,7.0,8.0]"},
        {"[90, 120]", std::nullopt},
        {"not json", std::nullopt},
        {"[90, \"wide\", 80]", std::nullopt},
        {"{\"a\": 1}", std::nullopt},
        {"[1e300, 1, 2]", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // The function is checked alone first and then through the step from 13 to 14, which must
        // store the same result, or keep the stored text byte for byte where the function gives
        // nothing.
        EXPECT_EQ(schema::rewritten_column_widths(c.stored), c.rewritten);

        auto db = memory_database_at(13);
        ASSERT_TRUE(db::execute(db.get(), "INSERT INTO app_settings(key, value) VALUES ('column_widths', ?1)",
                                std::string(c.stored))
                        .has_value());
        migrate_to(db.get(), 14);
        EXPECT_EQ(read_text(db.get(), "SELECT value FROM app_settings WHERE key='column_widths'"),
                  c.rewritten.value_or(c.stored));
    }
}

TEST(LadderSteps, CustomFieldsMoveIntoServerColumns)
{
    auto db = memory_database_at(13);
    // Four of the custom columns carry the name of a server field, in differing letter case;
    // "Rack" matches none. Server 1 has a value for each, server 2 has none, and server 3 has only
    // a blank name and a rack.
    run_sql(db.get(),
            "INSERT INTO server_records(id, purpose, ip_address, ports) VALUES "
            "(1, 'web', '10.0.0.1', '80'), (2, 'db', '10.0.0.2', '5432'), (3, 'cache', '10.0.0.3', '6379');"
            "INSERT INTO server_custom_columns(id, name) VALUES (1, 'Name'), (2, 'ENVIRONMENT'), (3, 'status'),"
            " (4, 'Purpose'), (5, 'Rack');"
            "INSERT INTO server_custom_values(server_id, column_id, value) VALUES "
            "(1, 1, '  web-1  '), (1, 2, 'staging'), (1, 3, 'Maintenance'), (1, 4, 'Public web'), (1, 5, 'A1'),"
            "(3, 1, '   '), (3, 5, 'B2');");
    migrate_to(db.get(), 14);
    // Server 1 takes its custom values, with the spaces around "web-1" trimmed and its old purpose
    // replaced. A server without a usable name is named after its purpose, which a blank value
    // does not prevent: "cache" for server 3. Environment and status fall back to production and
    // active.
    EXPECT_EQ(read_texts(db.get(), "SELECT name, environment, status, purpose FROM server_records ORDER BY id"),
              (Rows{"web-1|staging|Maintenance|Public web", "db|production|active|db", "cache|production|active|cache"}));
    // The columns that matched a server field are gone once their values have moved. "Rack" stays
    // a custom column, and its values below stay with their servers.
    EXPECT_EQ(read_texts(db.get(), "SELECT name FROM server_custom_columns"), (Rows{"Rack"}));
    EXPECT_EQ(read_texts(db.get(), "SELECT server_id, value FROM server_custom_values ORDER BY server_id"),
              (Rows{"1|A1", "3|B2"}));
}

TEST(LadderSteps, UsedEnvironmentsAndStatusesBecomeChoices)
{
    auto db = memory_database_at(14);
    // Environments are gathered from servers and sites alike. " qa " has spaces to trim, and
    // "production", "staging" and "active" must not come back as additional choices from position
    // 100 on.
    run_sql(db.get(),
            "INSERT INTO server_records(purpose, ip_address, ports, environment, status) VALUES "
            "('a', '10.0.0.1', '80', 'production', 'active'), ('b', '10.0.0.2', '80', ' qa ', 'Paused');"
            "INSERT INTO sites(name, url, environment, status) VALUES "
            "('s', 'https://a.example', 'staging', 'active'), ('t', 'https://b.example', 'Edge', 'active');");
    migrate_to(db.get(), 15);
    // The new choices are numbered through both kinds together: Edge 101, Paused 102, qa 103. That
    // is why the environments skip 102, which the status query below finds.
    EXPECT_EQ(read_texts(db.get(), "SELECT label, position, semantic, color, is_default FROM resource_options "
                                   "WHERE kind='environment' AND position >= 100 ORDER BY position"),
              (Rows{"Edge|101|neutral|slate|0", "qa|103|neutral|slate|0"}));
    EXPECT_EQ(read_texts(db.get(), "SELECT label, position FROM resource_options WHERE kind='status' AND position >= "
                                   "100 ORDER BY position"),
              (Rows{"Paused|102"}));
    EXPECT_EQ(count_rows(db.get(), "SELECT count(*) FROM app_settings"), 13);
    // The table is empty, so no value can be compared. The query shows that the three columns
    // exist, since SQLite refuses to prepare a statement that names an unknown column.
    EXPECT_EQ(read_text(db.get(), "SELECT value_type, default_value, hidden_at FROM server_custom_columns LIMIT 1"),
              "<no row>");
}

TEST(LadderSteps, SettingsDefaultsKeepExistingValues)
{
    auto db = memory_database_at(14);
    // Stored before the step to 15 fills in the settings. The step must leave a key that is
    // already there alone, or an upgrade would reset what the user chose.
    run_sql(db.get(), "INSERT INTO app_settings(key, value) VALUES ('backup_retention', '3');");
    migrate_to(db.get(), 15);
    EXPECT_EQ(read_text(db.get(), "SELECT value FROM app_settings WHERE key='backup_retention'"), "3");
}

TEST(LadderSteps, PortsBecomeEndpointsForEveryServer)
{
    auto db = memory_database_at(17);
    // Server 2 is archived and must get its endpoint too, or its port would be missing once it is
    // shown again. The text "22, 443" is split at the comma and the space dropped; the old text
    // holds no transport, hence "Unspecified".
    run_sql(db.get(), "INSERT INTO server_records(id, purpose, ip_address, ports, archived_at) VALUES "
                      "(1, 'web', '10.0.0.1', '22, 443', NULL), (2, 'old', '10.0.0.2', '8080', '2024-01-01');");
    migrate_to(db.get(), 18);
    EXPECT_EQ(read_texts(db.get(), "SELECT server_id, port, transport FROM server_endpoints ORDER BY id"),
              (Rows{"1|22|Unspecified", "1|443|Unspecified", "2|8080|Unspecified"}));
}

TEST(LadderSteps, AFailingStepLeavesThePreviousVersionAndItsCopy)
{
    TempDir tmp;
    {
        auto db = file_database_at(tmp.path(), 17);
        run_sql(db.get(), "INSERT INTO server_records(purpose, ip_address, ports) VALUES ('web', '10.0.0.1', '22, 443');"
                          // A table of that name, left by another tool, stops the step.
                          "CREATE TABLE server_endpoints(note TEXT);");
    }
    // The block above has closed the test's own connection. The opening has to fail because of the
    // table in the way, not because the file is still in use.
    auto ws = open_workspace_in(tmp.path());
    ASSERT_FALSE(ws.has_value());
    EXPECT_EQ(ws.error().kind, ErrorKind::Database);
    EXPECT_NE(ws.error().debug().find("schema step 17 to 18"), std::string::npos) << ws.error().debug();

    // Opened as a plain database file: another open_workspace_in would run into the same failing
    // step instead of showing what the first one left behind.
    auto db = open_database_file(tmp.path() / "pelvo.db");
    ASSERT_TRUE(db.has_value());
    EXPECT_EQ(count_rows(db->get(), "PRAGMA user_version"), 17);
    // A trigger found here would mean that part of the failed step had stayed although the version
    // is still 17.
    EXPECT_EQ(count_rows(db->get(), "SELECT count(*) FROM sqlite_schema WHERE type='trigger' AND tbl_name='server_records'"), 0);
    // The copy is made before its step runs and survives the failure. No copy for 19 or later
    // exists, as the ladder stops at the first step that fails.
    EXPECT_EQ(copies_in(tmp.path() / "backups"), (Rows{"pre-schema-18.db"}));
    auto copy = open_database_file(tmp.path() / "backups" / "pre-schema-18.db");
    ASSERT_TRUE(copy.has_value());
    // The copy named after 18 holds the database as it was at 17, with the server row in it, so it
    // can serve as the way back.
    EXPECT_EQ(count_rows(copy->get(), "PRAGMA user_version"), 17);
    EXPECT_EQ(count_rows(copy->get(), "SELECT count(*) FROM server_records"), 1);
}

TEST(LadderSteps, APortTextItCannotFullyReadNeverStopsTheUpgrade)
{
    TempDir tmp;
    {
        auto db = file_database_at(tmp.path(), 15);
        run_sql(db.get(), "INSERT INTO server_records(id, name, purpose, ip_address, ports) VALUES "
                          "(1, 'twice', 'web', '10.0.0.1', '22, 22'),"
                          "(2, 'zero', 'web', '10.0.0.2', '0'),"
                          "(3, 'too high', 'web', '10.0.0.3', '99999'),"
                          "(4, 'with transport', 'web', '10.0.0.4', '443/udp'),"
                          "(5, 'semicolon', 'web', '10.0.0.5', '22;443'),"
                          "(6, 'half', 'web', '10.0.0.6', '22, abc'),"
                          "(7, 'fine', 'web', '10.0.0.7', ' 80 ,443,, 8080 ');");
    }
    auto ws = open_workspace_in(tmp.path());
    ASSERT_TRUE(ws.has_value()) << ws.error().debug();
    EXPECT_EQ(count_rows(ws->db(), "PRAGMA user_version"), 25);
    // The text is split at commas only, the pieces are trimmed and empty ones skipped, so server 7
    // gets 80, 443 and 8080. A port listed twice gives one endpoint. Server 6 keeps 22 although
    // "abc" beside it cannot be read, while "22;443" is a single piece that is no number.
    EXPECT_EQ(read_texts(ws->db(), "SELECT server_id, port FROM server_endpoints ORDER BY server_id, id"),
              (Rows{"1|22", "6|22", "7|80", "7|443", "7|8080"}));
    // The port texts stay as they were.
    EXPECT_EQ(read_texts(ws->db(), "SELECT ports FROM server_records ORDER BY id"),
              (Rows{"22, 22", "0", "99999", "443/udp", "22;443", "22, abc", " 80 ,443,, 8080 "}));
    // One entry for each server with a piece that could not be read, in order of server id,
    // holding only those pieces. "twice" is missing because a repeated port was read, and "half"
    // lists "abc" without the 22.
    const std::vector<schema::UnreadPorts> unread = {{"zero", {"0"}},
                                                     {"too high", {"99999"}},
                                                     {"with transport", {"443/udp"}},
                                                     {"semicolon", {"22;443"}},
                                                     {"half", {"abc"}}};
    EXPECT_EQ(ws->notes.unread_ports, unread);
    auto notice = startup_notice(ws->notes);
    ASSERT_TRUE(notice.has_value());
    EXPECT_NE(notice->text.find("could not read every port of 5 servers; what it could not read stays in their port "
                                "text: \"zero\" (0); \"too high\" (99999); \"with transport\" (443/udp); "
                                "\"semicolon\" (22;443); \"half\" (abc)."),
              std::string::npos)
        << notice->text;
}

// expected_tables is held against databases the ladder really built, so a step that adds or drops
// a table without the list following it fails here for the versions tried.
TEST(Ladder, TheTablesAWorkspaceMustHoldAreTheLaddersOwn)
{
    for (std::int64_t version : {1, 12, 19, 20, 24, 25}) {
        SCOPED_TRACE(version);
        auto db = memory_database_at(version);
        auto expected = expected_tables(version);
        ASSERT_TRUE(expected.has_value());
        // The escaped underscore keeps LIKE from taking it as a wildcard, so only names starting
        // with "sqlite_" are left out. The three named tables are left out too because a workspace
        // can reach version 20 without them, as TimestampColumnsAlreadyThereSkipTheBusinessesStep
        // shows. The order counts: expected_tables has to give its names sorted.
        EXPECT_EQ(*expected, read_texts(db.get(), "SELECT name FROM sqlite_schema WHERE type = 'table' "
                                                  "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' AND name NOT IN "
                                                  "('businesses', 'resource_links', 'resource_history') ORDER BY name"));
    }
}

TEST(LadderSteps, ServersGetPendingServicesForTheirPorts)
{
    auto db = memory_database_at(18);
    // Port 22 becomes a service called "SSH", other ports are called by their number. The archived
    // server gets its service as well, but hidden, which is the 1 in the second column. The higher
    // id is listed first so that the expected order does not simply repeat this text.
    run_sql(db.get(), "INSERT INTO server_records(id, name, purpose, ip_address, ports, archived_at) VALUES "
                      "(2, 'web-1', 'web', '10.0.0.1', '22, 443', NULL), (1, 'old', 'old', '10.0.0.2', '8080', '2024-01-01');");
    migrate_to(db.get(), 19);
    // Ascending server id; no SSH service added where port 22 is not listed.
    EXPECT_EQ(read_texts(db.get(), "SELECT json_extract(i.data, '$.name'), i.hidden, h.server_id FROM "
                                   "operational_inventory i JOIN operational_hosts h ON h.inventory_id = i.id ORDER BY i.id"),
              (Rows{"old - Port 8080|1|1", "web-1 - SSH|0|2", "web-1 - Port 443|0|2"}));
}

TEST(LadderSteps, InventoryLimitLeavesPortsWithoutServicesAndTheUpgradeCompletes)
{
    TempDir tmp;
    {
        auto db = file_database_at(tmp.path(), 18);
        // The recursive query counts from 1 to 4999 and fills the inventory to one below its limit
        // of 5000. The server then brings two ports, so one service still fits and one does not.
        run_sql(db.get(), "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4999) "
                          "INSERT INTO operational_inventory(kind, data) SELECT 1, '{\"name\":\"d\",\"address\":\"\","
                          "\"version\":\"\",\"ports\":\"\",\"parent\":\"\",\"registrar\":\"\",\"registered\":\"\","
                          "\"expires\":\"\",\"cdn\":\"\",\"tags\":\"\",\"notes\":\"\"}' FROM n;"
                          "INSERT INTO server_records(purpose, ip_address, ports) VALUES ('web', '10.0.0.1', '80, 443');");
        // Inserting a server at version 18 already creates its endpoints. The test rests on that:
        // without both of them, the step to 19 would not reach the limit.
        ASSERT_EQ(count_rows(db.get(), "SELECT count(*) FROM server_endpoints"), 2);
    }
    auto ws = open_workspace_in(tmp.path());
    ASSERT_TRUE(ws.has_value()) << ws.error().debug();
    EXPECT_EQ(count_rows(ws->db(), "PRAGMA user_version"), 25);
    // One pending service up to the limit; the other port is kept and counted.
    EXPECT_EQ(count_rows(ws->db(), "SELECT count(*) FROM operational_inventory"), 5000);
    EXPECT_EQ(count_rows(ws->db(), "SELECT count(*) FROM server_endpoints"), 2);
    // 4999 records and two ports make 5001, one more than fits. That port keeps its endpoint and
    // only lacks the service.
    EXPECT_EQ(ws->notes.ports_without_service, 1);
    auto notice = startup_notice(ws->notes);
    ASSERT_TRUE(notice.has_value());
    // The upgrade has completed, so the user is told about the port without the notice counting as
    // an error.
    EXPECT_FALSE(notice->is_error);
    EXPECT_NE(notice->text.find("1 port without a pending service record"), std::string::npos) << notice->text;
    EXPECT_NE(notice->text.find("limited to 5000 records"), std::string::npos) << notice->text;

    // The next start has nothing more to say about it.
    auto again = open_workspace_in(tmp.path());
    ASSERT_TRUE(again.has_value());
    // The count belongs to the opening that ran the step. This one finds the workspace at version
    // 25 and has no step left to run.
    EXPECT_EQ(again->notes.ports_without_service, 0);
}

TEST(LadderSteps, BusinessesLinksAndHistoryBaseline)
{
    auto db = memory_database_at(19);
    // The deletes leave only the inventory rows with the ids given here. Domains 10 and 12 differ
    // in name only by letter case, 11 names its parent in yet another spelling, 12 has a blank
    // parent and 13 one that is not in the inventory.
    run_sql(db.get(),
            "INSERT INTO server_records(id, name, purpose, ip_address, ports, archived_at) VALUES "
            "(1, 'web', 'web', '10.0.0.1', '443', NULL), (2, 'old', 'old', '10.0.0.2', '80', '2023-04-05 06:07:08');"
            "DELETE FROM operational_hosts; DELETE FROM operational_inventory;"
            "INSERT INTO operational_inventory(id, kind, data) VALUES "
            "(10, 1, '{\"name\":\"Example.org\",\"parent\":\"\"}'),"
            "(11, 1, '{\"name\":\"shop.example.org\",\"parent\":\"example.ORG\"}'),"
            "(12, 1, '{\"name\":\"example.org\",\"parent\":\"  \"}'),"
            "(13, 1, '{\"name\":\"lost.example.net\",\"parent\":\"example.net\"}'),"
            "(20, 0, '{\"name\":\"api\"}'), (21, 0, '{\"name\":\"worker\"}');"
            "INSERT INTO operational_hosts(inventory_id, server_id) VALUES (20, 1), (11, 1);"
            "INSERT INTO operational_relations(source_id, target_id, kind, notes) VALUES (21, 20, 0, 'calls'), "
            "(20, 21, 3, '');");
    migrate_to(db.get(), 20);
    // Parents are matched by name whatever the letter case. Both 10 and 12 would fit
    // "example.ORG", and the lower id is taken. A blank or unknown parent leaves NULL and does not
    // stop the step.
    EXPECT_EQ(read_texts(db.get(), "SELECT id, parent_domain_id FROM operational_inventory WHERE kind = 1 ORDER BY id"),
              (Rows{"10|NULL", "11|10", "12|NULL", "13|NULL"}));
    // The order of the ids is part of the check: first the relations, then the hosts by inventory
    // id, then the parent domains. Relation kind 0 turns into depends_on and 3 into balances_to; a
    // host row gives origin_on for a domain and hosted_on for a service.
    EXPECT_EQ(read_texts(db.get(), "SELECT source_type, source_id, target_type, target_id, relation_type, notes FROM "
                                   "resource_links ORDER BY id"),
              (Rows{"service|21|service|20|depends_on|calls", "service|20|service|21|balances_to|",
                    "domain|11|server|1|origin_on|", "service|20|server|1|hosted_on|", "domain|10|domain|11|contains|"}));
    // The last column is 1 when the entry was written within two minutes of now. The eight
    // baseline entries, for two servers, four domains and two services, carry the time of the
    // upgrade; the hidden entry does not.
    EXPECT_EQ(read_texts(db.get(), "SELECT resource_type, resource_id, action, abs(strftime('%s', occurred_at) - strftime('%s', 'now')) < 120 FROM "
                                   "resource_history ORDER BY id"),
              (Rows{"server|1|baseline|1", "server|2|baseline|1", "domain|10|baseline|1", "domain|11|baseline|1",
                    "domain|12|baseline|1", "domain|13|baseline|1", "service|20|baseline|1", "service|21|baseline|1",
                    "server|2|hidden|0"}));
    // The archived server's entry takes its time from archived_at, so the history shows when it
    // was hidden and not when the upgrade ran.
    EXPECT_EQ(read_text(db.get(), "SELECT summary, occurred_at FROM resource_history WHERE action = 'hidden'"),
              "Server was hidden before detailed history tracking began|2023-04-05 06:07:08");
    // Rows written before the step keep the empty times.
    EXPECT_EQ(count_rows(db.get(), "SELECT count(*) FROM operational_inventory WHERE created_at = '' AND updated_at = ''"),
              6);
}

TEST(LadderSteps, TimestampColumnsAlreadyThereSkipTheBusinessesStep)
{
    auto db = memory_database_at(19);
    // Puts one of the step's own columns there beforehand, without the tables that belong to it.
    run_sql(db.get(), "ALTER TABLE operational_inventory ADD COLUMN created_at TEXT NOT NULL DEFAULT '';");
    migrate_to(db.get(), 20);
    // The step is skipped as a whole, yet migrate_to has already checked that the version moved on
    // to 20. Later steps therefore cannot count on these three tables.
    EXPECT_EQ(count_rows(db.get(), "SELECT count(*) FROM sqlite_schema WHERE name IN ('businesses', 'resource_links', "
                                   "'resource_history')"),
              0);
}

TEST(LadderSteps, InventoryRowsGetAContextRow)
{
    auto db = memory_database_at(20);
    // One row of each kind, one with a verification time and one with NULL. The step must carry
    // the time over and keep NULL as NULL; kind 0 is recorded as a service and kind 1 as a domain.
    run_sql(db.get(), "INSERT INTO operational_inventory(id, kind, data, verified_at) VALUES "
                      "(30, 0, '{}', '2024-03-01'), (31, 1, '{}', NULL);");
    migrate_to(db.get(), 21);
    EXPECT_EQ(read_texts(db.get(), "SELECT resource_type, resource_id, data, verified_at, verified_by FROM "
                                   "asset_context ORDER BY resource_id"),
              (Rows{"service|30|{}|2024-03-01|", "domain|31|{}|NULL|"}));
}
