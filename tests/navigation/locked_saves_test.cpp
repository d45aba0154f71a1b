// Every kind of save a user makes, under another program's lock on the
// workspace file: it waits for the lock once, at most the busy timeout,
// stores once when the lock goes, and the read after it never waits.

#include <gtest/gtest.h>

#include <QTest>

#include <chrono>
#include <filesystem>
#include <functional>

#include "main/updates/update_settings.h"
#include "main/window/status_line.h"
#include "storage/backup.h"
#include "storage/servers.h"
#include "storage/work_save.h"
#include "storage/workspace.h"
#include "support/fake_file_chooser.h"
#include "support/held_file_lock.h"
#include "support/lock_after_commit.h"
#include "support/session_fixture.h"
#include "workspace/full_backup.h"

namespace fs = std::filesystem;
using namespace pelvo;
using namespace std::chrono_literals;
using pelvo::test::HeldFileLock;
using pelvo::test::LockAfterCommit;
using pelvo::test::SessionTest;

namespace {

// The limit only ends a broken test.
constexpr int kWorkerWaitMs = 30000;

// Measured on the steady clock, so a change of the system time cannot bend a result. The cast
// drops the fraction: 1299.9 ms comes out as 1299 and misses the 1300 ms lower bound below.
std::int64_t ms_since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

// A row of the table both tests walk. They call ready, read stored, call act and read stored
// again, expecting one more; so whatever ready stores is already in the first count, and a row
// need not start from zero.
struct Save {
    const char* what;
    // What the save needs, made before the lock.
    std::function<void()> ready;
    std::function<void()> act;
    // How many times it is stored, read once no lock is held.
    std::function<std::int64_t()> stored;
    // A save on a worker: true once it said how it ended.
    std::function<bool()> finished = {};
};

// One session serves a whole walk over the rows, so what a row stores is still there for the next.
// The restore row stands last: it counts quits and puts back a file saved before the other rows
// ran.
class LockedSaves : public SessionTest {
protected:
    void SetUp() override
    {
        Workspace ws = open_fresh();
        auto web1 = save_server(ws.db(), false, 0,
                                {.name = "web-1", .tags = {"prod"}, .ip_address = "10.0.0.1", .ports = "22",
                                 .environment = "production", .status = "active", .purpose = ""},
                                std::nullopt);
        ASSERT_TRUE(web1);
        // The port row and the checklist row name their server and work item by the ids kept here.
        m_web1 = static_cast<int>(*web1);
        auto work = save_work_with_scope(ws.db(), false, 0, WorkItemInput{.title = "Patch web-1", .priority = "P2"}, {});
        ASSERT_TRUE(work);
        m_work = *work;
        start(std::move(ws));
        window().restore()->attach(session->cells.workspace, &m_chooser);
        // Counts instead of quitting, so the test goes on after a restore and can tell one request
        // to close from two.
        window().restore()->setQuit([this] { ++m_quits; });
        m_saved = m_dir.path() / "saved.db";
        ASSERT_TRUE(save_full_backup(*session->cells.workspace, m_saved));
        // Added after saved.db was made, so this bookmark is in the workspace but not in the
        // backup; its absence later shows that the restored content is in place.
        ASSERT_TRUE(db::exec(db(), "INSERT INTO sites(name, url) VALUES('after', 'https://after.example')"));
    }
    fs::path file() const { return session->cells.workspace->path.value(); }
    // A failed query fails the test and returns -1; a result without a value returns -1 too. The
    // call to error() is reached just when the expectation fails, since gtest evaluates the
    // streamed text only then.
    std::int64_t count(const char* sql)
    {
        auto n = db::query_int64(db(), sql);
        EXPECT_TRUE(n.has_value()) << n.error().debug();
        return n ? n->value_or(-1) : -1;
    }
    // With the error code overload a missing folder is an empty range and not an exception, so a
    // count taken before there is a backups folder is 0.
    std::int64_t files_in(const fs::path& folder)
    {
        std::int64_t n = 0;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(folder, ec))
            n += e.path().filename().native().starts_with("pelvo-") ? 1 : 0;
        return n;
    }
    std::vector<Save> saves()
    {
        auto& w = window();
        const fs::path chosen = m_dir.path() / "full.db";
        // These functions outlive the call. w names the window itself, so holding it by reference
        // stays valid, but chosen is a local and is copied into the ones that use it.
        return {
            {"a new server",
             [&] {
                 w.servers()->newServer();
                 w.servers()->setServerName("web-3");
                 w.servers()->setServerIpAddress("10.0.0.3");
             },
             [&] { w.servers()->saveServer(); },
             [&] { return count("SELECT count(*) FROM server_records WHERE name='web-3'"); }},
            {"a new bookmark",
             [&] {
                 w.sites()->newSite();
                 w.sites()->setSiteName("status");
                 w.sites()->setSiteUrl("https://status.example");
             },
             [&] { w.sites()->saveSite(); },
             [&] { return count("SELECT count(*) FROM sites WHERE name='status'"); }},
            {"a server's port",
             [&] {
                 // The server was seeded with port 22, so the count for 443 sees just what this
                 // row adds.
                 w.ports()->openPortsDialog(m_web1);
                 w.ports()->resetEndpointForm();
                 w.ports()->setProperty("endpointPort", "443");
             },
             [&] { w.ports()->saveEndpoint(); },
             [&] { return count("SELECT count(*) FROM server_endpoints WHERE port=443"); }},
            {"a new work item",
             [&] {
                 // 0 is the id of no stored item, as in the seeding calls, so the save adds an
                 // item instead of changing the seeded one.
                 w.work()->setSelectedWorkId(0);
                 w.work()->setProperty("workTitle", "Rotate certificates");
                 w.work()->setProperty("workKind", "task");
                 w.work()->setProperty("workStatus", "inbox");
                 w.work()->setProperty("workPriority", "P2");
             },
             [&] { w.work()->saveWork(); },
             [&] { return count("SELECT count(*) FROM work_items WHERE title='Rotate certificates'"); }},
            {"a checklist step",
             [&] {
                 w.work()->selectWork(m_work);
                 w.checklist()->setProperty("newChecklistItem", "Drain traffic");
             },
             [&] { w.checklist()->addChecklistItem(m_work); },
             [&] { return count("SELECT count(*) FROM checklist_items WHERE title='Drain traffic'"); }},
            {"a new business", [&] {
                 w.map()->selectBusiness(0);
                 w.map()->setBusinessName("Shop");
             },
             [&] { w.map()->saveBusiness(); },
             [&] { return count("SELECT count(*) FROM businesses WHERE name='Shop'"); }},
            {"a tag suggestion", [&] { w.preferences()->setNewTagSuggestion("edge"); },
             [&] { w.preferences()->addTagSuggestion(); },
             [&] { return count("SELECT count(*) FROM managed_tags WHERE label='edge'"); }},
            {"the settings", [] {},
             [&] { w.preferences()->savePreferences(2, 3, 1, true, false, false, 0, 7); },
             [&] { return count("SELECT count(*) FROM app_settings WHERE key='theme_index' AND value='2'"); }},
            {"the update settings", [&] { w.updates()->setUpdateAutoCheck(true); },
             [&] { w.updates()->saveUpdateSettings(); },
             [&] { return count("SELECT count(*) FROM app_settings WHERE key='update_auto_check' AND value='1'"); }},
            {"Create backup now", [] {},
             [&] { w.preferences()->createBackupNow(); },
             [&] { return files_in(file().parent_path() / "backups"); },
             [&] { return !w.preferences()->backupBusy(); }},
            {"Save full backup", [&, chosen] { m_chooser.answer = chosen; },
             [&] { w.restore()->saveFullBackup(); },
             [chosen] { return fs::exists(chosen) ? 1 : 0; },
             [&] { return !w.restore()->backupBusy(); }},
            {"Restore and close",
             [&] {
                 // Choosing the file belongs to the preparation; the confirmation alone runs under
                 // the lock. stored gives 1 only if the window asked to quit exactly once and the
                 // bookmark "after" is gone, so it goes from 0 to 1, and a second quit would turn
                 // it back to 0.
                 m_chooser.answer = m_saved;
                 w.restore()->chooseRestoreBackup();
             },
             [&] { w.restore()->confirmRestoreBackup(); },
             [&] { return m_quits == 1 && count("SELECT count(*) FROM sites WHERE name='after'") == 0 ? 1 : 0; },
             [&] { return !w.restore()->restoreBusy(); }},
        };
    }
    void expect_no_error()
    {
        EXPECT_FALSE(window().status()->statusIsError()) << window().status()->statusMessage().toStdString();
    }

