// The hosting server details text and the viewRecord handler that shows it.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "main/ports/hosting_details.h"
#include "main/records/records_controller.h"
#include "main/window/app_window.h"
#include "storage/inventory_details.h"
#include "storage/sqlite.h"
#include "support/test_texts.h"

using namespace pelvo;
using namespace pelvo::test;

namespace {

// Fills the tables with direct SQL, so the tests decide exactly which servers, links and history
// the details are built from. Two servers are ready for each test: web with two tags, and data
// with an IPv6 address and none.
class HostingDetails : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto ws = open_demo_database();
        ASSERT_TRUE(ws.has_value());
        workspace = std::make_shared<Workspace>(std::move(*ws));
        web = add_server("web-1", "10.0.0.5", "edge, eu");
        data = add_server("db-1", "2001:db8::7", "");
        window->records()->attach(workspace, {});
    }
    sqlite3* db() const { return workspace->db(); }

    // The purpose 'Public API' set here is what the details text shows under "Notes".
    std::int64_t add_server(const std::string& name, const std::string& ip, const std::string& tags)
    {
        EXPECT_TRUE(db::execute(db(),
                                "INSERT INTO server_records(name,purpose,tags,ip_address,ports,environment,status) "
                                "VALUES(?1,'Public API',?2,?3,'22','Production','Active')",
                                name, tags, ip));
        // SQLite keeps the last row id per connection, so it has to be read before another insert
        // replaces it.
        return sqlite3_last_insert_rowid(db());
    }
    // Stores a record whose data is a serialized Details and links it to the given servers in the
    // order passed. An empty list gives a record without hosts.
    std::int64_t add_record(const std::vector<std::int64_t>& hosts)
    {
        Details d;
        d.name = "api";
        EXPECT_TRUE(db::execute(db(), "INSERT INTO operational_inventory(kind,data,hidden) VALUES(0,?1,0)",
                                serialize_details(d).value()));
        // Taken before the loop, whose own inserts could change the last row id.
        const std::int64_t id = sqlite3_last_insert_rowid(db());
        for (auto host : hosts)
            EXPECT_TRUE(db::execute(db(), "INSERT INTO operational_hosts(inventory_id,server_id) VALUES(?1,?2)", id,
                                    host));
        return id;
    }
    // The caller supplies the time, so the order of events doesn't depend on how fast the test
    // runs. A failed assertion here leaves this helper but not the test that called it.
    void add_history(std::int64_t server, const std::string& at, const std::string& action, const std::string& summary)
    {
        ASSERT_TRUE(db::execute(db(),
                                "INSERT INTO resource_history(resource_type,resource_id,action,summary,occurred_at) "
                                "VALUES('server',?1,?2,?3,?4)",
                                server, action, summary, at));
    }

    WorkspaceDb workspace;
    std::unique_ptr<AppWindowInterface> window = new_app_window();
    std::int64_t web = 0;
    std::int64_t data = 0;
};

}  // namespace

// Works on hand-made blocks without a database. History lines come out in the order given, so
// putting the newest first is up to whoever fills the block. Empty tags and notes keep their
// labels, trailing space included.
TEST(HostingDetailsText, BlocksAreJoinedByARuleAndEmptyHistoryIsSaid)
{
    const std::vector<HostingServerBlock> blocks{
        {.name = "web-1",
         .ip_address = "10.0.0.5",
         .environment = "Production",
         .status = "Active",
         .tags = {"edge", "eu"},
         .notes = "Public API",
         .history = {{"2026-02-01 10:00:00", "updated", "Server updated"},
                     {"2026-01-01 09:00:00", "created", "Server created"}}},
        {.name = "db-1", .ip_address = "2001:db8::7", .environment = "Staging", .status = "Planned"},
    };
    EXPECT_EQ(format_hosting_details(blocks),
              "web-1 (10.0.0.5)\nEnvironment: Production | Status: Active\nTags: edge, eu\nNotes: Public API\n\n"
              "Recent history (up to 100 events):\n2026-02-01 10:00:00 | updated | Server updated\n"
              "2026-01-01 09:00:00 | created | Server created"
              "\n\n--------------------\n\n"
              "db-1 (2001:db8::7)\nEnvironment: Staging | Status: Planned\nTags: \nNotes: \n\n"
              "Recent history (up to 100 events):\nNo recorded events.");
    // With no blocks at all, a sentence takes the place of the text, so the dialog is never blank.
    EXPECT_EQ(format_hosting_details({}), "No hosting servers assigned.");
}

