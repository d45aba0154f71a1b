// Full backups and restore through the controller, against a workspace in a
// private folder: the choosers it asks, what it writes and says, the
// refusal while a worker is busy and the sample workspace doing nothing.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

#include <fstream>
#include <functional>

#include "main/navigation/demo_workspace.h"
#include "main/restore/restore_controller.h"
#include "main/window/app_window.h"
#include "storage/sqlite.h"
#include "support/fake_file_chooser.h"
#include "support/temp_dir.h"
#include "workspace/full_backup.h"

namespace fs = std::filesystem;
using pelvo::test::bytes_of;
using namespace pelvo;

namespace {

// The threads of this process: the window's detached workers have ended once
// the count is back where it was before they started.
std::size_t thread_count()
{
    // Linux lists each thread of the process as one entry in this folder, so counting the entries
    // counts the threads.
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator("/proc/self/task"))
        ++n;
    return n;
}

// The limit only ends a broken test.
constexpr int kWorkerWaitMs = 60000;

// Holds a window, a workspace on disk and a chooser with a prepared answer. The site "Before"
// exists from the start and "After" is added once a backup is saved. A live database with "After"
// is therefore untouched, and one without it has been restored.
class BackupAndRestore : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto ws = open_workspace_in(data());
        ASSERT_TRUE(ws.has_value()) << ws.error().debug();
        workspace = std::make_shared<Workspace>(std::move(*ws));
        add_site("Before");
        restore()->attach(workspace, &chooser);
        // Both callbacks capture the fixture. The busy flag is read when the controller asks, so a
        // test can change it at any time, and a quit is counted instead of ending the test
        // program.
        restore()->setWorkersBusy([this] { return busy; });
        restore()->setQuit([this] { ++quits; });
    }
    fs::path data() const { return tmp.path() / "data"; }
    void add_site(const std::string& name)
    {
        ASSERT_TRUE(db::execute(workspace->db(), "INSERT INTO sites(name,url) VALUES(?1,'https://d.example')", name));
    }
    std::int64_t sites_named(const std::string& name)
    {
        // Counts rows instead of testing for one, so a duplicated site would show as well. A
        // missing result becomes -1, which no test expects.
        return db::query_int64(workspace->db(), "SELECT count(*) FROM sites WHERE name=?1", name)->value_or(-1);
    }
    RestoreController* restore() { return window->restore(); }
    std::string status() { return window->status()->statusMessage().toStdString(); }
    bool status_is_error() { return window->status()->statusIsError(); }
    // A backup of the workspace as it is now, then a change after it.
    fs::path backup_then_change()
    {
        // The backup is written before "After" is added, so it holds "Before" alone. The order
        // matters: the other way round, a restore would leave no visible trace.
        const fs::path saved = tmp.path() / "saved.db";
        EXPECT_TRUE(save_full_backup(*workspace, saved).has_value());
        add_site("After");
        return saved;
    }
    // Confirms and waits for the copy and checks on their worker thread.
    void confirm()
    {
        restore()->confirmRestoreBackup();
        // qWaitFor runs the event loop while it waits, which lets the worker's result reach the
        // window. When the confirmation is refused at once, the controller isn't busy and this
        // returns immediately.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !restore()->restoreBusy(); }, kWorkerWaitMs));
    }
    // Waits for a full backup on its worker thread.
    void wait_backup()
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !restore()->backupBusy(); }, kWorkerWaitMs));
    }
    void choose(const fs::path& path)
    {
        // The chooser gives back whatever was set last, so the answer has to be in place before
        // the controller asks.
        chooser.answer = path;
        restore()->chooseRestoreBackup();
    }
    // The confirmation opened again over a path text written back: only a
    // file the chooser gave can be restored, so a forgotten one stays so.
    void confirm_written_back(const fs::path& path)
    {
        // Sets the path and the open flag as the window's bindings could, without asking the
        // chooser. The restore must not start from this text.
        restore()->setRestoreBackupPath(QString::fromStdString(path.string()));
        restore()->setRestoreConfirmOpen(true);
        confirm();
    }

    // Declared first and so destroyed last, after the window and the workspace whose database lies
    // inside it.
    test::TempDir tmp;
    std::unique_ptr<AppWindowInterface> window = new_app_window();
    WorkspaceDb workspace;
    test::FakeFileChooser chooser;
    bool busy = false;
    int quits = 0;
};

}  // namespace

