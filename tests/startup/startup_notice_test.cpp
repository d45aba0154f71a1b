// What opening the workspace found reaches the status line once, and a
// value no list can read does not keep the window from starting.

#include <future>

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
                                      "VALUES ('server', 7, '{\"owner\":5}');")
                        .has_value());
    }
    start(open_fresh());
    const auto rows = window().servers()->serverRows().rows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.front().id, 7);
    EXPECT_EQ(rows.front().record->ip_address, "10.0.0.7");
    EXPECT_TRUE(window().status()->statusIsError());
    EXPECT_EQ(status_text(window()),
              "2 stored values are shown empty; the first: server_records.name of row 7 cannot be read as text.");
}

// The program checks the stored values on another thread while the session
// reads its lists; the notice says the same as when opening checks them.
TEST_F(SessionTest, ACheckFinishedBesideTheSessionIsSaidTheSame)
{
    {
        auto ws = open_fresh();
        ASSERT_TRUE(db::exec(ws.db(), "INSERT INTO server_records(id, name, purpose, ip_address, ports) "
                                      "VALUES (7, x'776562', 'web', '10.0.0.7', '22');")
                        .has_value());
    }
    auto ws = open_workspace_in(m_dir.path() / "data", ValueCheck::Later);
    ASSERT_TRUE(ws.has_value()) << ws.error().debug();
    ASSERT_TRUE(ws->path.has_value());
    auto checking = std::async(std::launch::async, [file = *ws->path] { return check_stored_values(file); });
    auto started = start_session(std::move(*ws),
                                 [&checking](WorkspaceNotes& notes) { note_stored_values(notes, checking.get()); });
    ASSERT_TRUE(started.has_value()) << started.error().debug();
    session = std::move(*started);
    EXPECT_EQ(window().servers()->serverRows().rows().size(), 1);
    EXPECT_TRUE(window().status()->statusIsError());
    EXPECT_EQ(status_text(window()),
              "A stored value is shown empty: server_records.name of row 7 cannot be read as text.");
}
