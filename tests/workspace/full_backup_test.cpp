/*
 * Saves full backups of a file workspace and restores from them, checking that a refused or failed
 * run leaves the chosen file and the live database as they were. The fixture opens a workspace in
 * a temporary folder with a site named "Before". Restore tests add "After" once the backup is
 * taken, so the sites found in a database tell which state it holds. Archiving the projects is how
 * the tests make a copy fail its validation.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "support/restore_steps.h"
#include "storage/restore.h"
#include "storage/sqlite.h"
#include "support/temp_dir.h"
#include "workspace/full_backup.h"
#include "support/file_mode.h"

namespace fs = std::filesystem;
using pelvo::test::bytes_of;
using namespace pelvo;
using namespace pelvo::test;

namespace {

// Names of files and folders alike, so a leftover temporary file shows up in a comparison. Sorted
// because directory_iterator gives no fixed order.
std::vector<std::string> names_in(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A failed query or a NULL gives -1, which cannot be mistaken for a count of 0. The test goes on
// after the failure is recorded.
std::int64_t count(sqlite3* db, const std::string& sql)
{
    auto n = db::query_int64(db, sql);
    EXPECT_TRUE(n.has_value());
    return n ? n->value_or(-1) : -1;
}

// Shared by the backup and restore tests: both refuse the live database's names with the same
// text.
constexpr const char* kOutsideText = "Choose a valid file path outside the current database";

class FullBackup : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto ws = open_workspace_in(data());
        ASSERT_TRUE(ws.has_value()) << ws.error().debug();
        m_ws = std::move(*ws);
        add_site("Before");
    }
    fs::path data() const { return m_tmp.path() / "data"; }
    // Needs a workspace opened from a file. Once m_ws has been reset to an empty Workspace there
    // is no path to read here.
    fs::path database() const { return *m_ws.path; }
    fs::path recovery_point() const { return data() / "backups" / "pre-restore.db"; }
    // An ASSERT in a helper leaves only the helper, so after a failed insert the calling test
    // still runs on.
    void add_site(const std::string& name)
    {
        auto r = db::execute(m_ws.db(), "INSERT INTO sites(name,url) VALUES(?1,'https://docs.example')", name);
        ASSERT_TRUE(r.has_value()) << r.error().debug();
    }
    // Takes a handle, not the fixture's workspace, so that the live database, a backup and the
    // recovery point can be counted the same way.
    std::int64_t sites_named(sqlite3* db, const std::string& name)
    {
        return count(db, "SELECT count(*) FROM sites WHERE name='" + name + "'");
    }

    // Declared before m_ws and so destroyed after it: the workspace goes first, while the object
    // that owns its folder still exists.
    pelvo::test::TempDir m_tmp;
    Workspace m_ws;
};

}  // namespace

TEST_F(FullBackup, NewFileIsAValidatedPrivateCopy)
{
    // The "new" folder does not exist yet, so the save has to create it.
    const fs::path target = m_tmp.path() / "new" / "pelvo-full-backup.db";
    // With a umask of 0 the system removes no permission bits, so the 0600 checked below has to
    // come from the save itself. The umask belongs to the whole process and is put back before the
    // first ASSERT, which could leave the test early.
    const mode_t old_mask = ::umask(0);
    auto r = save_full_backup(m_ws, target);
    ::umask(old_mask);
    ASSERT_TRUE(r.has_value()) << r.error().message();
    // The backup is alone in its folder: no temporary or journal file stays beside it.
    EXPECT_EQ(names_in(target.parent_path()), std::vector<std::string>{"pelvo-full-backup.db"});
    EXPECT_EQ(mode_of(target), 0600u);
    EXPECT_TRUE(test::check_backup(target).has_value());
    auto copy = open_database_file(target);
    ASSERT_TRUE(copy.has_value());
    EXPECT_EQ(sites_named(copy->get(), "Before"), 1);
    EXPECT_EQ(full_backup_saved_text(target),
              "Full backup saved: " + target.string() + ". Store it securely; it is not an encrypted container.");
}

TEST_F(FullBackup, ReplacesAChosenExistingFileOnlyWhenTheCopyIsGood)
{
    const fs::path target = m_tmp.path() / "full.db";
    {
        // Plain text, not a database, so the check after the save can pass only if the content was
        // replaced.
        std::ofstream(target) << "older file";
    }
    ASSERT_TRUE(save_full_backup(m_ws, target).has_value());
    EXPECT_TRUE(test::check_backup(target).has_value());

    // A copy that fails validation never reaches the chosen name.
    const std::string good = bytes_of(target);
    // With every project archived the copy has nothing to restore and fails validation, although
    // the copying itself works.
    ASSERT_TRUE(db::exec(m_ws.db(), "UPDATE projects SET archived_at = CURRENT_TIMESTAMP;").has_value());
    auto r = save_full_backup(m_ws, target);
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error().message(),
              "Full backup not saved: Backup database is invalid: The backup has no active project to restore");
    EXPECT_EQ(bytes_of(target), good);
    // The copy that failed is gone from the folder as well, not just kept away from the chosen
    // name.
    EXPECT_EQ(names_in(m_tmp.path()), (std::vector<std::string>{"data", "full.db"}));
}

TEST_F(FullBackup, AFailedBackupLeavesNoFile)
{
    ASSERT_TRUE(db::exec(m_ws.db(), "UPDATE projects SET archived_at = CURRENT_TIMESTAMP;").has_value());
    const fs::path folder = m_tmp.path() / "out";
    auto r = save_full_backup(m_ws, folder / "pelvo-full-backup.db");
    ASSERT_FALSE(r.has_value());
    EXPECT_TRUE(r.error().message().starts_with("Full backup not saved: "));
    // Listing a missing folder would throw, so this also shows that the folder was created before
    // the copy failed and that it stays behind empty.
    EXPECT_TRUE(names_in(folder).empty());

    // A destination that cannot take the file (a folder with content).
    ASSERT_TRUE(db::exec(m_ws.db(), "UPDATE projects SET archived_at = NULL;").has_value());
    // A file cannot be renamed over a folder that has content. The projects are active again, so
    // the copy is good and the failure comes at the last step, the rename, as the message below
    // shows.
    fs::create_directories(folder / "taken.db" / "inside");
    r = save_full_backup(m_ws, folder / "taken.db");
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error().message(), "Full backup not saved: rename failed: " + (folder / "taken.db").string());
    EXPECT_EQ(names_in(folder), std::vector<std::string>{"taken.db"});
}

TEST_F(FullBackup, DestinationsNamingTheLiveDatabaseAreRefused)
{
    fs::create_symlink(database(), m_tmp.path() / "link.db");
    // A hard link is a second name for the same file with nothing in its path pointing to the
    // database, so comparing resolved paths would not find it.
    ASSERT_EQ(::link(database().c_str(), (m_tmp.path() / "hard.db").c_str()), 0);
    struct Case {
        const char* name;
        fs::path path;
    };
    // The last two are names SQLite itself uses beside the database, where a backup would be in
    // the way of its own journal files. An empty path gets the same refusal.
    const Case cases[] = {
        {"empty", fs::path()},
        {"the database", database()},
        {"doubled separator", fs::path(data().string() + "//pelvo.db")},
        {"symbolic link", m_tmp.path() / "link.db"},
        {"hard link", m_tmp.path() / "hard.db"},
        {"journal", fs::path(database().string() + "-journal")},
        {"write-ahead log", fs::path(database().string() + "-wal")},
    };
    const std::string before = bytes_of(database());
    const auto files = names_in(data());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = save_full_backup(m_ws, c.path);
        ASSERT_FALSE(r.has_value());
        EXPECT_EQ(r.error().message(), kOutsideText);
    }
    // Compared after all the cases: no refusal changed the database or added a file next to it.
    EXPECT_EQ(bytes_of(database()), before);
    EXPECT_EQ(names_in(data()), files);
}

TEST_F(FullBackup, RestoreKeepsTheOldStateAndReplacesTheContent)
{
    const fs::path saved = m_tmp.path() / "saved.db";
    ASSERT_TRUE(save_full_backup(m_ws, saved).has_value());
    // Added after the backup, so it belongs only to the state that the restore replaces.
    add_site("After");

    const auto done = test::restore_from(m_ws, saved);
    ASSERT_TRUE(done.has_value()) << done.error().debug();
    EXPECT_EQ(restore_done_text(saved), "Workspace restored from " + saved.string() +
                                ". PELVO closes now; open it again to load the restored workspace. The previous state "
                                "is kept in backups/pre-restore.db.");
    // Read through the connection that was open during the restore, which already sees the
    // restored content.
    EXPECT_EQ(sites_named(m_ws.db(), "After"), 0);
    EXPECT_EQ(sites_named(m_ws.db(), "Before"), 1);

    // The replaced state, "After" included, was copied here before the restore.
    auto recovery = open_database_file(recovery_point());
    ASSERT_TRUE(recovery.has_value());
    EXPECT_EQ(sites_named(recovery->get(), "After"), 1);

    // What the next start opens.
    m_ws = Workspace{};
    // The old connection is closed by now, so this result comes from the file on disk.
    auto reopened = open_workspace_in(data());
    ASSERT_TRUE(reopened.has_value());
    EXPECT_EQ(sites_named(reopened->db(), "After"), 0);
}

TEST_F(FullBackup, RefusedRestoresLeaveTheLiveFileUntouched)
{
    const fs::path saved = m_tmp.path() / "saved.db";
    ASSERT_TRUE(save_full_backup(m_ws, saved).has_value());
    add_site("After");
    fs::create_symlink(database(), m_tmp.path() / "link.db");
    ASSERT_EQ(::link(database().c_str(), (m_tmp.path() / "hard.db").c_str()), 0);
    {
        std::ofstream(m_tmp.path() / "notes.db") << "not a database";
    }
    // A good backup in which only the schema number is altered, so the version check is the one
    // reason to refuse it.
    const fs::path older = m_tmp.path() / "older.db";
    fs::copy_file(saved, older);
    {
        // The block closes this connection before the restore reads the file.
        auto conn = open_database_file(older);
        ASSERT_TRUE(conn.has_value());
        ASSERT_TRUE(db::exec(conn->get(), "PRAGMA user_version = 24;").has_value());
    }

    struct Case {
        const char* name;
        fs::path source;
        std::string message;
    };
    // A worker still busy is the restore controller's refusal.
    const Case cases[] = {
        {"the live file", database(), kOutsideText},
        {"its journal", fs::path(database().string() + "-journal"), kOutsideText},
        {"a symbolic link to it", m_tmp.path() / "link.db", kOutsideText},
        {"a hard link to it", m_tmp.path() / "hard.db", kOutsideText},
        {"the recovery point", recovery_point(), "The restore source cannot be the automatic recovery point"},
        {"missing file", m_tmp.path() / "missing.db", "database operation failed"},
        {"not a database", m_tmp.path() / "notes.db", "database operation failed"},
        {"another schema version", older, "Backup schema 24 is incompatible with current schema 25"},
    };
    // Taken once, so each case is held against the same bytes and a change made by an earlier case
    // would show too.
    const std::string before = bytes_of(database());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto outcome = test::restore_from(m_ws, c.source);
        ASSERT_FALSE(outcome.has_value());
        EXPECT_EQ(outcome.error().message(), c.message);
        EXPECT_EQ(bytes_of(database()), before);
        // A refusal comes before the recovery copy is made. It also means that the recovery
        // point's own case is refused by its path, as no such file exists.
        EXPECT_FALSE(fs::exists(recovery_point()));
    }
    EXPECT_EQ(sites_named(m_ws.db(), "After"), 1);
}

TEST(PathDisplay, BytesThatAreNotUtf8ShowAsReplacementCharacters)
{
    // The byte FF cannot occur in UTF-8 and is shown as U+FFFD, the bytes EF BF BD. The literals
    // are split because a hex escape takes in every hex digit that follows, and the "c" of "ck" is
    // one.
    EXPECT_EQ(path_display_text(fs::path("/tmp/b\xFF" "ck.db")), "/tmp/b\xEF\xBF\xBD" "ck.db");
    // A valid sequence of several bytes passes through unchanged.
    EXPECT_EQ(path_display_text(fs::path("/tmp/Müller.db")), "/tmp/Müller.db");
}