TEST_F(BackupAndRestore, FullBackupSavedSaysWhereAndHowToKeepIt)
{
    chooser.answer = tmp.path() / "full.db";
    restore()->saveFullBackup();
    // The copy and its checks run on a worker: the handler returns at once.
    EXPECT_TRUE(restore()->backupBusy());
    // The file and the status are ready only once the worker has finished, so every check on them
    // comes after this wait.
    wait_backup();

    // The chooser is asked once, in save mode, and its title warns about the contents before a
    // place is chosen.
    ASSERT_EQ(chooser.requests.size(), 1u);
    EXPECT_EQ(chooser.requests[0].mode, platform::FileRequest::Mode::Save);
    EXPECT_EQ(chooser.requests[0].title, "Save full database backup (contains sensitive data)");
    EXPECT_EQ(chooser.requests[0].filter_name, "SQLite backup");
    EXPECT_EQ(chooser.requests[0].filter_extension, "db");
    EXPECT_EQ(chooser.requests[0].suggested_name, "pelvo-full-backup.db");
    EXPECT_TRUE(fs::exists(*chooser.answer));
    EXPECT_EQ(status(), "Full backup saved: " + chooser.answer->string() +
                            ". Store it securely; it is not an encrypted container.");
    EXPECT_FALSE(status_is_error());
}

