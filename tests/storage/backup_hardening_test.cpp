// Backups, restores and start-up against files that another program, a
// hostile sender or a full disk left behind. Every file is built here with
// the SQLite API.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <future>

#include "support/restore_steps.h"
#include "full_disk_vfs.h"
#include "schema_fixture.h"
#include "storage/asset_context.h"
#include "storage/backup.h"
#include "storage/migration.h"
#include "storage/restore.h"
#include "storage/servers.h"
#include "storage/sites.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using namespace pelvo;
using namespace pelvo::test;

namespace {

// A plain connection, as another tool has it: no defensive mode, so
// writable_schema and ignore_check_constraints work.
db::Connection raw_connection(const fs::path& file)
{
    sqlite3* raw = nullptr;
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK);
    return db::Connection(raw);
}

// A version-25 workspace file at `file`, then changed by `change` through a
// plain connection.
fs::path crafted_file(const fs::path& file, const std::string& change)
{
    fs::create_directories(file.parent_path());
    {
        auto built = memory_database_at(25);
        run_sql(built.get(), "INSERT INTO server_records(id, name, purpose, ip_address, ports, tags) "
                             "VALUES (1, 'web-1', 'web', '10.0.0.1', '22', 'prod');"
                             "INSERT INTO sites(id, name, url) VALUES (1, 'Shop', 'https://shop.example');"
                             "INSERT INTO server_custom_columns(id, name, value_type, default_value, position) "
                             "VALUES (1, 'Rack', 'text', '', 0);"
                             "INSERT INTO server_custom_values(server_id, column_id, value) VALUES (1, 1, 'R1');"
                             "INSERT INTO asset_context(resource_type, resource_id, data) "
                             "VALUES ('server', 1, '{\"owner\":\"Ana\"}');");
        auto conn = raw_connection(file);
        EXPECT_TRUE(online_copy(built.get(), conn.get(), BusyPolicy::FailAtOnce).has_value());
        if (!change.empty())
            run_sql(conn.get(), change);
    }
    return file;
}

class Hardening : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(data());
        m_ws = Workspace{data() / "pelvo.db", file_database_at(data(), 25)};
        run_sql(m_ws.db(), "INSERT INTO sites(name, url) VALUES ('Live', 'https://live.example');");
    }
    fs::path data() const { return m_tmp.path() / "data"; }
    fs::path backups() const { return data() / "backups"; }
    fs::path outside() const { return m_tmp.path() / "elsewhere"; }

    // The refusal of validation and of a restore must be the same, and a
    // refused restore leaves the live file as it was.
    void expect_refused(const fs::path& file, const std::string& message)
    {
        const std::string source = file_bytes(file);
        auto validated = test::check_backup(file);
        ASSERT_FALSE(validated.has_value());
        EXPECT_EQ(validated.error().message(), message);
        const std::string live = file_bytes(*m_ws.path);
        auto restored = test::restore_from(m_ws, file);
        ASSERT_FALSE(restored.has_value());
        EXPECT_EQ(restored.error().message(), message);
        EXPECT_EQ(file_bytes(*m_ws.path), live);
        EXPECT_EQ(file_bytes(file), source);
    }

    TempDir m_tmp;
    Workspace m_ws;
};

const std::string kInvalid = "Backup database is invalid: ";
const std::string kSchemaDiffers =
    kInvalid + "Its tables, indexes or triggers differ from the workspace schema of this version";

}  // namespace

