// The collection handlers as the overview and the review dialog call them:
// choosing and reading the file, stepping through the items with their
// choices, and the apply with its failure kept in the dialog.

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <fstream>
#include <string>

#include "main/collection/collection_controller.h"
#include "main/navigation/navigation_controller.h"
#include "main/records/records_controller.h"
#include "main/servers/servers_controller.h"
#include "main/shell/status_controller.h"
#include "main/window/app_window.h"
#include "storage/inventory_details.h"
#include "storage/sqlite.h"
#include "support/fake_file_chooser.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using namespace pelvo;

namespace {

const char* const kTwoListeners =
    R"({"schema":1,"hostname":"web-1","os":"linux","address":"10.0.0.5","collected_at":"2025-03-01T08:00:00Z",)"
    R"("services":[{"name":"nginx","port":443,"protocol":"TCP","version":"1.24","bind":"0.0.0.0"},)"
    R"({"name":"sshd","port":22,"protocol":"TCP","version":"9.2","bind":"::"}]})";

class CollectionArea : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto ws = open_demo_database();
        ASSERT_TRUE(ws.has_value());
        workspace = std::make_shared<Workspace>(std::move(*ws));
        window->servers()->attach(workspace, std::make_shared<ServerListState>());
        window->records()->attach(workspace, {});
        co()->attach(workspace, &chooser);
    }
    CollectionController* co() { return window->collection(); }
    sqlite3* db() { return workspace->db(); }
    std::string status() { return window->status()->statusMessage().toStdString(); }
    std::string text() { return co()->collectionReviewText().toStdString(); }
    std::int64_t count(const char* sql) { return db::query_int64(db(), sql).value().value_or(-1); }
    void choose(const std::string& bytes)
    {
        chooser.answer = tmp.path() / "host.json";
        std::ofstream(*chooser.answer, std::ios::binary) << bytes;
    }
    void known_server()
    {
        ASSERT_TRUE(db::execute(db(), "INSERT INTO server_records(name,purpose,tags,ip_address,ports,environment,status) "
                                      "VALUES('old-name','Web','','10.0.0.5','22','Production','Active')")
                        .has_value());
        Details ssh;
        ssh.name = "OpenSSH";
        ssh.ports = "22";
        ssh.version = "8.0";
        ASSERT_TRUE(db::execute(db(), "INSERT INTO operational_inventory(kind,data) VALUES(0,?1)",
                                serialize_details(ssh).value())
                        .has_value());
        ASSERT_TRUE(db::exec(db(), "INSERT INTO operational_hosts(inventory_id,server_id) VALUES(1,1)").has_value());
    }
    void pick(int index)
    {
        co()->setCollectionItemIndex(index);
        co()->showCollectionItem();
    }

    std::unique_ptr<AppWindowInterface> window = new_app_window();
    WorkspaceDb workspace;
    test::FakeFileChooser chooser;
    test::TempDir tmp;
};

}  // namespace

TEST_F(CollectionArea, ImportAsksForAJsonFileAndOpensTheReviewOfItsFirstItem)
{
    choose(kTwoListeners);
    co()->importHostCollection();
    ASSERT_EQ(chooser.requests.size(), 1u);
    EXPECT_EQ(chooser.requests[0].mode, platform::FileRequest::Mode::Open);
    EXPECT_EQ(chooser.requests[0].filter_name, "PELVO host collection");
    EXPECT_EQ(chooser.requests[0].filter_extension, "json");
    EXPECT_TRUE(co()->collectionReviewOpen());
    EXPECT_EQ(co()->collectionItems(), (QStringList{"Server", "TCP 22 \u2022 *", "TCP 443 \u2022 *"}));
    EXPECT_EQ(co()->collectionItemIndex(), 0);
    EXPECT_NE(text().find("Server name: New server"), std::string::npos);
    EXPECT_EQ(count("SELECT count(*) FROM server_records"), 0);
}

TEST_F(CollectionArea, CancelledOrRefusedFilesChangeNothing)
{
    co()->importHostCollection();  // no answer: cancelled
    EXPECT_FALSE(co()->collectionReviewOpen());
    EXPECT_EQ(status(), "");

    // A review already open keeps its preview when a new file is refused.
    choose(kTwoListeners);
    co()->importHostCollection();
    ASSERT_TRUE(co()->preview().has_value());
    const auto before = co()->preview()->collection;
    choose(R"({"schema":2})");
    co()->importHostCollection();
    EXPECT_EQ(status(), "JSON data is invalid");
    EXPECT_TRUE(window->status()->statusIsError());
    ASSERT_TRUE(co()->preview().has_value());
    EXPECT_EQ(co()->preview()->collection, before);
    EXPECT_EQ(count("SELECT count(*) FROM server_records"), 0);
}

TEST_F(CollectionArea, TheSampleWorkspaceNeitherAsksNorApplies)
{
    choose(kTwoListeners);
    co()->importHostCollection();
    ASSERT_TRUE(co()->collectionReviewOpen());
    window->navigation()->setSampleMode(true);
    co()->applyCollectionImport();
    EXPECT_TRUE(co()->collectionReviewOpen());
    EXPECT_EQ(count("SELECT count(*) FROM server_records"), 0);
    co()->importHostCollection();
    EXPECT_EQ(chooser.requests.size(), 1u);
}

