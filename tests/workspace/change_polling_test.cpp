#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "storage/change_detector.h"
#include "storage/sqlite.h"
#include "storage/workspace.h"
#include "support/temp_dir.h"
#include "workspace/change_polling.h"

namespace pelvo {
namespace {

// One workspace file, the UI's connection and a second one (a worker or
// another process).
class ChangePolling : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A migrated in-memory workspace copied into a file: both connections
        // then see one file without paying for a migration on disk.
        auto seed = open_demo_database();
        ASSERT_TRUE(seed.has_value());
        const auto file = m_dir.path() / kDatabaseFileName;
        {
            auto target = open_database_file(file);
            ASSERT_TRUE(target.has_value());
            sqlite3_backup* copy = sqlite3_backup_init(target->get(), "main", seed->db(), "main");
            ASSERT_NE(copy, nullptr);
            EXPECT_EQ(sqlite3_backup_step(copy, -1), SQLITE_DONE);
            ASSERT_EQ(sqlite3_backup_finish(copy), SQLITE_OK);
        }
        // The window's connection never waits; the other, a worker's, does.
        for (Workspace* ws : {&m_ui, &m_other}) {
            auto conn = open_database_file(file, ws == &m_ui ? db::LockWait::Never : db::LockWait::BusyTimeout);
            ASSERT_TRUE(conn.has_value()) << conn.error().debug();
            ws->path = file;
            ws->connection = std::move(*conn);
            ASSERT_TRUE(apply_connection_settings(ws->db()).has_value());
        }
    }

    // What the workspace views on the UI's connection were read from.
    db::ReadStamp shown()
    {
        db::ReadScope scope(m_ui.db());
        EXPECT_TRUE(db::query_int64(m_ui.db(), "SELECT count(*) FROM server_records").has_value());
        auto stamp = scope.finish();
        EXPECT_TRUE(stamp.has_value());
        return stamp.value_or(db::ReadStamp{});
    }

    void add_server_elsewhere(const std::string& name)
    {
        auto r = db::execute(m_other.db(),
                             "INSERT INTO server_records(name,purpose,ip_address,ports) VALUES(?1,'app','10.0.0.1','22')",
                             name);
        ASSERT_TRUE(r.has_value());
    }

    test::TempDir m_dir;
    Workspace m_ui;
    Workspace m_other;
};

TEST_F(ChangePolling, AnotherConnectionsCommitIsSeenOnceAndOnlyOnce)
{
    ChangePoller poller;
    const db::ReadStamp views = shown();
    PollScreen overview{.workspace_page = true};
    auto first = poller.poll(m_ui.db(), overview, views);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(*first, PollOutcome::RefreshDirectory);  // the first reading counts as a change
    EXPECT_EQ(*poller.poll(m_ui.db(), overview, views), PollOutcome::Unchanged);

    add_server_elsewhere("web-1");
    EXPECT_EQ(*poller.poll(m_ui.db(), overview, views), PollOutcome::RefreshDirectory);
    EXPECT_EQ(*poller.poll(m_ui.db(), overview, views), PollOutcome::Unchanged);

    // This connection's own writes to what the views read count as well.
    ASSERT_TRUE(db::execute(m_ui.db(), "UPDATE server_records SET purpose='db'").has_value());
    PollScreen details{.asset_details_open = true};
    EXPECT_EQ(*poller.poll(m_ui.db(), details, views), PollOutcome::RefreshWithDetails);
}