TEST_F(Hardening, EverySchemaRowIsComparedExceptTheStatisticsTables)
{
    const std::string body = " AFTER UPDATE ON server_records BEGIN UPDATE server_records SET purpose = ";
    // A schema row as writable_schema lets another tool write it.
    auto written = [&](const std::string& type, const std::string& name) {
        return "PRAGMA writable_schema = ON; INSERT INTO sqlite_schema(type, name, tbl_name, rootpage, sql) VALUES ('" +
               type + "', '" + name + "', 'server_records', 0, 'CREATE TRIGGER " + name + body +
               "''owned'' WHERE id <> NEW.id; END'); PRAGMA writable_schema = OFF;";
    };
    struct Case {
        const char* what;
        std::string change;
    };
    const Case cases[] = {
        {"a trigger whose name matches the statistics pattern",
         "CREATE TRIGGER sqliteXstat_t" + body + "'owned' WHERE id <> NEW.id; END;"},
        {"a statistics-like name written through writable_schema", written("trigger", "sqlite_stat9")},
        {"a statistics table's name used for a trigger", written("trigger", "sqlite_stat1")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        expect_refused(crafted_file(outside() / "crafted.db", c.change), kSchemaDiffers);
        fs::remove(outside() / "crafted.db");
    }

    // The statistics ANALYZE writes are SQLite's own and pass.
    const fs::path analysed = crafted_file(outside() / "analysed.db", "ANALYZE;");
    ASSERT_EQ(count_rows(raw_connection(analysed).get(),
                         "SELECT count(*) FROM sqlite_schema WHERE name = 'sqlite_stat1'"),
              1);
    auto r = test::check_backup(analysed);
    EXPECT_TRUE(r.has_value()) << r.error().debug();
}

TEST_F(Hardening, RestoredTriggersAreThisBuildsOwn)
{
    const fs::path file = crafted_file(outside() / "good.db", "");
    auto r = test::restore_from(m_ws, file);
    ASSERT_TRUE(r.has_value()) << r.error().debug();
    auto reference = memory_database_at(25);
    EXPECT_EQ(read_texts(m_ws.db(), "SELECT name, sql FROM sqlite_schema WHERE type = 'trigger' ORDER BY name"),
              read_texts(reference.get(), "SELECT name, sql FROM sqlite_schema WHERE type = 'trigger' ORDER BY name"));
    // A save of one server changes no other.
    run_sql(m_ws.db(), "INSERT INTO server_records(name, purpose, ip_address, ports) VALUES ('b', 'db', '10.0.0.2', '22');"
                       "UPDATE server_records SET purpose = 'db2' WHERE name = 'b';");
    EXPECT_EQ(read_text(m_ws.db(), "SELECT purpose FROM server_records WHERE id = 1"), "web");
    // No working copy is left beside the backups.
    for (const auto& e : fs::directory_iterator(backups()))
        EXPECT_EQ(e.path().filename(), "pre-restore.db");
}

TEST_F(Hardening, ValuesNoReaderCanReadAreRefusedByName)
{
    struct Case {
        const char* what;
        std::string change;
        std::string named;
    };
    const Case cases[] = {
        {"BLOB server name", "UPDATE server_records SET name = CAST('web-1' AS BLOB);",
         "server_records.name of row 1 cannot be read as text"},
        {"BLOB purpose", "UPDATE server_records SET purpose = x'776562';",
         "server_records.purpose of row 1 cannot be read as text"},
        {"BLOB tags", "UPDATE server_records SET tags = x'70726f64';",
         "server_records.tags of row 1 cannot be read as text"},
        {"BLOB custom value", "UPDATE server_custom_values SET value = x'5231';",
         "server_custom_values.value of row 1 cannot be read as text"},
        {"BLOB site name", "UPDATE sites SET name = x'53686f70';", "sites.name of row 1 cannot be read as text"},
        {"text for a number", "UPDATE sites SET position = 'top';",
         "sites.position of row 1 cannot be read as an integer"},
        {"fraction for a number", "UPDATE server_records SET position = 1.5;",
         "server_records.position of row 1 cannot be read as an integer"},
        {"two in one row: the first column is named", "UPDATE sites SET name = x'53', position = 'top';",
         "sites.name of row 1 cannot be read as text"},
        {"context with a number for a text",
         "UPDATE asset_context SET data = '{\"owner\":5}' WHERE resource_id = 1;",
         "asset_context.data of row 1 cannot be read as a context record"},
        {"service record of the wrong shape",
         "INSERT INTO operational_inventory(id, kind, data) VALUES (7, 0, '{\"name\":5}');",
         "operational_inventory.data of row 7 cannot be read as a service record"},
        {"domain record that is no record",
         "INSERT INTO operational_inventory(id, kind, data) VALUES (8, 1, '[\"a\",\"b\"]');",
         "operational_inventory.data of row 8 cannot be read as a domain record"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        expect_refused(crafted_file(outside() / "crafted.db", c.change), kInvalid + "The value in " + c.named);
        fs::remove(outside() / "crafted.db");
    }
}

TEST_F(Hardening, AnInventoryPastItsLimitIsRefused)
{
    const std::string record = "{\"name\":\"s\",\"address\":\"\",\"version\":\"\",\"ports\":\"\",\"parent\":\"\","
                               "\"registrar\":\"\",\"registered\":\"\",\"expires\":\"\",\"cdn\":\"\",\"tags\":\"\","
                               "\"notes\":\"\",\"pending_confirmation\":false}";
    auto fill = [&](int n) {
        return "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(n) +
               ") INSERT INTO operational_inventory(kind, data) SELECT 0, '" + record + "' FROM n;";
    };
    expect_refused(crafted_file(outside() / "full.db", fill(5001)),
                   kInvalid + "The table operational_inventory holds 5001 records; a workspace holds at most 5000 "
                              "services and domains");
    EXPECT_TRUE(test::check_backup(crafted_file(outside() / "at-limit.db", fill(5000))).has_value());
}

TEST_F(Hardening, AnUnreadableValueInTheLiveFileIsListedAndNamed)
{
    const fs::path dir = m_tmp.path() / "live";
    crafted_file(dir / "pelvo.db", "UPDATE server_records SET name = x'776562';"
                                   "UPDATE sites SET name = x'53686f70';"
                                   "UPDATE asset_context SET data = '{\"owner\":5}';");
    auto ws = open_workspace_in(dir);
    ASSERT_TRUE(ws.has_value()) << ws.error().debug();
    EXPECT_EQ(ws->notes.unreadable_count, 3u);
    const std::vector<UnreadableValue> expected = {{"server_records", "name", 1, "text"},
                                                   {"sites", "name", 1, "text"},
                                                   {"asset_context", "data", 1, "a context record"}};
    EXPECT_EQ(ws->notes.unreadable.size(), 3u);
    for (const auto& e : expected)
        EXPECT_NE(std::find(ws->notes.unreadable.begin(), ws->notes.unreadable.end(), e), ws->notes.unreadable.end())
            << describe(e);
    auto notice = startup_notice(ws->notes);
    ASSERT_TRUE(notice.has_value());
    EXPECT_TRUE(notice->is_error);
    EXPECT_NE(notice->text.find("3 stored values are shown empty or left out"), std::string::npos) << notice->text;

    // Listed with what can be read.
    auto servers = list_servers_with_custom_values(ws->db(), false);
    ASSERT_TRUE(servers.has_value()) << servers.error().debug();
    ASSERT_EQ(servers->size(), 1u);
    EXPECT_EQ(servers->front().name(), "");
    EXPECT_EQ(servers->front().purpose(), "web");
    EXPECT_EQ(servers->front().custom_values().strings(), std::vector<std::string>{"R1"});
    auto sites = list_sites(ws->db(), false);
    ASSERT_TRUE(sites.has_value()) << sites.error().debug();
    ASSERT_EQ(sites->size(), 1u);
    EXPECT_EQ(sites->front().url, "https://shop.example");

    // The unreadable context is named, never stored over: the load and the
    // server's save with a context say so.
    auto context = load_asset_context(ws->db(), "server", 1);
    ASSERT_FALSE(context.has_value());
    EXPECT_EQ(context.error().kind, ErrorKind::Json);
    ServerInput input{.name = "web-1", .tags = {}, .ip_address = "10.0.0.1", .ports = "22",
                      .environment = "production", .status = "active", .purpose = "web"};
    ResponsibilityInfo info;
    info.owner = "Bo";
    auto saved = save_server(ws->db(), true, 1, input, info);
    ASSERT_FALSE(saved.has_value());
    EXPECT_EQ(saved.error().kind, ErrorKind::Json);
    // Saved without one, the server's name is read whole again.
    ASSERT_TRUE(save_server(ws->db(), true, 1, input, std::nullopt));
    auto left = find_unreadable_values(ws->db(), 10);
    ASSERT_TRUE(left.has_value());
    EXPECT_EQ(*left, std::vector<UnreadableValue>(
                         {{"sites", "name", 1, "text"}, {"asset_context", "data", 1, "a context record"}}));
}

// The check can wait for the caller: run on a connection of its own while
// the workspace stays open, it finds what opening would have found.
TEST_F(Hardening, TheLaterCheckFindsWhatOpeningFinds)
{
    const fs::path dir = m_tmp.path() / "later";
    crafted_file(dir / "pelvo.db", "UPDATE server_records SET name = x'776562';"
                                   "UPDATE sites SET name = x'53686f70';");
    std::vector<UnreadableValue> at_open;
    {
        auto ws = open_workspace_in(dir);
        ASSERT_TRUE(ws.has_value()) << ws.error().debug();
        at_open = ws->notes.unreadable;
        ASSERT_EQ(ws->notes.unreadable_count, 2u);
    }
    auto ws = open_workspace_in(dir, ValueCheck::Later);
    ASSERT_TRUE(ws.has_value()) << ws.error().debug();
    EXPECT_EQ(ws->notes.unreadable_count, 0u);
    EXPECT_TRUE(ws->notes.unreadable.empty());
    StoredValueCheck later = check_stored_values(dir / "pelvo.db");
    EXPECT_EQ(later.count, 2u);
    EXPECT_EQ(later.unreadable, at_open);
    note_stored_values(ws->notes, std::move(later));
    auto notice = startup_notice(ws->notes);
    ASSERT_TRUE(notice.has_value());
    EXPECT_NE(notice->text.find("2 stored values are shown empty or left out"), std::string::npos) << notice->text;

    // A file that is not there is not made by the check, which finds nothing.
    StoredValueCheck missing = check_stored_values(m_tmp.path() / "missing.db");
    EXPECT_EQ(missing.count, 0u);
    EXPECT_FALSE(fs::exists(m_tmp.path() / "missing.db"));
}

TEST_F(Hardening, ABackupIsGoodOnlyWhenARestoreWouldTakeIt)
{
    // A row against a CHECK constraint, as a tool that ignores them writes it.
    run_sql(m_ws.db(), "PRAGMA ignore_check_constraints = 1; UPDATE assets SET health = 'bogus' WHERE id = 1;"
                       "PRAGMA ignore_check_constraints = 0;");
    const std::string failed = kInvalid + "Backup database integrity check failed";
    fs::create_directories(outside());
    auto full = backup_database_to_file(m_ws, outside() / "full.db");
    ASSERT_FALSE(full.has_value());
    EXPECT_EQ(full.error().message(), failed);
    auto automatic = create_automatic_backup(m_ws, 3);
    ASSERT_FALSE(automatic.has_value());
    EXPECT_EQ(automatic.error().message(), failed);

    expect_refused(crafted_file(outside() / "crafted.db", "PRAGMA ignore_check_constraints = 1; "
                                                          "UPDATE assets SET health = 'bogus' WHERE id = 1;"),
                   failed);
}

TEST_F(Hardening, AnAutomaticBackupThatFailsItsChecksNeverCounts)
{
    fs::create_directories(backups());
    const std::vector<std::string> good = {"pelvo-backup-1600000000.db", "pelvo-backup-1600000001.db",
                                           "pelvo-backup-1600000002.db"};
    for (const auto& name : good)
        fs::copy_file(*m_ws.path, backups() / name);
    run_sql(m_ws.db(), "PRAGMA ignore_check_constraints = 1; UPDATE assets SET health = 'bogus' WHERE id = 1;"
                       "PRAGMA ignore_check_constraints = 0;");
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(create_automatic_backup(m_ws, 3).has_value());
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(backups()))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, good);

    run_sql(m_ws.db(), "UPDATE assets SET health = 'healthy' WHERE id = 1;");
    auto made = create_automatic_backup(m_ws, 3);
    ASSERT_TRUE(made.has_value()) << made.error().debug();
    EXPECT_FALSE(fs::exists(backups() / good[0]));
    EXPECT_TRUE(fs::exists(backups() / good[1]));
    EXPECT_TRUE(fs::exists(backups() / good[2]));
    EXPECT_TRUE(test::check_backup(*made).has_value());
}