    test::FakeFileChooser m_chooser;
    fs::path m_saved;
    int m_web1 = 0;
    qint64 m_work = 0;
    int m_quits = 0;
};

}  // namespace

// Held 1.5 s from before the save: it waits for the lock, then stores once.
TEST_F(LockedSaves, EachSaveUnderAShortLockWaitsForItOnceAndStoresOnce)
{
    for (const Save& save : saves()) {
        SCOPED_TRACE(save.what);
        save.ready();
        // Clears what the row before left on the status line, so a message printed by
        // expect_no_error belongs to this save.
        window().status()->setStatusMessage(QString());
        const std::int64_t before = save.stored();
        std::int64_t ms = 0;
        {
            // The 1500 ms begin a little before start is taken, which is why the wait is held
            // against 1300 ms and not 1500. The block keeps the lock object alive until its
            // release has been waited for.
            HeldFileLock lock(file(), 1500ms);
            ASSERT_TRUE(lock.held());
            const auto start = std::chrono::steady_clock::now();
            save.act();
            // A save on a worker goes on after act returns, so its time ends when finished says
            // so. The wait runs the event loop meanwhile.
            if (save.finished) {
                ASSERT_TRUE(QTest::qWaitFor(save.finished, kWorkerWaitMs));
            }
            // Read before wait_released, so the time is the save's own. The release is waited for
            // because stored queries the file below and must not meet the lock.
            ms = ms_since(start);
            lock.wait_released();
        }
        EXPECT_GE(ms, 1300) << "it did not wait for the lock";
        // With the busy timeout of 5 s the bound is 6000 ms: room for one full wait, not for a
        // second one after it.
        EXPECT_LT(ms, db::kBusyTimeoutMs + 1000);
        expect_no_error();
        // Equality catches a lost save (before) as well as one stored twice (before + 2).
        EXPECT_EQ(save.stored(), before + 1);
    }
}

// The lock comes right after the save's commit: the save is stored once,
// and what it reads after its commit, if anything, meets the lock at once.
TEST_F(LockedSaves, TheReadAfterASaveNeverWaitsForALock)
{
    for (const Save& save : saves()) {
        // act returns before a worker is done, so the time taken around it would say nothing about
        // the reads after the commit.
        if (save.finished)
            continue;
        SCOPED_TRACE(save.what);
        save.ready();
        const std::int64_t before = save.stored();
        // Set up after ready and the first count, so that the commit it follows is the save's and
        // not one made in preparation.
        LockAfterCommit lock(db(), file());
        const auto start = std::chrono::steady_clock::now();
        save.act();
        const std::int64_t ms = ms_since(start);
        // stored reads the same file, so the lock has to go first; the time is already taken by
        // then.
        lock.release();
        // One second leaves room for a slow machine and stays well under the 5 s a waiting read
        // could take.
        EXPECT_LT(ms, 1000) << "the read after the save waited for the lock";
        EXPECT_EQ(save.stored(), before + 1);
    }
}