TEST_F(BackupAndRestore, FullBackupFailuresAreErrors)
{
    struct Case {
        const char* name;
        fs::path target;
        const char* message_start;
    };
    // Creates an ordinary file, closed at the end of the statement. A path that treats it as a
    // folder can't be created, which forces the write to fail.
    std::ofstream(tmp.path() / "file") << "x";
    const Case cases[] = {
        {"the live database", *workspace->path, "Choose a valid file path outside the current database"},
        {"a folder under a file", tmp.path() / "file" / "full.db", "Full backup not saved: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        chooser.answer = c.target;
        restore()->saveFullBackup();
        wait_backup();
        // Searching backwards from position 0 can match only at the start, so this tests the
        // beginning of the message. The rest may hold details from the system.
        EXPECT_EQ(status().rfind(c.message_start, 0), 0u) << status();
        EXPECT_TRUE(status_is_error());
    }
}

TEST_F(BackupAndRestore, ChoosingKeepsThePathAndOnlyAsks)
{
    const fs::path saved = backup_then_change();
    choose(saved);

    ASSERT_EQ(chooser.requests.size(), 1u);
    EXPECT_EQ(chooser.requests[0].mode, platform::FileRequest::Mode::Open);
    EXPECT_EQ(chooser.requests[0].title, "Choose full database backup");
    // Choosing opens the confirmation and stores the path but goes no further. The restore waits
    // for confirmRestoreBackup().
    EXPECT_TRUE(restore()->restoreConfirmOpen());
    EXPECT_EQ(restore()->restoreBackupPath().toStdString(), saved.string());
    EXPECT_EQ(sites_named("After"), 1);  // nothing restored yet
    EXPECT_EQ(quits, 0);
}

TEST_F(BackupAndRestore, APathThatIsNotUtf8IsKeptByteForByte)
{
    // The byte FF can't occur in UTF-8. The literal is split because the c after it would
    // otherwise be read as another hex digit of the escape.
    const fs::path saved = tmp.path() / "b\xFF" "ck.db";
    ASSERT_TRUE(save_full_backup(*workspace, saved).has_value());
    add_site("After");
    choose(saved);
    // The text shown has the replacement character U+FFFD, EF BF BD in UTF-8, where the bad byte
    // was. That text names a different file, so the controller has to keep the chosen path itself
    // next to it.
    EXPECT_EQ(restore()->restoreBackupPath().toStdString(), (tmp.path() / "b\xEF\xBF\xBD" "ck.db").string());

    // This succeeds only if the original bytes were used, since no file exists under the replaced
    // name.
    confirm();
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(status(), restore_done_text(saved));
    EXPECT_EQ(sites_named("After"), 0);
}

TEST_F(BackupAndRestore, ASuccessfulRestoreSaysSoAndQuits)
{
    const fs::path saved = backup_then_change();
    choose(saved);
    confirm();

    EXPECT_EQ(quits, 1);
    EXPECT_EQ(status(), restore_done_text(saved));
    EXPECT_FALSE(status_is_error());
    // "After" was added once the backup had been saved, so its absence shows that the data was
    // replaced, and "Before" shows that the backup's contents arrived.
    EXPECT_EQ(sites_named("After"), 0);
    EXPECT_EQ(sites_named("Before"), 1);
    // A successful restore also leaves this file in the workspace's backups folder.
    EXPECT_TRUE(fs::exists(data() / "backups" / "pre-restore.db"));
}

TEST_F(BackupAndRestore, TheWindowShowsTheRestoredDataUntilItCloses)
{
    // The site and server controllers are attached to the same list states that the navigation
    // receives here, so a restore can reset what the pages show.
    DemoCells cells{workspace, std::make_shared<std::optional<Workspace>>(), std::make_shared<ServerListState>(),
                    std::make_shared<SiteListState>()};
    window->sites()->attach(workspace, cells.sites);
    window->servers()->attach(workspace, cells.servers);
    window->records()->attach(workspace, {});
    window->navigation()->attachDemo(cells, {});
    const fs::path saved = backup_then_change();
    // Adds a record that the backup doesn't hold. json('false') stores a real JSON boolean, where
    // a plain 'false' would become a string.
    ASSERT_TRUE(db::exec(workspace->db(),
                         "INSERT INTO operational_inventory(kind,data) VALUES(0,json_object('name','after-svc',"
                         "'address','','version','','ports','443','parent','','registrar','','registered','',"
                         "'expires','','cdn','','business','','tags','','notes','','protocol','HTTPS',"
                         "'transport','TCP','pending_confirmation',json('false')))"));
    // The sites were inserted with SQL behind the controller's back, so the list must be read
    // again before it shows both.
    ASSERT_TRUE(window->sites()->refresh());
    ASSERT_EQ(window->sites()->siteRowCount(), 2);
    window->records()->newRecord(0);
    ASSERT_EQ(window->records()->recordGridRows().size(), 1);

    choose(saved);
    confirm();
    ASSERT_EQ(quits, 1);
    // The kept bookmarks and records give way to the restored ones.
    EXPECT_EQ(window->sites()->siteRowCount(), 1);
    EXPECT_EQ(window->records()->recordGridRows().size(), 0);
    EXPECT_EQ(status(), restore_done_text(saved));
}

TEST_F(BackupAndRestore, RefusalsCloseTheConfirmationAndForgetThePath)
{
    struct Case {
        const char* name;
        bool busy;
        bool valid_file;
        const char* message;
    };
    const Case cases[] = {
        {"a worker is busy", true, true,
         "Wait until the running port check or discovery has finished, then restore the backup again."},
        {"not a database", false, false, "database operation failed"},
    };
    const fs::path saved = backup_then_change();
    std::ofstream(tmp.path() / "notes.db") << "not a database";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        busy = c.busy;
        // The bytes of the live file are taken before the attempt, so that even a change that
        // leaves the sites alone would be noticed.
        const std::string live_before = bytes_of(*workspace->path);
        // The busy case uses a good backup, so the running worker is the only reason left to
        // refuse it.
        choose(c.valid_file ? saved : tmp.path() / "notes.db");
        confirm();

        EXPECT_EQ(quits, 0);
        EXPECT_FALSE(restore()->restoreConfirmOpen());
        EXPECT_EQ(restore()->restoreBackupPath(), "");
        EXPECT_EQ(status(), c.message);
        EXPECT_TRUE(status_is_error());
        EXPECT_EQ(sites_named("After"), 1);
        EXPECT_EQ(bytes_of(*workspace->path), live_before);

        // With the worker idle again and a good file named, the forgotten choice is all that can
        // stop this second attempt.
        busy = false;
        confirm_written_back(saved);
        EXPECT_EQ(quits, 0);
        EXPECT_EQ(sites_named("After"), 1);
    }
}

TEST_F(BackupAndRestore, ConfirmingNeedsAnOpenConfirmationAndAPath)
{
    const fs::path saved = backup_then_change();
    confirm();  // nothing chosen
    choose(saved);
    restore()->setRestoreConfirmOpen(false);
    confirm();  // closed by Escape
    choose(saved);
    restore()->setRestoreBackupPath({});  // "Cancel" forgets the file
    confirm();
    confirm_written_back(saved);

    // One check after four attempts is enough: any restore that went through would have raised the
    // count and removed "After" for good.
    EXPECT_EQ(quits, 0);
    EXPECT_EQ(sites_named("After"), 1);
}