TEST_F(Hardening, AFullDiskKeepsTheGoodBackups)
{
    fs::create_directories(backups());
    const std::vector<std::string> good = {"pelvo-backup-1600000000.db", "pelvo-backup-1600000001.db",
                                           "pelvo-backup-1600000002.db"};
    for (const auto& name : good)
        fs::copy_file(*m_ws.path, backups() / name);
    // Leftovers of failed copies from before: empty, and newer by name.
    for (const char* name : {"pelvo-backup-1700000000.db", "pelvo-backup-1700000001.db"})
        std::ofstream(backups() / name).flush();

    {
        FullDiskVfs full(backups());
        auto failed = create_automatic_backup(m_ws, 3);
        ASSERT_FALSE(failed.has_value());
        EXPECT_TRUE(failed.error().message().starts_with("The disk is full: " + backups().string()))
            << failed.error().message();
        auto copy = copy_database_for_recovery(m_ws, "pre-schema-19.db");
        ASSERT_FALSE(copy.has_value());
        EXPECT_EQ(copy.error().message(),
                  "The disk is full: " + (backups() / "pre-schema-19.db").string() + " could not be written");
    }
    // Each failure removed its own file.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(backups()))
        ++files;
    EXPECT_EQ(files, 5u);

    auto made = create_automatic_backup(m_ws, 3);
    ASSERT_TRUE(made.has_value()) << made.error().debug();
    // Three complete backups remain; the empty leftovers neither counted nor went.
    EXPECT_FALSE(fs::exists(backups() / good[0]));
    EXPECT_TRUE(fs::exists(backups() / good[1]));
    EXPECT_TRUE(fs::exists(backups() / good[2]));
    EXPECT_TRUE(fs::exists(*made));
    EXPECT_TRUE(fs::exists(backups() / "pelvo-backup-1700000000.db"));
    EXPECT_TRUE(is_complete_database_file(*made));
    EXPECT_FALSE(is_complete_database_file(backups() / "pelvo-backup-1700000000.db"));
}

