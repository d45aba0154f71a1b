#include <gtest/gtest.h>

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
        for (Workspace* ws : {&m_ui, &m_other}) {
            auto conn = open_database_file(file);
            ASSERT_TRUE(conn.has_value()) << conn.error().debug();
            ws->path = file;
            ws->connection = std::move(*conn);
            ASSERT_TRUE(apply_connection_settings(ws->db()).has_value());
        }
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
    PollScreen overview{.current_page = 8};
    auto first = poller.poll(m_ui.db(), overview);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(*first, PollOutcome::RefreshDirectory);  // the first reading counts as a change
    EXPECT_EQ(*poller.poll(m_ui.db(), overview), PollOutcome::Unchanged);

    add_server_elsewhere("web-1");
    EXPECT_EQ(*poller.poll(m_ui.db(), overview), PollOutcome::RefreshDirectory);
    EXPECT_EQ(*poller.poll(m_ui.db(), overview), PollOutcome::Unchanged);

    // This connection's own writes move total_changes.
    ASSERT_TRUE(db::execute(m_ui.db(), "UPDATE server_records SET purpose='db'").has_value());
    PollScreen details{.current_page = 2, .asset_details_open = true};
    EXPECT_EQ(*poller.poll(m_ui.db(), details), PollOutcome::RefreshWithDetails);
}

TEST_F(ChangePolling, AChangeOffScreenIsTakenButAChangeWhileEditingWaits)
{
    ChangePoller poller;
    PollScreen servers_page{.current_page = 0};
    ASSERT_TRUE(poller.poll(m_ui.db(), servers_page).has_value());

    add_server_elsewhere("a");
    EXPECT_EQ(*poller.poll(m_ui.db(), servers_page), PollOutcome::NotShown);
    EXPECT_EQ(*poller.poll(m_ui.db(), PollScreen{.current_page = 9}), PollOutcome::Unchanged);

    add_server_elsewhere("b");
    PollScreen typing{.current_page = 9, .user_editing = true};
    EXPECT_EQ(*poller.poll(m_ui.db(), typing), PollOutcome::Deferred);
    EXPECT_EQ(*poller.poll(m_ui.db(), typing), PollOutcome::Deferred);
    EXPECT_EQ(*poller.poll(m_ui.db(), PollScreen{.current_page = 9}), PollOutcome::RefreshDirectory);
    EXPECT_EQ(*poller.poll(m_ui.db(), PollScreen{.current_page = 9}), PollOutcome::Unchanged);
}

}  // namespace
}  // namespace pelvo
