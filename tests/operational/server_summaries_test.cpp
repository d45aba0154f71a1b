// Server display names as the inventory and asset views show them.

#include <gtest/gtest.h>

#include "store_fixture.h"
#include "operational/server_summaries.h"
#include "support/server_lists.h"

using namespace pelvo;
using namespace pelvo::optest;

TEST(ServerDisplayName, FallbackOrder)
{
    const std::vector<std::string> columns{"Rack", " Notes ", "备注"};
    struct Case {
        const char* name;
        test::PlainServer server;
        std::string shown;
    };
    const Case cases[] = {
        {"stored name", {.name = "web-1", .ip_address = "10.0.0.1", .purpose = "p"}, "web-1"},
        {"imported uses note column",
         {.name = "Imported", .ip_address = "10.0.0.1", .purpose = "p", .custom_values = {"r1", " mail relay ", "x"}},
         "mail relay"},
        {"first non-empty note column wins",
         {.name = "", .ip_address = "10.0.0.1", .purpose = "p", .custom_values = {"r1", "  ", "备注值"}},
         "备注值"},
        {"name equal to ip uses purpose", {.name = "10.0.0.1", .ip_address = "10.0.0.1", .purpose = "backup target"},
         "backup target"},
        {"imported purpose falls to ip",
         {.name = "imported", .ip_address = "10.0.0.1", .purpose = "IMPORTED", .custom_values = {"", "", ""}},
         "10.0.0.1"},
        {"blank name, purpose equal to ip", {.name = "  ", .ip_address = "10.0.0.1", .purpose = "10.0.0.1"},
         "10.0.0.1"},
        {"longer than imported is a name", {.name = "imported2", .ip_address = "10.0.0.1"}, "imported2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ServerList list = test::server_list({c.server});
        EXPECT_EQ(server_display_name(list.front(), columns), c.shown);
    }
}

class ServerSummaries : public Store {};

TEST_F(ServerSummaries, ListsDisplayNamesByVisibility)
{
    run("INSERT INTO server_custom_columns(id, name, position) VALUES (1, 'notes', 0);"
        "INSERT INTO server_records(id, name, purpose, ip_address, ports, position) VALUES "
        "(1, 'imported', 'imported', '10.0.0.1', '22', 0), (2, 'db', 'db', '10.0.0.2', '22', 1),"
        "(3, '', 'old box', '10.0.0.3', '22', 2);"
        "INSERT INTO server_custom_values VALUES (1, 1, 'mail relay');"
        "UPDATE server_records SET archived_at = CURRENT_TIMESTAMP WHERE id = 3;");
    auto active = list_server_summaries(db(), false);
    auto archived = list_server_summaries(db(), true);
    ASSERT_TRUE(active && archived);
    ASSERT_EQ(active->size(), 2u);
    EXPECT_EQ((*active)[0].name(), "mail relay");
    EXPECT_EQ((*active)[1].name(), "db");
    ASSERT_EQ(archived->size(), 1u);
    EXPECT_EQ((*archived)[0].name(), "old box");
    EXPECT_EQ(one("SELECT name FROM server_records WHERE id = 1"), "imported");

    // Both lists from one read are the two lists read apart, under either naming.
    for (const auto naming : {ServerNaming::Display, ServerNaming::WithoutNotes}) {
        auto both = list_all_server_summaries(db(), naming);
        auto apart_active = list_server_summaries(db(), false, naming);
        auto apart_archived = list_server_summaries(db(), true, naming);
        ASSERT_TRUE(both && apart_active && apart_archived);
        EXPECT_EQ(both->active, *apart_active);
        EXPECT_EQ(both->archived, *apart_archived);
    }
}