TEST_F(Hardening, ARecoveryCopyReplacesTheOldOneOnlyWhenComplete)
{
    const fs::path recovery = backups() / "pre-restore.db";
    ASSERT_TRUE(copy_database_for_recovery(m_ws, kRecoveryPointName).has_value());
    run_sql(m_ws.db(), "UPDATE sites SET name = 'Later' WHERE name = 'Live';");

    {
        FullDiskVfs full(backups());
        ASSERT_FALSE(copy_database_for_recovery(m_ws, kRecoveryPointName).has_value());
    }
    // The older copy is whole and nothing else is left beside it.
    auto kept = raw_connection(recovery);
    EXPECT_EQ(read_text(kept.get(), "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(read_text(kept.get(), "SELECT name FROM sites ORDER BY id DESC LIMIT 1"), "Live");
    kept.reset();
    EXPECT_EQ(std::distance(fs::directory_iterator(backups()), fs::directory_iterator()), 1);

    ASSERT_TRUE(copy_database_for_recovery(m_ws, kRecoveryPointName).has_value());
    auto replaced = raw_connection(recovery);
    EXPECT_EQ(read_text(replaced.get(), "SELECT name FROM sites ORDER BY id DESC LIMIT 1"), "Later");
    EXPECT_EQ(std::distance(fs::directory_iterator(backups()), fs::directory_iterator()), 1);
}

TEST_F(Hardening, OnlyARegularFileIsARestoreSource)
{
    fs::create_directories(outside());
    const fs::path fifo = outside() / "pipe.db";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        const char* what;
        fs::path source;
    };
    const Case cases[] = {{"a FIFO", fifo}, {"a character device", "/dev/zero"}, {"a folder", outside()}};
    const std::string live = file_bytes(*m_ws.path);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string message = "Choose a backup file: " + c.source.string() + " is not a regular file";
        for (bool restore : {false, true}) {
            auto call = std::async(std::launch::async, [&] {
                return restore ? test::restore_from(m_ws, c.source) : test::check_backup(c.source);
            });
            if (call.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
                // Let a blocked open return before failing the test.
                const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
                call.wait();
                if (fd >= 0)
                    ::close(fd);
                FAIL() << "the call blocked";
            }
            auto r = call.get();
            ASSERT_FALSE(r.has_value());
            EXPECT_EQ(r.error().message(), message);
        }
    }
    EXPECT_EQ(file_bytes(*m_ws.path), live);
}

