#include <gtest/gtest.h>

#include "main/updates/update_settings.h"
#include "storage/app_settings.h"
#include "storage/sqlite.h"
#include "updates/update_events.h"
#include "support/fakes.h"
#include "support/settings_db.h"

using namespace pelvo;
using test::status_text;

namespace {

class UpdateSettings : public ::testing::Test {
protected:
    AppWindowInterface& w() { return *window; }
    sqlite3* db() { return workspace->db(); }
    std::string stored(const char* key) { return read_setting(db(), key).value_or("<none>"); }

    WorkspaceDb workspace = std::make_shared<Workspace>(test::memory_workspace());
    std::unique_ptr<AppWindowInterface> window = new_app_window();
};

}  // namespace

TEST_F(UpdateSettings, SwitchesAreOnOnlyWhenStoredAsOne)
{
    struct Case {
        const char* value;  // nullptr: not stored
        bool on;
    };
    for (const Case c : {Case{nullptr, false}, Case{"1", true}, Case{"0", false}, Case{"true", false}, Case{"", false}}) {
        SCOPED_TRACE(c.value ? c.value : "<none>");
        if (c.value) {
            test::put_setting(db(), "update_auto_check", c.value);
            test::put_setting(db(), "update_reports", c.value);
        } else {
            test::drop_setting(db(), "update_auto_check");
            test::drop_setting(db(), "update_reports");
        }
        load_update_settings(w(), db());
        EXPECT_EQ(w().updates()->updateAutoCheck(), c.on);
        EXPECT_EQ(w().updates()->updateReports(), c.on);
        EXPECT_FALSE(w().updates()->updateCurrentVersion().isEmpty());
    }
}

TEST_F(UpdateSettings, SavingStoresBothSwitchesAndDropsUnsentReports)
{
    w().updates()->attach(workspace);
    test::put_setting(db(), "update_pending_events", R"([{"event":"check"}])");
    auto* u = w().updates();

    u->setUpdateReports(true);
    u->saveUpdateSettings();
    EXPECT_EQ(stored("update_auto_check"), "0");
    EXPECT_EQ(stored("update_reports"), "1");
    EXPECT_EQ(stored("update_pending_events"), R"([{"event":"check"}])");

    u->setUpdateAutoCheck(true);
    u->setUpdateReports(false);
    u->saveUpdateSettings();
    EXPECT_EQ(stored("update_auto_check"), "1");
    EXPECT_EQ(stored("update_reports"), "0");
    EXPECT_EQ(stored("update_pending_events"), "[]");
    // No success message.
    EXPECT_EQ(status_text(w()), "");
}

// Turning reports off forgets the installation id with the unsent reports,
// so reports after a later opt-in cannot be linked to the earlier ones.
TEST_F(UpdateSettings, TurningReportsOffForgetsTheInstallationId)
{
    w().updates()->attach(workspace);
    auto* u = w().updates();
    u->setUpdateReports(true);
    u->saveUpdateSettings();
    ASSERT_TRUE(queue_update_event(db(), "check", std::nullopt, std::nullopt));
    const std::string first = stored("update_installation_id");
    ASSERT_NE(first, "<none>");

    u->setUpdateReports(false);
    u->saveUpdateSettings();
    EXPECT_EQ(stored("update_installation_id"), "<none>");
    EXPECT_EQ(stored("update_pending_events"), "[]");
    // Nothing is queued while reports are off.
    ASSERT_TRUE(queue_update_event(db(), "check", std::nullopt, std::nullopt));
    EXPECT_EQ(stored("update_installation_id"), "<none>");

    u->setUpdateReports(true);
    u->saveUpdateSettings();
    ASSERT_TRUE(queue_update_event(db(), "check", std::nullopt, std::nullopt));
    EXPECT_NE(stored("update_installation_id"), "<none>");
    EXPECT_NE(stored("update_installation_id"), first);
    ASSERT_EQ(read_queued_events(db()).size(), 1U);
    EXPECT_EQ(read_queued_events(db()).front().installation_id, stored("update_installation_id"));
}

TEST_F(UpdateSettings, DemoWorkspaceStoresNothing)
{
    w().updates()->attach(workspace);
    w().navigation()->setSampleMode(true);
    w().updates()->setUpdateReports(true);
    w().updates()->saveUpdateSettings();
    EXPECT_EQ(stored("update_reports"), "<none>");
}

TEST_F(UpdateSettings, FailedSaveShowsTheErrorAndTheStoredSwitches)
{
    w().updates()->attach(workspace);
    test::put_setting(db(), "update_reports", "1");
    ASSERT_TRUE(db::exec(db(), "PRAGMA query_only=1"));
    w().updates()->setUpdateAutoCheck(true);
    w().updates()->setUpdateReports(false);
    w().updates()->saveUpdateSettings();
    EXPECT_TRUE(w().status()->statusIsError());
    EXPECT_NE(status_text(w()), "");
    // The box shows reports on again: they are still on where it counts.
    EXPECT_TRUE(w().updates()->updateReports());
    // Both switches come back from what is stored, also the one not touched.
    EXPECT_FALSE(w().updates()->updateAutoCheck());
}

TEST_F(UpdateSettings, CheckRequestWithoutAnUpdateSourceSaysSo)
{
    w().updates()->attach(workspace);
    auto* u = w().updates();
    u->setUpdateSource(std::nullopt);
    const QString before = u->updateCheckStatus();
    w().navigation()->setSampleMode(true);
    u->checkForUpdates();
    EXPECT_EQ(u->updateCheckStatus(), before);
    w().navigation()->setSampleMode(false);
    u->setUpdateCheckRunning(true);
    u->checkForUpdates();
    EXPECT_EQ(u->updateCheckStatus(), before);
    u->setUpdateCheckRunning(false);
    u->checkForUpdates();
    EXPECT_EQ(u->updateCheckStatus(), kUpdatesNotConfigured);
    EXPECT_FALSE(u->updateCheckRunning());
}