TEST_F(CollectionArea, ChoicesStayWithTheirItemsWhileTheUserStepsThrough)
{
    known_server();
    choose(kTwoListeners);
    co()->importHostCollection();
    pick(2);
    EXPECT_NE(text().find("TCP 443 \u2022 bind *"), std::string::npos);
    co()->setCollectionReplaceFirst(true);
    co()->storeCollectionChoices();
    pick(0);
    EXPECT_FALSE(co()->collectionReplaceFirst());
    pick(2);
    EXPECT_TRUE(co()->collectionReplaceFirst());
    EXPECT_FALSE(co()->collectionReplaceSecond());

    // A negative index is the server; past the last item nothing happens.
    pick(-3);
    EXPECT_NE(text().find("Server name: old-name"), std::string::npos);
    co()->setCollectionReplaceSecond(true);
    co()->setCollectionItemIndex(3);
    co()->storeCollectionChoices();
    co()->showCollectionItem();
    EXPECT_NE(text().find("Server name: old-name"), std::string::npos);
    EXPECT_EQ(co()->preview()->choices[0].replace_version, false);

    // Shown again, an item reads what is recorded now.
    ASSERT_TRUE(db::exec(db(), "UPDATE server_records SET name='renamed'").has_value());
    pick(0);
    EXPECT_NE(text().find("Server name: renamed"), std::string::npos);
}

TEST_F(CollectionArea, ApplyWritesWhatTheReviewShowedAndCloses)
{
    known_server();
    choose(kTwoListeners);
    co()->importHostCollection();
    pick(1);  // TCP 22, the recorded OpenSSH
    EXPECT_NE(text().find("Name: OpenSSH \u2192 sshd"), std::string::npos);
    co()->setCollectionReplaceSecond(true);
    co()->storeCollectionChoices();
    co()->applyCollectionImport();
    EXPECT_FALSE(co()->collectionReviewOpen());
    EXPECT_FALSE(co()->preview().has_value());
    EXPECT_EQ(status(), "Collection imported. Existing fields were preserved unless selected; review proposed services.");
    EXPECT_FALSE(window->status()->statusIsError());
    auto ssh = parse_details(db::query_text(db(), "SELECT data FROM operational_inventory WHERE id=1").value().value());
    EXPECT_EQ(ssh->name, "OpenSSH");
    EXPECT_EQ(ssh->version, "9.2");
    EXPECT_EQ(count("SELECT count(*) FROM operational_inventory"), 2);
    EXPECT_EQ(count("SELECT count(*) FROM app_settings WHERE key='host_collection:10.0.0.5'"), 1);
    // The review is over: a second confirmation does nothing.
    co()->applyCollectionImport();
    EXPECT_EQ(count("SELECT count(*) FROM operational_inventory"), 2);
}

TEST_F(CollectionArea, AFailedApplyKeepsTheDialogAndItsChoices)
{
    known_server();
    choose(kTwoListeners);
    co()->importHostCollection();
    co()->setCollectionReplaceFirst(true);
    co()->storeCollectionChoices();
    ASSERT_TRUE(db::exec(db(), "UPDATE server_records SET tags='moved'").has_value());
    co()->applyCollectionImport();
    EXPECT_TRUE(co()->collectionReviewOpen());
    EXPECT_EQ(text(), "Import was not applied: Import data is invalid: Assets changed after preview. Reopen the "
                      "collection and review again.");
    EXPECT_TRUE(window->status()->statusIsError());
    ASSERT_TRUE(co()->preview().has_value());
    EXPECT_TRUE(co()->preview()->choices[0].replace_name);
    EXPECT_EQ(count("SELECT count(*) FROM operational_inventory"), 1);

    // Closed, a stored preview is not applied.
    co()->setCollectionReviewOpen(false);
    co()->applyCollectionImport();
    EXPECT_EQ(db::query_text(db(), "SELECT name FROM server_records").value(), "old-name");

    // Opened again, the new snapshot holds and the apply goes through.
    co()->importHostCollection();
    co()->applyCollectionImport();
    EXPECT_FALSE(co()->collectionReviewOpen());
    EXPECT_EQ(count("SELECT count(*) FROM operational_inventory"), 2);
}

TEST_F(CollectionArea, AServiceShownAfterItWasHiddenSaysWhyInTheDialog)
{
    known_server();
    choose(kTwoListeners);
    co()->importHostCollection();
    ASSERT_TRUE(db::exec(db(), "UPDATE operational_inventory SET hidden=1").has_value());
    pick(1);
    EXPECT_EQ(text(), "Import was not applied: Import data is invalid: A matching service is hidden. Restore or "
                      "resolve it before importing.");
    EXPECT_TRUE(window->status()->statusIsError());
    EXPECT_TRUE(co()->collectionReviewOpen());
}