TEST_F(Hardening, EncodingJournalModeAndPageSizeOfABackup)
{
    // A UTF-16 workspace would leave every later statement failing.
    const fs::path utf16 = outside() / "utf16.db";
    fs::create_directories(outside());
    {
        auto conn = raw_connection(utf16);
        run_sql(conn.get(), "PRAGMA encoding = 'UTF-16le';");
        ASSERT_TRUE(migrate_schema(conn.get(), std::nullopt).has_value());
    }
    expect_refused(utf16, kInvalid + "Its text is stored as UTF-16le; a workspace stores text as UTF-8");

    // WAL mode and a larger page size come in as the live file has them.
    const fs::path wal = crafted_file(outside() / "wal.db", "PRAGMA page_size = 8192; VACUUM; PRAGMA journal_mode = WAL;");
    ASSERT_EQ(read_text(raw_connection(wal).get(), "PRAGMA journal_mode"), "wal");
    auto r = test::restore_from(m_ws, wal);
    ASSERT_TRUE(r.has_value()) << r.error().debug();
    EXPECT_EQ(read_text(m_ws.db(), "SELECT name FROM server_records"), "web-1");
    m_ws.connection.reset();
    auto reopened = raw_connection(data() / "pelvo.db");
    EXPECT_EQ(read_text(reopened.get(), "PRAGMA journal_mode"), "delete");
    EXPECT_EQ(count_rows(reopened.get(), "PRAGMA page_size"), 4096);

    auto demo = open_demo_database();
    ASSERT_TRUE(demo.has_value());
    auto into_demo = test::restore_from(*demo, wal);
    ASSERT_TRUE(into_demo.has_value()) << into_demo.error().debug();
    EXPECT_EQ(read_text(demo->db(), "SELECT name FROM server_records"), "web-1");
}

