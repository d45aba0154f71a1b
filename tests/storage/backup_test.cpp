/*
 * Runs the backup functions against a real database file in a temporary folder and checks what
 * ends up on disk: file names, modes, contents and refusals. The Backups fixture builds a fresh
 * workspace for each of its tests. The tests then write automatic, full or recovery copies from it
 * and usually open the result through a second connection to compare it with the live one. The
 * BackupPaths tests need no files, because they check only how paths are compared and derived.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "schema_fixture.h"
#include "storage/backup.h"
#include "support/temp_dir.h"
#include "support/file_mode.h"

namespace fs = std::filesystem;
using namespace pelvo;
using namespace pelvo::test;

namespace {

using Names = std::vector<std::string>;

void touch(const fs::path& p)
{
    std::ofstream out(p);
    out << "x";
}

// Directory iteration has no defined order, so the names are sorted to make two listings
// comparable with ==.
Names names_in(const fs::path& folder)
{
    Names names;
    for (const auto& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class Backups : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Built without the migration copies, which these tests do not look at.
        fs::create_directories(m_tmp.path() / "data");
        m_ws = Workspace{m_tmp.path() / "data" / "pelvo.db", file_database_at(m_tmp.path() / "data", 25)};
    }
    fs::path backups() const { return m_tmp.path() / "data" / "backups"; }
    // Dereferences the optional path, so it is valid only once SetUp has given the workspace a
    // file.
    fs::path database() const { return *m_ws.path; }

    // Declared before m_ws and therefore destroyed after it: the workspace goes first, while the
    // object that owns its folder still exists.
    TempDir m_tmp;
    Workspace m_ws;
};

}  // namespace

TEST_F(Backups, AutomaticBackupsArePrunedToTheRetention)
{
    // `kept` counts the new backup as well as the surviving older ones. Retention 0 still keeps
    // one file and 50 keeps 30, so the requested number is held within limits.
    struct Case {
        std::uint64_t retention;
        int older;
        std::size_t kept;
    };
    const Case cases[] = {{3, 4, 3}, {0, 2, 1}, {50, 31, 30}, {5, 2, 3}};
    // Names that pruning must leave alone, though some share the prefix or the extension of an
    // automatic backup. The last one holds a byte that is not valid UTF-8.
    const Names others = {"pelvo-backup-notes.txt", "pelvo-full-backup.db", "pre-restore.db", "pre-schema-20.db",
                          "pelvo-backup-\xff.db"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.retention);
        // Each case starts from an empty folder; otherwise the backup made by the previous case
        // would count towards this one's retention.
        fs::remove_all(backups());
        fs::create_directories(backups());
        Names older;
        for (int i = 0; i < c.older; ++i) {
            // All these numbers have ten digits, so sorting by name and sorting by number give the
            // same order.
            older.push_back("pelvo-backup-" + std::to_string(1000000000 + i) + ".db");
            fs::copy_file(database(), backups() / older.back());
        }
        for (const auto& o : others)
            touch(backups() / o);

        auto made = create_automatic_backup(m_ws, c.retention);
        ASSERT_TRUE(made.has_value()) << made.error().debug();
        EXPECT_TRUE(is_automatic_backup_name(made->filename().string()));
        EXPECT_EQ(mode_of(*made), 0600u);

        Names expected = others;
        // With 4 older files and 3 kept, the loop below starts at 4 + 1 - 3 = 2, so older[2] and
        // older[3] stay beside the new file. With 2 older and 3 kept it starts at 0 and both stay.
        expected.push_back(made->filename().string());
        // The newest older ones survive beside the new backup.
        for (std::size_t i = older.size() + 1 - c.kept; i < older.size(); ++i)
            expected.push_back(older[i]);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(names_in(backups()), expected);
    }
}

TEST_F(Backups, AutomaticBackupIsAValidCopy)
{
    run_sql(m_ws.db(), "INSERT INTO server_records(purpose, ip_address, ports) VALUES ('web', '10.0.0.1', '443');");
    auto made = create_automatic_backup(m_ws, 7);
    ASSERT_TRUE(made.has_value()) << made.error().debug();
    auto copy = open_database_file(*made);
    ASSERT_TRUE(copy.has_value());
    EXPECT_EQ(schema_dump(copy->get()), schema_dump(m_ws.db()));
    EXPECT_EQ(count_rows(copy->get(), "SELECT count(*) FROM server_records"), 1);
}

// The two calls differ for a workspace without a file: the recovery copy succeeds without having a
// path to write to, while the automatic backup reports an error.
TEST_F(Backups, DemoWorkspaceWritesNoFiles)
{
    auto demo = open_demo_database();
    ASSERT_TRUE(demo.has_value());
    EXPECT_TRUE(copy_database_for_recovery(*demo, kRecoveryPointName).has_value());
    EXPECT_FALSE(recovery_copy_path(*demo, kRecoveryPointName).has_value());
    auto made = create_automatic_backup(*demo, 3);
    ASSERT_FALSE(made.has_value());
    EXPECT_EQ(made.error().message(), "Demo workspaces do not create disk backups");
    EXPECT_FALSE(fs::exists(backups()));
}

TEST_F(Backups, DestinationsNamingTheLiveDatabaseAreRefused)
{
    const fs::path dir = database().parent_path();
    fs::create_symlink(database(), m_tmp.path() / "link.db");
    // A hard link has its own path and resolves to nothing else, so comparing paths cannot reveal
    // it; only the identity of the file can.
    ASSERT_EQ(::link(database().c_str(), (m_tmp.path() / "hard.db").c_str()), 0);
    struct Case {
        const char* what;
        fs::path path;
    };
    // The last three are the names SQLite uses for its own files beside the database. A backup
    // written there could be taken for the live database's journal or log.
    const Case cases[] = {
        {"empty", fs::path()},
        {"the database", database()},
        {"doubled separators", fs::path(dir.string() + "//pelvo.db")},
        {"dot component", dir / "." / "pelvo.db"},
        {"symbolic link", m_tmp.path() / "link.db"},
        {"hard link", m_tmp.path() / "hard.db"},
        {"journal", fs::path(database().string() + "-journal")},
        {"wal", fs::path(database().string() + "-wal")},
        {"shm", fs::path(database().string() + "-shm")},
    };
    // Taken before the loop, so the comparison afterwards shows that no refused call wrote to the
    // live file, even through a link.
    const std::string before = file_bytes(database());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto r = backup_database_to_file(m_ws, c.path);
        ASSERT_FALSE(r.has_value());
        EXPECT_EQ(r.error().message(), "Choose a valid file path outside the current database");
    }
    EXPECT_EQ(file_bytes(database()), before);
    EXPECT_FALSE(fs::exists(fs::path(database().string() + "-wal")));
}

TEST_F(Backups, FullBackupCreatesMissingFoldersPrivately)
{
    const fs::path target = m_tmp.path() / "new" / "deeper" / "pelvo-full-backup.db";
    auto r = backup_database_to_file(m_ws, target);
    ASSERT_TRUE(r.has_value()) << r.error().debug();
    EXPECT_EQ(mode_of(target), 0600u);
    EXPECT_EQ(mode_of(target.parent_path()), 0700u);
    // This connection stays open across the second backup, and the final count is read through it.
    // It sees the new row only because the file is overwritten in place; a replacement by rename
    // would leave it reading the old file.
    auto copy = open_database_file(target);
    ASSERT_TRUE(copy.has_value());
    EXPECT_EQ(schema_dump(copy->get()), schema_dump(m_ws.db()));

    // An existing file is overwritten by the copy.
    run_sql(m_ws.db(), "INSERT INTO sites(name, url) VALUES ('Docs', 'https://docs.example');");
    ASSERT_TRUE(backup_database_to_file(m_ws, target).has_value());
    EXPECT_EQ(count_rows(copy->get(), "SELECT count(*) FROM sites"), 1);
}

TEST_F(Backups, CopiesOverAReadableFileArePrivateAgain)
{
    // A recovery copy and a full backup written over a file others can read
    // leave it readable by the owner only.
    ASSERT_TRUE(copy_database_for_recovery(m_ws, "pre-restore.db").has_value());
    const fs::path recovery = backups() / "pre-restore.db";
    const fs::path full = m_tmp.path() / "full.db";
    ASSERT_TRUE(backup_database_to_file(m_ws, full).has_value());
    for (const auto& file : {recovery, full}) {
        SCOPED_TRACE(file.string());
        // Without widening the mode here, the checks below could pass merely on the mode left by
        // the first copies.
        ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
    }
    ASSERT_TRUE(copy_database_for_recovery(m_ws, "pre-restore.db").has_value());
    ASSERT_TRUE(backup_database_to_file(m_ws, full).has_value());
    EXPECT_EQ(mode_of(recovery), 0600u);
    EXPECT_EQ(mode_of(full), 0600u);
}

// Validation runs on the finished copy, so an error does not mean that the target is absent.
// Archiving every project makes the copy fail that step.
TEST_F(Backups, BackupFailingValidationStaysOnDisk)
{
    run_sql(m_ws.db(), "UPDATE projects SET archived_at = CURRENT_TIMESTAMP;");
    const fs::path target = m_tmp.path() / "full.db";
    auto r = backup_database_to_file(m_ws, target);
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error().message(), "Backup database is invalid: The backup has no active project to restore");
    EXPECT_TRUE(fs::exists(target));
}

TEST(BackupPaths, ComponentComparison)
{
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    // Repeated separators, an inner "." and a trailing slash are ignored, but a leading "."
    // counts. ".." is not collapsed, since x could be a symbolic link and the shorter path would
    // then name another file.
    const Case cases[] = {
        {"/d/pelvo.db", "/d/pelvo.db", true},
        {"/d//pelvo.db", "/d/pelvo.db", true},
        {"/d/./pelvo.db", "/d/pelvo.db", true},
        {"/d/pelvo.db/", "/d/pelvo.db", true},
        {"./pelvo.db", "pelvo.db", false},
        {"/d/x/../pelvo.db", "/d/pelvo.db", false},
        {"/d/Pelvo.db", "/d/pelvo.db", false},
        {"d/pelvo.db", "/d/pelvo.db", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(same_path_components(c.a, c.b), c.same);
    }
}

TEST(BackupPaths, RecoveryCopiesLiveBesideTheDatabase)
{
    EXPECT_EQ(recovery_copy_path(fs::path("/d/pelvo.db"), "pre-restore.db"), fs::path("/d/backups/pre-restore.db"));
    // A bare file name has no folder to put the backups in, so there is no path, just as for a
    // workspace without a file.
    EXPECT_FALSE(recovery_copy_path(fs::path("pelvo.db"), "pre-restore.db").has_value());
    EXPECT_FALSE(recovery_copy_path(std::nullopt, "pre-restore.db").has_value());
}