TEST_F(HostingDetails, ViewRecordShowsEveryHostNewestHistoryFirstThenOpens)
{
    // Hidden servers still count as hosts.
    ASSERT_TRUE(db::execute(db(), "UPDATE server_records SET archived_at=CURRENT_TIMESTAMP WHERE id=?1", data));
    // Linked as db-1 then web-1, yet the text below starts with web-1: the order of linking
    // doesn't decide the order of the blocks.
    const auto record = add_record({data, web});
    // Only the history written here.
    ASSERT_TRUE(db::exec(db(), "DELETE FROM resource_history"));
    // Writes 105 events one second apart, five more than the text shows. The last, i = 104, falls
    // at 00:01:44 and must come first, and the 100 newest are changes 104 down to 5.
    for (int i = 0; i < 105; ++i)
        add_history(web, fmt::format("2026-01-01 00:{:02}:{:02}", i / 60, i % 60), "updated",
                    "change " + std::to_string(i));

    bool text_first = false;
    // The handler runs while the open flag is changing and notes whether the text is already
    // filled in. If the dialog opened first, it could briefly show empty or old details.
    QObject::connect(window->records(), &RecordsController::hostingServerDialogOpenChanged, window.get(),
                     [&] { text_first = !window->records()->hostingServerDetails().isEmpty(); });
    window->records()->viewRecord(record);

    ASSERT_TRUE(window->records()->hostingServerDialogOpen());
    EXPECT_TRUE(text_first);
    const std::string text = qstd(window->records()->hostingServerDetails());
    EXPECT_TRUE(text.starts_with("web-1 (10.0.0.5)\nEnvironment: Production | Status: Active\nTags: edge, eu\n"
                                 "Notes: Public API\n\nRecent history (up to 100 events):\n"
                                 "2026-01-01 00:01:44 | updated | change 104\n"))
        << text;
    // The line break in the search text matters: "change 4" alone would also match "change 40" to
    // "change 49" and "change 104" would not be told apart by eye from its neighbours.
    EXPECT_EQ(text.find("change 4\n"), std::string::npos);
    EXPECT_NE(text.find("change 5\n"), std::string::npos);
    // db-1 is archived and still gets its full block, and having no events it ends with the
    // sentence for an empty history.
    EXPECT_TRUE(text.ends_with("\n\n--------------------\n\ndb-1 (2001:db8::7)\nEnvironment: Production | "
                               "Status: Active\nTags: \nNotes: Public API\n\nRecent history (up to 100 events):\n"
                               "No recorded events."))
        << text;
}

// A record without hosts is a normal result and opens the dialog. An id with no record is an
// error: the dialog stays closed and the status line says why.
TEST_F(HostingDetails, RecordsWithoutHostsAndMissingRecords)
{
    const auto lonely = add_record({});
    window->records()->viewRecord(lonely);
    EXPECT_EQ(qstd(window->records()->hostingServerDetails()), "No hosting servers assigned.");
    EXPECT_TRUE(window->records()->hostingServerDialogOpen());

    // Closes the dialog and clears the error flag, so the checks after the next call can't pass or
    // fail on what the first one left behind.
    window->records()->setHostingServerDialogOpen(false);
    window->status()->setStatusIsError(false);
    window->records()->viewRecord(987654);
    EXPECT_FALSE(window->records()->hostingServerDialogOpen());
    EXPECT_EQ(qstd(window->status()->statusMessage()), "Record no longer exists");
    EXPECT_TRUE(window->status()->statusIsError());
    // The text from the earlier view is still there, so a failed view changes the status but not
    // the details.
    EXPECT_EQ(qstd(window->records()->hostingServerDetails()), "No hosting servers assigned.");
}

TEST_F(HostingDetails, HostsAreNamedAsTheServerListNamesThemAndAnUnreadableRecordIsGone)
{
    // A blank name gives way to the note column; other columns stay out.
    const auto notes = db::execute(db(), "INSERT INTO server_custom_columns(name,value_type,position) "
                                         "VALUES('Owner','text',1),('Notes','text',2)");
    ASSERT_TRUE(notes);
    ASSERT_TRUE(db::execute(db(), "UPDATE server_records SET name='' WHERE id=?1", data));
    // Inserts one row per custom column, so the server gets "value of Owner" and "value of Notes".
    // Owner has the lower position, so taking simply the first column would give the wrong
    // heading.
    ASSERT_TRUE(db::execute(db(), "INSERT INTO server_custom_values(server_id,column_id,value) "
                                  "SELECT ?1,id,'value of ' || name FROM server_custom_columns",
                            data));
    const auto record = add_record({data});
    window->records()->viewRecord(record);
    EXPECT_TRUE(qstd(window->records()->hostingServerDetails()).starts_with("value of Notes (2001:db8::7)\n"))
        << qstd(window->records()->hostingServerDetails());

    // The row still exists, but its JSON breaks off after the name's colon and can't be parsed.
    // The handler reports this just as it does a missing record.
    ASSERT_TRUE(db::execute(db(), "UPDATE operational_inventory SET data='{\"name\":' WHERE id=?1", record));
    window->records()->setHostingServerDialogOpen(false);
    window->records()->viewRecord(record);
    EXPECT_FALSE(window->records()->hostingServerDialogOpen());
    EXPECT_EQ(qstd(window->status()->statusMessage()), "Record no longer exists");
}
