// The program's end as run_app makes it: the window and its controllers stay,
// every owner's workers are stopped and joined, and the process exits with
// what the files hold at that moment. Each case catches its work in flight
// by what the work leaves on disk while it runs, ends there, and reads the
// files at once, without waiting for a lock, as the next start would.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "main/restore/restore_controller.h"
#include "main/window/app_window.h"
#include "main/window/joined_workers.h"
#include "storage/backup.h"
#include "storage/sqlite.h"
#include "support/fake_file_chooser.h"
#include "support/restore_steps.h"
#include "support/temp_dir.h"
#include "support/work_in_flight.h"
#include "workspace/full_backup.h"

namespace fs = std::filesystem;
using namespace pelvo;
using test::caught_in_flight;
using test::files_in;
using test::unfinished_in;

namespace {

// The limit only ends a broken test.
constexpr auto kEndWaitLimit = std::chrono::seconds(60);

// What the next start reads: a connection that meets a lock at once.
std::int64_t count_in(const fs::path& file, const std::string& sql)
{
    auto conn = open_read_only_database(file);
    if (!conn)
        return -1;
    db::set_lock_wait(conn->get(), db::LockWait::Never);
    auto n = db::query_int64(conn->get(), sql);
    return n && *n ? **n : -1;
}

class ProgramEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto ws = open_workspace_in(data());
        ASSERT_TRUE(ws.has_value()) << ws.error().debug();
        workspace = std::make_shared<Workspace>(std::move(*ws));
        ASSERT_TRUE(test::add_bulk_sites(workspace->db()));
        fs::create_directories(chosen());
        window->restore()->attach(workspace, &chooser);
        window->restore()->setQuit([] {});
        window->preferences()->attach(workspace);
    }
    fs::path data() const { return tmp.path() / "data"; }
    fs::path backups() const { return data() / kBackupsFolderName; }
    fs::path chosen() const { return tmp.path() / "chosen"; }
    std::int64_t sites_named(const fs::path& file, const std::string& name)
    {
        return count_in(file, "SELECT count(*) FROM sites WHERE name='" + name + "'");
    }

    test::TempDir tmp;
    std::unique_ptr<AppWindowInterface> window = new_app_window();
    WorkspaceDb workspace;
    test::FakeFileChooser chooser;
};

}  // namespace

// A backup the user asked for is finished: afterwards it is whole and one a
// restore accepts, and no unfinished file is left where it was written.
TEST_F(ProgramEnd, FinishesTheBackupsTheUserAskedFor)
{
    struct Case {
        const char* what;
        std::function<void()> ask;
        fs::path folder;
        std::function<bool(const std::string&)> is_backup;
    };
    const std::vector<Case> cases = {
        {"Create backup now", [&] { window->preferences()->createBackupNow(); }, backups(),
         [](const std::string& name) { return is_automatic_backup_name(name) && !is_unfinished_name(name); }},
        {"Save full backup",
         [&] {
             chooser.answer = chosen() / "full.db";
             window->restore()->saveFullBackup();
         },
         chosen(), [](const std::string& name) { return name == "full.db"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.ask();
        ASSERT_TRUE(caught_in_flight([&] { return !unfinished_in(c.folder).empty(); },
                                     [&] { return !files_in(c.folder, c.is_backup).empty(); }))
            << "the backup was done before it was seen being written";

        JoinedWorkers::stop_and_join_every();

        EXPECT_EQ(unfinished_in(c.folder), std::vector<fs::path>{});
        EXPECT_EQ(unfinished_in(backups()), std::vector<fs::path>{});
        const auto made = files_in(c.folder, c.is_backup);
        EXPECT_EQ(made.size(), 1u);
        for (const fs::path& backup : made) {
            EXPECT_TRUE(is_complete_database_file(backup));
            const Status accepted = test::check_backup(backup);
            EXPECT_TRUE(accepted.has_value()) << accepted.error().debug();
            EXPECT_EQ(sites_named(backup, "bulk 40000"), 1);
        }
    }
}

// A confirmed restore whose replacement of the file has begun is finished,
// beside a full backup being written: the file holds the restored state with
// no journal to roll it back, the recovery copy holds the state before, and
// the backup is whole or absent.
TEST_F(ProgramEnd, FinishesAReplacementOfTheWorkspaceBesideABackup)
{
    const fs::path saved = tmp.path() / "saved.db";
    ASSERT_TRUE(save_full_backup(*workspace, saved).has_value());
    ASSERT_TRUE(db::execute(workspace->db(), "INSERT INTO sites(name,url) VALUES(?1,'https://d.example')", "After"));

    chooser.answer = chosen() / "beside.db";
    window->restore()->saveFullBackup();
    chooser.answer = saved;
    window->restore()->chooseRestoreBackup();
    window->restore()->confirmRestoreBackup();
    RestoreController* restore = window->restore();
    ASSERT_TRUE(QTest::qWaitFor([&] { return restore->replacingWorkspace() || !restore->restoreBusy(); },
                                std::chrono::milliseconds(kEndWaitLimit).count()));
    ASSERT_TRUE(restore->replacingWorkspace()) << window->status()->statusMessage().toStdString();

    JoinedWorkers::stop_and_join_every();

    const fs::path file = *workspace->path;
    EXPECT_FALSE(fs::exists(fs::path(file.string() + "-journal")));
    EXPECT_EQ(sites_named(file, "After"), 0);
    EXPECT_EQ(sites_named(file, "bulk 40000"), 1);
    const fs::path recovery = backups() / kRecoveryPointName;
    ASSERT_TRUE(is_complete_database_file(recovery));
    EXPECT_EQ(sites_named(recovery, "After"), 1);
    EXPECT_EQ(unfinished_in(backups()), std::vector<fs::path>{});
    EXPECT_EQ(unfinished_in(chosen()), std::vector<fs::path>{});
    if (fs::exists(chosen() / "beside.db")) {
        const Status accepted = test::check_backup(chosen() / "beside.db");
        EXPECT_TRUE(accepted.has_value()) << accepted.error().debug();
    }
}
