#include <thread>

#include "main/startup/load_steps.h"
#include "storage/workspace_page.h"
#include "support/session_fixture.h"

using namespace pelvo;
using pelvo::test::SessionTest;

TEST_F(SessionTest, EmptyDataDirectoryStartsOnTheOverviewWithTheGuide)
{
    start(open_fresh());
    auto& w = window();
    EXPECT_EQ(w.navigation()->currentPage(), 8);
    // Only the opened page is stored.
    EXPECT_EQ(read_workspace_page(db()), 8);
    // Preferences and lists as a first run has them.
    EXPECT_EQ(w.preferences()->themeIndex(), 0);
    EXPECT_EQ(w.preferences()->fontSizeStep(), 2);
    EXPECT_EQ(w.preferences()->backupRetention(), 7);
    EXPECT_EQ(w.sites()->siteRowCount(), 0);
    EXPECT_TRUE(w.navigation()->guideOpen());
    // The work page, once shown, has its options and an empty editor
    // waiting for a scope.
    w.navigation()->openPage(12);
    ASSERT_TRUE(wait_page_loaded());
    EXPECT_GT(w.preferences()->projectRows().size(), 0);
    EXPECT_FALSE(w.preferences()->priorityOptions().isEmpty());
    EXPECT_FALSE(w.preferences()->mediaOptions().isEmpty());
    EXPECT_EQ(w.work()->scopeHintText(), "Add a project or resource scope");
    EXPECT_TRUE(w.work()->scopeHintVisible());
    EXPECT_EQ(w.work()->scopeHintLevel(), 1);
    EXPECT_EQ(w.work()->scopeHintAction(), "Review scope");
    // Saved accounts cannot be stored here.
    EXPECT_FALSE(w.records()->credentialStorageAvailable());
    EXPECT_FALSE(w.status()->statusIsError());
}

TEST_F(SessionTest, AWorkspaceWithAssetsStartsWithoutTheGuide)
{
    Workspace ws = open_fresh();
    ASSERT_TRUE(db::exec(ws.db(), "INSERT INTO server_records(name,purpose,ip_address,ports) "
                                  "VALUES('web-01','app','10.0.0.5','22')")
                    .has_value());
    start(std::move(ws));
    EXPECT_TRUE(window().directory()->workspaceHasAssets());
    EXPECT_FALSE(window().navigation()->guideOpen());
    EXPECT_EQ(window().directory()->directoryGridRows().size(), 1);
}

TEST_F(SessionTest, StoredPreferencesReachTheWindow)
{
    auto ws = open_fresh();
    ASSERT_TRUE(db::exec(ws.db(), "INSERT OR REPLACE INTO app_settings(key,value) VALUES('theme_index','4'),"
                                  "('backup_retention','12'),('show_cell_tooltips','0')")
                    .has_value());
    start(std::move(ws));
    EXPECT_EQ(window().preferences()->themeIndex(), 4);
    EXPECT_EQ(window().preferences()->backupRetention(), 12);
    EXPECT_FALSE(window().preferences()->showCellTooltips());
}

TEST_F(SessionTest, AFailingLoadStepStopsStartUp)
{
    auto ws = open_fresh();
    ASSERT_TRUE(db::exec(ws.db(), "DROP TABLE resource_options").has_value());
    auto started = start_session(std::move(ws));
    ASSERT_FALSE(started.has_value());
    EXPECT_EQ(started.error().kind, ErrorKind::Database);
}

TEST_F(SessionTest, TheStoredPageIsRestoredAndOpened)
{
    struct Case {
        const char* stored;
        int page;
    };
    const Case cases[] = {{"12", 12}, {"1", 1}, {"3", 8}, {"14", 8}, {"-1", 8}, {"x", 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        session.reset();
        auto ws = open_fresh();
        ASSERT_TRUE(db::execute(ws.db(), "INSERT OR REPLACE INTO app_settings(key,value) VALUES('workspace_page',?1)",
                                c.stored)
                        .has_value());
        start(std::move(ws));
        EXPECT_EQ(window().navigation()->currentPage(), c.page);
        EXPECT_EQ(read_workspace_page(db()), c.page);
    }
}

TEST_F(SessionTest, HandlersDoNothingOffTheUiThreadOrWithoutTheWindow)
{
    start(open_fresh());
    auto& w = window();
    std::thread worker([&] {
        w.navigation()->openPage(2);
        w.records()->showRecords(5);
    });
    worker.join();
    EXPECT_EQ(w.navigation()->currentPage(), 8);
    EXPECT_EQ(w.records()->recordServerFilter(), 0);
    EXPECT_EQ(read_workspace_page(db()), 8);
}

TEST_F(SessionTest, FitColumnsOnOpenRunsTheFitStepOnlyWhenSet)
{
    // With the preference off the servers page opens without fitting.
    start(open_fresh());
    // A fit scrolls the table back to its start.
    window().servers()->setServerTableScroll(40);
    window().navigation()->openPage(0);
    ASSERT_TRUE(wait_page_loaded());
    EXPECT_EQ(window().servers()->serverTableScroll(), 40);
    window().preferences()->writeFitColumnsOnOpen(true);
    window().navigation()->openPage(0);
    EXPECT_EQ(window().servers()->serverTableScroll(), 0);
}