TEST(ForeignDatabases, AreRefusedAndLeftAsTheyWere)
{
    struct Case {
        const char* what;
        std::string sql;
        std::string debug_start;
    };
    const Case cases[] = {
        {"another program's tables at version 0", "CREATE TABLE notes(id INTEGER PRIMARY KEY, body TEXT);"
                                                  "INSERT INTO notes(body) VALUES ('keep me');",
         "Refused(\"This file is not a PELVO workspace: "},
        {"another program's tables at version 7", "CREATE TABLE notes(body TEXT); PRAGMA user_version = 7;",
         "Refused(\"This file is not a PELVO workspace: "},
        {"a projects table at version 12", "CREATE TABLE projects(id INTEGER PRIMARY KEY, name TEXT);"
                                           "INSERT INTO projects(name) VALUES ('theirs'); PRAGMA user_version = 12;",
         "Refused(\"This file is not a PELVO workspace: "},
        {"a projects table at version 16", "CREATE TABLE projects(id INTEGER PRIMARY KEY, name TEXT);"
                                           "PRAGMA user_version = 16;",
         "Refused(\"This file is not a PELVO workspace: "},
        {"a projects table at version 25", "CREATE TABLE projects(id INTEGER PRIMARY KEY, name TEXT);"
                                           "PRAGMA user_version = 25;",
         "Refused(\"This file is not a PELVO workspace: "},
        {"a negative version", "CREATE TABLE notes(body TEXT); PRAGMA user_version = -3;",
         "UnsupportedSchema { found: -3, supported: 25 }"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir tmp;
        run_sql(raw_connection(tmp.path() / "pelvo.db").get(), c.sql);
        const std::string before = file_bytes(tmp.path() / "pelvo.db");
        auto ws = open_workspace_in(tmp.path());
        ASSERT_FALSE(ws.has_value());
        EXPECT_TRUE(ws.error().debug().starts_with(c.debug_start)) << ws.error().debug();
        if (ws.error().kind == ErrorKind::Refused) {
            EXPECT_EQ(ws.error().message(),
                      "This file is not a PELVO workspace: " + (tmp.path() / "pelvo.db").string());
        }
        EXPECT_EQ(file_bytes(tmp.path() / "pelvo.db"), before);
        EXPECT_FALSE(fs::exists(tmp.path() / "backups"));
    }
}

TEST(UpgradeCopies, AFullDiskNamesTheCopyAndLeavesTheVersion)
{
    TempDir tmp;
    { auto db = file_database_at(tmp.path(), 18); }
    const fs::path copy = tmp.path() / "backups" / "pre-schema-19.db";
    {
        FullDiskVfs full(tmp.path() / "backups");
        auto ws = open_workspace_in(tmp.path());
        ASSERT_FALSE(ws.has_value());
        EXPECT_EQ(ws.error().message(), "The disk is full: " + copy.string() +
                                            " could not be written (the copy kept before the upgrade to schema "
                                            "version 19)");
    }
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_EQ(count_rows(raw_connection(tmp.path() / "pelvo.db").get(), "PRAGMA user_version"), 18);
}
