/*
 * Starts whole sessions on workspaces prepared beforehand and checks what the window shows: stored
 * lists, preferences, fitted column widths and the outcome when another program holds the lock.
 * The tests write rows and settings through a workspace of their own, then hand it to the session
 * or let it close before the session opens another. Settings stay in the data directory between
 * starts, so the tests that start several sessions put back the ones that matter.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "main/preferences/preferences.h"
#include "main/startup/workspace_opening.h"
#include "main/tables/drawn_width.h"
#include "main/widgets/grid_geometry.h"
#include "storage/servers.h"
#include "storage/sites.h"
#include "support/held_file_lock.h"
#include "support/session_fixture.h"

using namespace pelvo;
using test::SessionTest;

namespace {

// Just the name varies; the tag "prod" is the one the start-up test expects among the tag choices.
ServerInput server_named(std::string name)
{
    return {.name = std::move(name),
            .tags = {"prod"},
            .ip_address = "10.0.0.1",
            .ports = "22",
            .environment = "production",
            .status = "active",
            .purpose = ""};
}

}  // namespace

// The lists each page reads once it is shown: tests/navigation/page_reads_test.cpp.
TEST_F(SessionTest, StartUpShowsStoredListsAndPreferences)
{
    Workspace ws = open_fresh();
    ASSERT_TRUE(save_server(ws.db(), false, 0, server_named("web-1"), std::nullopt));
    ASSERT_TRUE(save_site(ws.db(), false, 0,
                          {.name = "Docs", .url = "https://docs.example", .environment = "production",
                           .status = "active", .purpose = "", .tags = {}}));
    // Values that need adjusting on reading: a retention of 99 comes back as 30, and two widths
    // for seven columns are kept, with the other five taking their defaults.
    ASSERT_TRUE(db::exec(ws.db(), "INSERT OR REPLACE INTO app_settings(key,value) VALUES('theme_index','3'),"
                                  "('backup_retention','99'),('column_widths','[200.0,150.0]')"));
    // Page 0 is the servers page, so its list is read during the start; the bookmarks wait until
    // page 1 is opened below.
    ASSERT_TRUE(db::exec(ws.db(), "INSERT OR REPLACE INTO app_settings(key,value) VALUES('workspace_page','0')"));
    start(std::move(ws));

    auto& w = window();
    EXPECT_EQ(w.servers()->serverRows().rowCount(), 1);
    EXPECT_EQ(w.servers()->serverRows().at(0).record().name(), "web-1");
    EXPECT_EQ(w.servers()->serverTagChoices(), QStringList{"prod"});
    w.navigation()->openPage(1);
    EXPECT_EQ(w.sites()->siteRowCount(), 1);
    EXPECT_EQ(w.preferences()->themeIndex(), 3);
    EXPECT_EQ(w.preferences()->backupRetention(), 30);
    EXPECT_EQ(w.servers()->serverColumnWidths(), (QList<qreal>{200, 150, 0, 130, 110, 220, 170}));
    EXPECT_FALSE(w.preferences()->environmentChoices().isEmpty());
    w.navigation()->openPage(12);
    // Page 12 may still be loading when openPage returns, so the options are checked after the
    // wait.
    ASSERT_TRUE(wait_page_loaded());
    EXPECT_FALSE(w.preferences()->priorityOptions().isEmpty());
}

// Both ways of starting on the servers page: the list read in place, and
// read beside the session as the program does. On another page nothing is
// fitted (or stored) until the servers page opens.
TEST_F(SessionTest, FitColumnsOnOpenFitsWhenTheServersPageShows)
{
    // The name as drawn at the default text size, in its cell's padding.
    const auto fitted_name = [] {
        // Far wider than the stored 100 would allow only if the name is long enough, so 20 letters
        // are measured; 2 is the default text size step and 38 the cell's padding.
        return drawn_width(static_cast<int>(widgets::base_font_size(2)), QFont::Normal).width(std::string(20, 'n')) + 38;
    };
    {
        // The block closes this workspace before a session opens the same data.
        Workspace ws = open_fresh();
        ASSERT_TRUE(save_server(ws.db(), false, 0, server_named(std::string(20, 'n')), std::nullopt));
        ASSERT_TRUE(db::exec(ws.db(), "INSERT OR REPLACE INTO app_settings(key,value) VALUES('fit_columns_on_open','1'),"
                                      "('column_widths','[100.0,100.0,100.0,100.0,100.0,100.0,100.0]')"));
    }
    const std::string stored = "[100.0,100.0,100.0,100.0,100.0,100.0,100.0]";
    {
        SCOPED_TRACE("another page restored");
        start(open_fresh());
        EXPECT_EQ(window().servers()->serverRows().size(), 0);
        // The text is still exactly as written, which shows that no fitted widths were stored over
        // it.
        EXPECT_EQ(read_setting(db(), "column_widths"), stored);
        window().navigation()->openPage(0);
        ASSERT_TRUE(wait_page_loaded());
        EXPECT_GE(window().servers()->serverColumnWidths().front(), fitted_name());
    }
    for (const bool beside : {false, true}) {
        SCOPED_TRACE(beside ? "list read beside the session" : "list read in place");
        // The earlier session is closed before the settings it uses are rewritten.
        session.reset();
        {
            auto ws = open_workspace_in(m_dir.path() / "data");
            ASSERT_TRUE(ws.has_value());
            // The widths go back to 100 each round; otherwise widths fitted and stored earlier
            // could satisfy the checks without a new fit. Page 0 makes the session start on the
            // servers page.
            ASSERT_TRUE(db::exec(ws->db(), "INSERT OR REPLACE INTO app_settings(key,value) VALUES('workspace_page','0'),"
                                           "('column_widths','[100.0,100.0,100.0,100.0,100.0,100.0,100.0]')"));
        }
        if (beside) {
            WorkspaceOpening opening(m_dir.path() / "data");
            auto ws = opening.workspace();
            ASSERT_TRUE(ws.has_value()) << ws.error().debug();
            // The callback refers to opening, which therefore has to outlive the call; it is
            // declared first in this block.
            auto started = open_session(std::move(*ws), [&opening] { return opening.serverList(); });
            ASSERT_TRUE(started.has_value()) << started.error().debug();
            session = std::move(*started);
        } else {
            start(open_fresh());
        }

        auto& w = window();
        // No wait for a page load here: both ways must have the list ready when the start returns.
        ASSERT_EQ(w.servers()->serverRows().size(), 1);
        ASSERT_FALSE(w.servers()->serverColumnWidths().isEmpty());
        EXPECT_GE(w.servers()->serverColumnWidths().front(), fitted_name());
        // Stored as 100 but shown as 0, so the stored widths were not simply taken over.
        EXPECT_EQ(w.servers()->serverColumnWidths()[2], 0);
        EXPECT_GE(w.servers()->serverTableWidth(), 888);
    }
}

// Another program holds the workspace's lock as the session starts (after
// the opening): its reads before the window shows wait for it once, and
// show what the other program wrote; a lock past the busy timeout fails the
// start with the reason once the timeout has passed.
TEST_F(SessionTest, StartUpsReadsWaitForAnotherProgramsLockOnce)
{
    // The busy timeout has to lie between the two holds, or one of the cases loses its meaning.
    const struct {
        const char* what;
        std::chrono::milliseconds hold;
        bool starts;
    } cases[] = {
        {"a lock of 1.5 s", std::chrono::milliseconds(1500), true},
        {"a lock of 8 s", std::chrono::milliseconds(8000), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Workspace ws = open_fresh();
        // Copied now, because ws is moved into the session further down.
        const std::filesystem::path file = ws.path.value();
        // The lock's holder writes theme 2, so a session that shows 2 has read after the lock was
        // released.
        test::HeldFileLock lock(file, c.hold, "INSERT OR REPLACE INTO app_settings(key,value) VALUES('theme_index','2')");
        ASSERT_TRUE(lock.held());
        const auto start = std::chrono::steady_clock::now();
        auto started = start_session(std::move(ws));
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
        if (c.starts) {
            ASSERT_TRUE(started.has_value()) << started.error().debug();
            // Less than the full 1500 ms, as part of the hold has passed before the clock starts.
            EXPECT_GE(ms, 1300);
            EXPECT_EQ((*started)->window->preferences()->themeIndex(), 2);
        } else {
            ASSERT_FALSE(started.has_value());
            EXPECT_TRUE(db::is_busy(started.error())) << started.error().debug();
            EXPECT_GE(ms, db::kBusyTimeoutMs - 500);
            // Reads that each waited out the timeout would add up and exceed this limit.
            EXPECT_LT(ms, db::kBusyTimeoutMs + 2000);
        }
        // After the failed start the lock is still held, so the clean-up waits for its release and
        // then removes the theme for the next case.
        lock.wait_released();
        ASSERT_TRUE(db::exec(open_fresh().db(), "DELETE FROM app_settings WHERE key='theme_index'"));
    }
}