TEST_F(ChangePolling, AChangeOffScreenIsTakenButAChangeWhileEditingWaits)
{
    ChangePoller poller;
    const db::ReadStamp views = shown();
    PollScreen servers_page{.workspace_page = false};
    ASSERT_TRUE(poller.poll(m_ui.db(), servers_page, views).has_value());

    add_server_elsewhere("a");
    EXPECT_EQ(*poller.poll(m_ui.db(), servers_page, views), PollOutcome::NotShown);
    EXPECT_EQ(*poller.poll(m_ui.db(), PollScreen{.workspace_page = true}, views), PollOutcome::Unchanged);

    add_server_elsewhere("b");
    PollScreen typing{.workspace_page = true, .user_editing = true};
    EXPECT_EQ(*poller.poll(m_ui.db(), typing, views), PollOutcome::Deferred);
    EXPECT_EQ(*poller.poll(m_ui.db(), typing, views), PollOutcome::Deferred);
    EXPECT_EQ(*poller.poll(m_ui.db(), PollScreen{.workspace_page = true}, views), PollOutcome::RefreshDirectory);
    EXPECT_EQ(*poller.poll(m_ui.db(), PollScreen{.workspace_page = true}, views), PollOutcome::Unchanged);
}

// A write to what the views never read (the page remembered, a bookmark)
// is no change to them; once they were read again after a change, the
// change is theirs already.
TEST_F(ChangePolling, OnlyWritesToWhatTheViewsReadAreChanges)
{
    ChangePoller poller;
    PollScreen overview{.workspace_page = true};
    ASSERT_TRUE(poller.poll(m_ui.db(), overview, shown()).has_value());
    const db::ReadStamp views = shown();
    for (const char* sql : {"INSERT INTO app_settings(key,value) VALUES('workspace_page','9') "
                            "ON CONFLICT(key) DO UPDATE SET value=excluded.value",
                            "INSERT INTO sites(name,url) VALUES('Docs','https://docs.example')"}) {
        ASSERT_TRUE(db::execute(m_ui.db(), sql).has_value()) << sql;
        EXPECT_EQ(*poller.poll(m_ui.db(), overview, views), PollOutcome::Unchanged) << sql;
    }
    ASSERT_TRUE(db::execute(m_ui.db(), "UPDATE server_records SET purpose='db'").has_value());
    EXPECT_EQ(*poller.poll(m_ui.db(), overview, shown()), PollOutcome::Unchanged);
}

// The window's check meets a worker's write that holds the file's lock (its
// pages outgrew its cache): on the window's connection the check fails at
// once with the busy error instead of waiting, and the change comes at the
// next tick after the commit.
TEST_F(ChangePolling, ALockHeldElsewhereFailsTheCheckAtOnceAndLosesNoChange)
{
    ChangePoller poller;
    const db::ReadStamp views = shown();
    PollScreen overview{.workspace_page = true};
    ASSERT_EQ(*poller.poll(m_ui.db(), overview, views), PollOutcome::RefreshDirectory);
    // A check that waited would wait for the holder, which lets go only
    // once the check returned or after a minute.
    std::promise<void> locked;
    std::promise<void> polled;
    std::thread holder([&] {
        EXPECT_TRUE(db::exec(m_other.db(), "BEGIN EXCLUSIVE"));
        add_server_elsewhere("web-1");
        locked.set_value();
        polled.get_future().wait_for(std::chrono::minutes(1));
        EXPECT_TRUE(db::exec(m_other.db(), "COMMIT"));
    });
    locked.get_future().wait();
    const auto start = std::chrono::steady_clock::now();
    auto during = poller.poll(m_ui.db(), overview, views);
    const auto poll_ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    polled.set_value();
    holder.join();
    ASSERT_FALSE(during.has_value());
    EXPECT_TRUE(db::is_busy(during.error())) << during.error().debug();
    EXPECT_LE(poll_ms, 1000) << "the check waited for the lock";
    EXPECT_EQ(db::query_int64(m_ui.db(), "PRAGMA busy_timeout")->value_or(-1), 0);
    EXPECT_EQ(*poller.poll(m_ui.db(), overview, views), PollOutcome::RefreshDirectory);
    EXPECT_EQ(*poller.poll(m_ui.db(), overview, views), PollOutcome::Unchanged);
}

}  // namespace
}  // namespace pelvo
