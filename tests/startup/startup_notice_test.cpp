// What opening the workspace found reaches the status line once, and a
// value no list can read does not keep the window from starting.

#include <fstream>
#include <future>
#include <thread>

#include "main/startup/workspace_opening.h"
#include "support/fakes.h"
#include "support/session_fixture.h"

using namespace pelvo;
using pelvo::test::SessionTest;
using pelvo::test::status_text;

TEST_F(SessionTest, AnUnreadableServerNameStartsAndIsNamed)
{
    {
        auto ws = open_fresh();
        ASSERT_TRUE(db::exec(ws.db(), "INSERT INTO server_records(id, name, purpose, ip_address, ports) "
                                      "VALUES (7, x'776562', 'web', '10.0.0.7', '22');"
                                      "INSERT INTO asset_context(resource_type, resource_id, data) "
                                      "VALUES ('server', 7, '{\"owner\":5}');"
                                      // The servers page shows the list at start-up.
                                      "INSERT OR REPLACE INTO app_settings(key, value) VALUES ('workspace_page', '0');")
                        .has_value());
    }
    start(open_fresh());
    const auto rows = window().servers()->serverRows().rows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.front().id, 7);
    EXPECT_EQ(rows.front().record().ip_address(), "10.0.0.7");
    EXPECT_TRUE(window().status()->statusIsError());
    // Marked as the notice, so the servers page, which has no status line of
    // its own, shows it too.
    EXPECT_TRUE(window().status()->statusIsNotice());
    EXPECT_EQ(status_text(window()),
              "2 stored values are shown empty or left out of the lists; the first: server_records.name of row 7 cannot be read as text.");
}

// The program opens the workspace, checks its stored values and reads the
// server list on threads of their own while the toolkit starts, the session
// reads its other lists and the window loads; the list and the notice are
// the same as when the session reads and opening checks them.
TEST_F(SessionTest, ACheckFinishedBesideTheSessionIsSaidTheSame)
{
    {
        auto ws = open_fresh();
        ASSERT_TRUE(db::exec(ws.db(), "INSERT INTO server_records(id, name, purpose, ip_address, ports) "
                                      "VALUES (7, x'776562', 'web', '10.0.0.7', '22');"
                                      "INSERT OR REPLACE INTO app_settings(key, value) VALUES ('workspace_page', '0');")
                        .has_value());
    }
    WorkspaceOpening opening(m_dir.path() / "data");
    auto ws = opening.workspace();
    ASSERT_TRUE(ws.has_value()) << ws.error().debug();
    ASSERT_TRUE(ws->path.has_value());
    // As the program starts: the session with the list read beside it, then
    // (the window loaded) the notes.
    auto started = open_session(std::move(*ws), [&opening] { return opening.serverList(); });
    ASSERT_TRUE(started.has_value()) << started.error().debug();
    session = std::move(*started);
    ASSERT_EQ(window().servers()->serverRows().rows().size(), 1);
    EXPECT_EQ(window().servers()->serverRows().rows().front().record().ip_address(), "10.0.0.7");
    EXPECT_EQ(status_text(window()), "");
    say_workspace_notes(*session,
                        [&opening](WorkspaceNotes& notes) { note_stored_values(notes, opening.storedValues()); });
    EXPECT_TRUE(window().status()->statusIsError());
    EXPECT_TRUE(window().status()->statusIsNotice());
    EXPECT_EQ(status_text(window()),
              "A stored value is shown empty or left out of the lists: server_records.name of row 7 cannot be read as text.");
}

// A workspace that does not open is never checked, and however far start-up
// got, ending it waits for both threads instead of hanging on the check.
TEST_F(SessionTest, AnOpeningThatFailsEndsTheCheckToo)
{
    const auto not_a_folder = m_dir.path() / "file";
    std::ofstream(not_a_folder) << "x";
    {
        WorkspaceOpening opening(not_a_folder);
        auto ws = opening.workspace();
        ASSERT_FALSE(ws.has_value());
        EXPECT_EQ(ws.error().debug().rfind("CreateDataDirectory", 0), 0u) << ws.error().debug();
        const auto found = opening.storedValues();
        EXPECT_EQ(found.count, 0u);
        EXPECT_TRUE(found.unreadable.empty());
        EXPECT_FALSE(opening.serverList().has_value());
    }
    // Ended before anyone asked: the file opens and closes, unchecked.
    { WorkspaceOpening unused(m_dir.path() / "data"); }
    { WorkspaceOpening unused(not_a_folder); }
    EXPECT_TRUE(std::filesystem::exists(m_dir.path() / "data" / "pelvo.db"));
}

// The check waits until it is asked for, so it reads the workspace as it is
// then, and tells from the reader's own thread when it has ended; one never
// asked for is left out, and asking afterwards finds nothing.
TEST_F(SessionTest, TheCheckRunsOnceAskedAndTellsWhenDone)
{
    const auto write_unreadable_name = [](sqlite3* db) {
        return db::exec(db, "INSERT INTO server_records(id, name, purpose, ip_address, ports) "
                            "VALUES (7, x'776562', 'web', '10.0.0.7', '22')")
            .has_value();
    };
    { auto ws = open_fresh(); }
    {
        WorkspaceOpening opening(m_dir.path() / "data");
        auto ws = opening.workspace();
        ASSERT_TRUE(ws.has_value()) << ws.error().debug();
        EXPECT_FALSE(opening.serverList().has_value());
        // Written once the reader is past the list: only a check made after
        // this finds it.
        ASSERT_TRUE(write_unreadable_name(ws->db()));
        std::promise<std::thread::id> told;
        opening.startCheck([&told] { told.set_value(std::this_thread::get_id()); });
        // A second ask changes nothing.
        opening.startCheck([] { ADD_FAILURE() << "only the first ask counts"; });
        EXPECT_NE(told.get_future().get(), std::this_thread::get_id());
        const auto found = opening.storedValues();
        EXPECT_EQ(found.count, 1u);
        ASSERT_EQ(found.unreadable.size(), 1u);
        EXPECT_EQ(found.unreadable.front().table, "server_records");
    }
    {
        WorkspaceOpening opening(m_dir.path() / "data");
        ASSERT_TRUE(opening.workspace().has_value());
        opening.finishReading();
        EXPECT_EQ(opening.storedValues().count, 0u);
    }
}
