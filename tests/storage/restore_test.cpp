/*
 * Runs backup validation and restore against real SQLite files in a temporary directory. The
 * fixture builds a live version-25 workspace under `data`, while candidate files are made in the
 * sibling directory `elsewhere`, so a source is outside the live database unless a case points at
 * it on purpose. The tests take file bytes, rows or connection settings before the operation and
 * compare them afterwards, which shows both what a restore changes and what it must leave alone.
 * Refusals are matched by exact message text or by error kind, so rewording a message means
 * changing the tables here.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "support/restore_steps.h"
#include "schema_fixture.h"
#include "storage/backup.h"
#include "storage/restore.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using namespace pelvo;
using namespace pelvo::test;

namespace {

// A version-25 file in `dir`, changed by `change` (run with foreign keys off,
// as another tool would).
fs::path backup_file(const fs::path& dir, const std::string& name, const std::string& change,
                     std::int64_t version = 25)
{
    // SQLite creates a missing file but not a missing parent directory. An existing directory is
    // no error, so several candidates can be built in the same one.
    fs::create_directories(dir);
    {
        // The connection lives only in this block, so it is gone before the file is moved below.
        auto db = file_database_at(dir, version);
        if (!change.empty())
            run_sql(db.get(), "PRAGMA foreign_keys = OFF;" + change);
    }
    // The rename replaces an earlier file of the same name, so a loop may reuse one name, and it
    // frees `pelvo.db` for the next call.
    fs::rename(dir / "pelvo.db", dir / name);
    return dir / name;
}

// Gives a test its own live workspace and the paths around it. The path helpers compute names
// without creating anything, so a test that writes to `outside()` directly has to create that
// directory first.
class Restore : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(m_tmp.path() / "data");
        // The workspace holds the path together with an open connection to that same file.
        // Restores are therefore run against a database that is in use, not a closed file.
        m_ws = Workspace{m_tmp.path() / "data" / "pelvo.db", file_database_at(m_tmp.path() / "data", 25)};
    }
    fs::path database() const { return *m_ws.path; }
    // This file does not exist after SetUp. A test finds it there once a restore or an explicit
    // recovery copy has written it.
    fs::path recovery_point() const { return m_tmp.path() / "data" / "backups" / "pre-restore.db"; }
    fs::path outside() const { return m_tmp.path() / "elsewhere"; }

    // Members are destroyed in reverse order, so the workspace and its connection go before the
    // directory that holds the database file. Keep this one declared first.
    TempDir m_tmp;
    Workspace m_ws;
};

}  // namespace

// Gives the check one altered candidate per row. The expected messages also fix the order of the
// checks: dropping `projects` or `tags` makes the schema differ too, yet the row expects the
// missing-table message, so the table checks have to come before the schema comparison.
TEST_F(Restore, ValidationChecksInOrder)
{
    // An empty `message` marks a candidate that must be accepted; `kind` is then not looked at.
    struct Case {
        const char* what;
        std::string change;
        std::int64_t version;
        ErrorKind kind;
        std::string message;
    };
    const std::string invalid = "Backup database is invalid: ";
    const std::string broken = invalid + "The backup contains foreign-key violations or cross-project relationships";
    const std::string schema = invalid + "Its tables, indexes or triggers differ from the workspace schema of this version";
    // Rows that alter data keep the schema intact, so they reach the relationship and project
    // checks. In the dangling tag row, tag 1 is inserted first, which leaves asset 999 as the end
    // with no row behind it. The trigger, view and column rows leave the data valid and differ in
    // schema alone; the changed trigger keeps its name and table, so comparing names would not
    // find it.
    const Case cases[] = {
        {"valid", "", 25, ErrorKind::Database, ""},
        {"older version", "", 24, ErrorKind::IncompatibleBackup, "Backup schema 24 is incompatible with current schema 25"},
        {"all projects archived", "UPDATE projects SET archived_at = '2024-01-01';", 25, ErrorKind::InvalidBackup,
         invalid + "The backup has no active project to restore"},
        {"no projects table", "DROP TABLE projects;", 25, ErrorKind::InvalidBackup,
         invalid + "Required project table is missing"},
        {"no tags table", "DROP TABLE tags;", 25, ErrorKind::InvalidBackup,
         invalid + "Required resource or relationship table is missing"},
        {"cross-project relationship",
         "INSERT INTO relationships(source_asset_id, target_asset_id, kind) VALUES (1, 7, 'depends_on');", 25,
         ErrorKind::InvalidBackup, broken},
        {"dangling asset tag",
         "INSERT INTO tags(id, name) VALUES (1, 'x'); INSERT INTO asset_tags(asset_id, tag_id) VALUES (999, 1);", 25,
         ErrorKind::InvalidBackup, broken},
        {"a trigger of its own",
         "CREATE TRIGGER extra AFTER INSERT ON sites BEGIN DELETE FROM server_records; END;", 25,
         ErrorKind::InvalidBackup, schema},
        {"a changed trigger",
         "DROP TRIGGER server_history_created; CREATE TRIGGER server_history_created AFTER INSERT ON server_records "
         "BEGIN DELETE FROM sites; END;",
         25, ErrorKind::InvalidBackup, schema},
        {"a view of its own", "CREATE VIEW v AS SELECT 1;", 25, ErrorKind::InvalidBackup, schema},
        {"an extra column", "ALTER TABLE sites ADD COLUMN extra TEXT;", 25, ErrorKind::InvalidBackup, schema},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The file is rebuilt for each row under the same name, so a change made for one row
        // cannot leak into the next.
        const fs::path file = backup_file(outside(), "candidate.db", c.change, c.version);
        const std::string before = file_bytes(file);
        auto r = test::check_backup(file);
        if (c.message.empty()) {
            // The streamed text is evaluated only when the expectation fails, so `error()` is not
            // called on a successful result.
            EXPECT_TRUE(r.has_value()) << r.error().debug();
        } else {
            ASSERT_FALSE(r.has_value());
            EXPECT_EQ(r.error().kind, c.kind);
            EXPECT_EQ(r.error().message(), c.message);
        }
        // Checking must not write to the candidate, whether it is accepted or refused.
        EXPECT_EQ(file_bytes(file), before);
    }
}

// Covers a file that exists but has no SQLite header, and a path with nothing behind it. Both must
// come back as ordinary errors of the database kind, not as an invalid or incompatible backup.
TEST_F(Restore, FilesThatAreNoDatabaseFailAsDatabaseErrors)
{
    fs::create_directories(outside());
    {
        // The block closes the stream, so the text is on disk before the check reads the file.
        std::ofstream text(outside() / "notes.db");
        text << "These are not the pages of a database.\n";
    }
    for (const fs::path& p : {outside() / "notes.db", outside() / "missing.db"}) {
        SCOPED_TRACE(p.string());
        auto r = test::check_backup(p);
        ASSERT_FALSE(r.has_value());
        EXPECT_EQ(r.error().kind, ErrorKind::Database);
    }
    // SQLite's default open mode creates a missing file, so a check that opened its candidate that
    // way could leave a new database behind.
    EXPECT_FALSE(fs::exists(outside() / "missing.db"));
}

// The backup is taken between two inserts: it holds one site while the live database holds two.
// After the restore the live side must show the one site, and the recovery point the two from just
// before.
TEST_F(Restore, ReplacesTheContentAndKeepsTheStateBefore)
{
    const fs::path backup = outside() / "pelvo-full-backup.db";
    fs::create_directories(outside());
    run_sql(m_ws.db(), "INSERT INTO sites(name, url) VALUES ('Kept in backup', 'https://a.example');");
    ASSERT_TRUE(backup_database_to_file(m_ws, backup).has_value());
    run_sql(m_ws.db(), "INSERT INTO sites(name, url) VALUES ('Added later', 'https://b.example');");
    const std::string source_bytes = file_bytes(backup);
    // The handle is compared after the restore: content has to be replaced through the open
    // connection, because code that kept this pointer would otherwise hold a closed one.
    sqlite3* const connection = m_ws.db();
    const auto wait_before = count_rows(m_ws.db(), "PRAGMA busy_timeout");

    auto r = test::restore_from(m_ws, backup);
    ASSERT_TRUE(r.has_value()) << r.error().debug();
    EXPECT_EQ(m_ws.db(), connection);
    EXPECT_EQ(read_texts(m_ws.db(), "SELECT name FROM sites ORDER BY id"), std::vector<std::string>{"Kept in backup"});
    // Foreign-key enforcement belongs to the connection and is not stored in the file, so a
    // restore that turns it off for its work has to turn it on again.
    EXPECT_EQ(count_rows(m_ws.db(), "PRAGMA foreign_keys"), 1);
    // The connection waits for a lock as it did before.
    EXPECT_EQ(count_rows(m_ws.db(), "PRAGMA busy_timeout"), wait_before);
    EXPECT_EQ(file_bytes(backup), source_bytes);

    // Opened through a connection of its own, the recovery point proves to be a usable database
    // and not just a file that exists.
    auto before = open_database_file(recovery_point());
    ASSERT_TRUE(before.has_value());
    EXPECT_EQ(count_rows(before->get(), "SELECT count(*) FROM sites"), 2);

    // The triggers of the restored schema still run.
    run_sql(m_ws.db(), "INSERT INTO server_records(purpose, ip_address, ports) VALUES ('web', '10.0.0.1', '22');");
    // Nothing here inserts into `server_endpoints`; the row comes from a trigger on
    // `server_records`, which turns the single port '22' into one endpoint.
    EXPECT_EQ(count_rows(m_ws.db(), "SELECT count(*) FROM server_endpoints"), 1);
}

// Update consent and the installation id are this installation's: a backup
// made while reports were on does not switch them on again, nor bring back
// an id the user dropped; the rest of its settings come back.
TEST_F(Restore, KeepsTheCurrentUpdateConsentAndId)
{
    const fs::path backup = outside() / "pelvo-full-backup.db";
    fs::create_directories(outside());
    // `key` is the primary key, so OR REPLACE lets the batch set values for keys that may already
    // have a row.
    run_sql(m_ws.db(), "INSERT OR REPLACE INTO app_settings(key, value) VALUES "
                       "('update_reports', '1'), ('update_auto_check', '1'), ('update_installation_id', 'old-id'), "
                       "('update_pending_events', '[{\"event\":\"check\"}]'), ('theme_index', '3');");
    ASSERT_TRUE(backup_database_to_file(m_ws, backup).has_value());
    // The live settings now differ from the backup in each way that matters: two update keys are
    // deleted, two are changed and one is new. `theme_index` goes from 3 to 1, to show that a key
    // outside the update group does follow the backup.
    run_sql(m_ws.db(), "DELETE FROM app_settings WHERE key IN ('update_installation_id', 'update_auto_check');"
                       "UPDATE app_settings SET value = '0' WHERE key = 'update_reports';"
                       "UPDATE app_settings SET value = '[]' WHERE key = 'update_pending_events';"
                       "UPDATE app_settings SET value = '1' WHERE key = 'theme_index';"
                       "INSERT INTO app_settings(key, value) VALUES ('update_last_check', '1700000000');");

    auto r = test::restore_from(m_ws, backup);
    ASSERT_TRUE(r.has_value()) << r.error().debug();
    // Listing the whole `update` group also catches keys that should be absent. If the restore
    // brought back `update_installation_id` or `update_auto_check` from the backup, it would
    // appear here as an extra row.
    EXPECT_EQ(read_texts(m_ws.db(), "SELECT key || '=' || value FROM app_settings WHERE key LIKE 'update%' ORDER BY key"),
              (std::vector<std::string>{"update_last_check=1700000000", "update_pending_events=[]", "update_reports=0"}));
    EXPECT_EQ(read_texts(m_ws.db(), "SELECT value FROM app_settings WHERE key = 'theme_index'"),
              std::vector<std::string>{"3"});
}

// Runs refused sources one after another against the same workspace. Since the byte snapshots are
// taken once before the loop, a write caused by any row shows up in that row or a later one.
TEST_F(Restore, RefusalsLeaveTheLiveFileUntouched)
{
    fs::create_directories(recovery_point().parent_path());
    // The recovery point has to exist beforehand, both as a source to refuse and as a file whose
    // bytes can be shown to stay the same.
    ASSERT_TRUE(copy_database_for_recovery(m_ws, kRecoveryPointName).has_value());
    // The link has a different path but leads to the same file, so comparing path text alone would
    // let it through.
    fs::create_symlink(recovery_point(), m_tmp.path() / "recovery-link.db");
    const fs::path older = backup_file(outside(), "older.db", "", 24);
    const fs::path foreign = backup_file(outside(), "foreign.db", "CREATE VIEW v AS SELECT 1;");
    {
        std::ofstream text(outside() / "notes.db");
        text << "plain text";
    }
    struct Case {
        const char* what;
        fs::path source;
        std::string message;
    };
    const std::string outside_text = "Choose a valid file path outside the current database";
    const std::string recovery_text = "The restore source cannot be the automatic recovery point";
    const Case cases[] = {
        {"empty path", fs::path(), outside_text},
        {"the live database", database(), outside_text},
        {"the recovery point", recovery_point(), recovery_text},
        {"a link to the recovery point", m_tmp.path() / "recovery-link.db", recovery_text},
        {"an older schema", older, "Backup schema 24 is incompatible with current schema 25"},
        {"a schema of its own", foreign,
         "Backup database is invalid: Its tables, indexes or triggers differ from the workspace schema of this version"},
        {"a text file", outside() / "notes.db", "database operation failed"},
    };
    // Inserted after the recovery copy, this row makes the live database differ from it. A refused
    // restore that refreshed the recovery point too early would therefore change its bytes.
    run_sql(m_ws.db(), "INSERT INTO sites(name, url) VALUES ('Live', 'https://live.example');");
    const std::string live = file_bytes(database());
    const std::string recovery = file_bytes(recovery_point());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto r = test::restore_from(m_ws, c.source);
        ASSERT_FALSE(r.has_value());
        EXPECT_EQ(r.error().message(), c.message);
        EXPECT_EQ(file_bytes(database()), live);
        EXPECT_EQ(file_bytes(recovery_point()), recovery);
    }
}

// A second connection holds the write lock while the restore runs. The restore must report a
// database error and leave the live content as it was.
TEST_F(Restore, ALockedDatabaseFailsAndKeepsItsContent)
{
    const fs::path backup = outside() / "full.db";
    fs::create_directories(outside());
    ASSERT_TRUE(backup_database_to_file(m_ws, backup).has_value());
    run_sql(m_ws.db(), "INSERT INTO sites(name, url) VALUES ('Live', 'https://live.example');");
    // The bytes are read before the lock is taken and again only after the rollback. On POSIX
    // systems, closing a descriptor of a file drops the locks the process holds on it, so reading
    // the file in between could release the very lock this test depends on.
    const std::string live = file_bytes(database());

    auto other = open_database_file(database());
    ASSERT_TRUE(other.has_value());
    // BEGIN IMMEDIATE takes the write lock at once but still admits readers. The recovery copy can
    // thus be read from the live database, while replacing its content cannot go ahead.
    run_sql(other->get(), "BEGIN IMMEDIATE; INSERT INTO sites(name, url) VALUES ('Other', 'https://o.example');");
    run_sql(m_ws.db(), "PRAGMA busy_timeout = 0;");  // keep the test short
    auto r = test::restore_from(m_ws, backup);
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error().kind, ErrorKind::Database);
    run_sql(other->get(), "ROLLBACK;");
    EXPECT_EQ(file_bytes(database()), live);
    EXPECT_EQ(read_texts(m_ws.db(), "SELECT name FROM sites"), std::vector<std::string>{"Live"});
    // The recovery point is written before the replacement is tried, and it stays when the
    // replacement fails.
    EXPECT_TRUE(fs::exists(recovery_point()));
}

// Restores a file backup into the demo workspace. The backup comes from the fixture's file
// workspace, which is itself never restored, so a recovery point under `data` could only come from
// the demo restore.
TEST_F(Restore, DemoWorkspaceRestoresWithoutWritingFiles)
{
    const fs::path backup = outside() / "full.db";
    fs::create_directories(outside());
    run_sql(m_ws.db(), "INSERT INTO sites(name, url) VALUES ('From file', 'https://f.example');");
    ASSERT_TRUE(backup_database_to_file(m_ws, backup).has_value());

    auto demo = open_demo_database();
    ASSERT_TRUE(demo.has_value());
    auto r = test::restore_from(*demo, backup);
    ASSERT_TRUE(r.has_value()) << r.error().debug();
    // The exact list shows that the content was replaced and not merged with sites the demo may
    // have had.
    EXPECT_EQ(read_texts(demo->db(), "SELECT name FROM sites"), std::vector<std::string>{"From file"});
    EXPECT_FALSE(fs::exists(recovery_point()));
}