TEST_F(BackupAndRestore, CancelledChooserChangesNothing)
{
    // An empty answer stands for a chooser closed without a choice. Both handlers still ask, and
    // neither leaves a path, an open confirmation or a message.
    chooser.answer.reset();
    restore()->saveFullBackup();
    restore()->chooseRestoreBackup();
    EXPECT_EQ(chooser.requests.size(), 2u);
    EXPECT_FALSE(restore()->restoreConfirmOpen());
    EXPECT_EQ(restore()->restoreBackupPath(), "");
    EXPECT_EQ(status(), "");
}

TEST_F(BackupAndRestore, TheSampleWorkspaceDoesNothing)
{
    const fs::path saved = backup_then_change();
    // The file is chosen before the switch to the sample, so the confirmation below has a real
    // backup it could restore if the mode didn't prevent it.
    choose(saved);
    window->navigation()->setSampleMode(true);
    chooser.answer = tmp.path() / "sample.db";
    restore()->saveFullBackup();
    restore()->chooseRestoreBackup();
    confirm();

    EXPECT_EQ(chooser.requests.size(), 1u);  // only the choice made before
    EXPECT_FALSE(fs::exists(tmp.path() / "sample.db"));
    EXPECT_EQ(quits, 0);
    EXPECT_EQ(sites_named("After"), 1);
    EXPECT_EQ(status(), "");
}

TEST_F(BackupAndRestore, TheCopyRunsOffTheWindowAndCancelStopsIt)
{
    const fs::path saved = backup_then_change();
    choose(saved);
    // Taken before the restore starts its worker, so a return to this number means that the worker
    // has ended.
    const std::size_t threads = thread_count();
    restore()->confirmRestoreBackup();
    // The handler returned at once; the confirmation stays open and says how
    // far the copy has come.
    EXPECT_TRUE(restore()->restoreBusy());
    EXPECT_TRUE(restore()->restoreConfirmOpen());
    EXPECT_FALSE(restore()->restoreProgressText().isEmpty());
    restore()->setRestoreConfirmOpen(false);
    restore()->setRestoreBackupPath({});  // "Cancel"
    // The controller is free as soon as the dialog is cancelled, even if the worker is still
    // winding down.
    EXPECT_FALSE(restore()->restoreBusy());
    // The worker's late answer changes nothing, and its copy goes.
    auto leftovers = [&] {
        // Counts the partial copies in the backups folder by the marker in their names.
        int n = 0;
        for (const auto& e : fs::directory_iterator(data() / "backups"))
            n += e.path().filename().string().find(".unfinished-") != std::string::npos;
        return n;
    };
    // Waits for the thread to end, not for the busy flag, which is already clear. Looking for
    // leftovers sooner could find a copy that the worker hasn't removed yet. The comparison allows
    // for other threads ending meanwhile.
    ASSERT_TRUE(QTest::qWaitFor([&] { return thread_count() <= threads; }, kWorkerWaitMs));
    EXPECT_EQ(leftovers(), 0);
    EXPECT_EQ(quits, 0);
    EXPECT_EQ(sites_named("After"), 1);
    EXPECT_FALSE(restore()->restoreConfirmOpen());
}

TEST_F(BackupAndRestore, AHugeSourceIsRefusedWithoutACopy)
{
    const fs::path huge = tmp.path() / "huge.db";
    std::ofstream(huge).flush();
    // Extends the empty file to 4 GiB, which file systems with sparse files do without writing the
    // data. The cast comes first because 4 << 30 doesn't fit in a 32-bit int.
    fs::resize_file(huge, std::uintmax_t(4) << 30);
    choose(huge);
    confirm();
    // 4 GiB is 4096 MiB, twice the limit of 2048 MiB that the message names.
    EXPECT_EQ(status(), "Choose a backup file: " + huge.string() +
                            " holds 4096 MiB; a workspace backup is never larger than 2048 MiB");
    EXPECT_TRUE(status_is_error());
    EXPECT_FALSE(restore()->restoreConfirmOpen());
    EXPECT_EQ(quits, 0);
    EXPECT_EQ(sites_named("Before"), 1);
}
