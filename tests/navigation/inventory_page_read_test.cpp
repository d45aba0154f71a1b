// A page that lists the inventory, the work page, the map pages and the
// servers page read their lists on a worker the first time they show: the
// page says it is loading until its lists come, and a change written while
// the worker read is shown, not lost.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "main/navigation/pages.h"
#include "operational/inventory_save.h"
#include "storage/servers.h"
#include "storage/sqlite.h"
#include "storage/work_items.h"
#include "storage/work_save.h"
#include "storage/workspace.h"
#include "storage/workspace_page.h"
#include "support/other_program.h"
#include "support/posted_result.h"
#include "support/session_fixture.h"
#include "support/statement_trace.h"

using namespace pelvo;
using pelvo::test::BeforeThePostedResult;
using pelvo::test::SessionTest;

namespace {

ServerInput proposing_server(std::string name, std::string ip)
{
    return {.name = std::move(name), .tags = {"prod"}, .ip_address = std::move(ip), .ports = "22",
            .environment = "production", .status = "active", .purpose = ""};
}

void save_inventory(sqlite3* db, int kind, std::string name)
{
    Details d;
    d.name = std::move(name);
    auto saved = save_inventory_record(db, 0, kind, std::move(d), {}, CredentialChange::keep(), std::nullopt);
    ASSERT_TRUE(saved.has_value()) << saved.error().debug();
}

class InventoryPageRead : public SessionTest {
protected:
    // A server (with the SSH service its port proposes), a service and a
    // domain, restored on the settings page.
    void start_on_settings()
    {
        session.reset();
        std::filesystem::remove_all(m_dir.path() / "data");
        Workspace ws = open_fresh();
        ASSERT_TRUE(save_server(ws.db(), false, 0, proposing_server("web-1", "10.0.0.1"), std::nullopt));
        save_inventory(ws.db(), kServiceKind, "billing");
        save_inventory(ws.db(), kDomainKind, "example.org");
        ASSERT_TRUE(save_work_with_scope(ws.db(), false, 0, WorkItemInput{.title = "Renew the certificate", .priority = "P1"}, {}));
        ASSERT_TRUE(save_workspace_page(ws.db(), Pages::Settings));
        start(std::move(ws));
    }
    int record_rows() { return static_cast<int>(window().records()->recordGridRows().size()); }
    int map_entries() { return static_cast<int>(window().map()->mapResourceKeys().size()); }
};

}  // namespace

TEST_F(InventoryPageRead, AFirstShowSaysItIsLoadingUntilTheWorkersReadComes)
{
    struct Case {
        int page;
        const char* name;
        std::function<int(AppWindowInterface&)> shown;
    };
    const auto directory = [](AppWindowInterface& w) { return w.directory()->directorySummary().isEmpty() ? 0 : 1; };
    const auto grid = [](AppWindowInterface& w) { return static_cast<int>(w.directory()->directoryGridRows().size()); };
    const auto records = [](AppWindowInterface& w) { return static_cast<int>(w.records()->recordGridRows().size()); };
    // The work page's items and its editor's choice lists come with one read.
    const auto work = [](AppWindowInterface& w) {
        return std::min(w.work()->workRows().size(), w.work()->workServerChoices().size());
    };
    const auto map = [](AppWindowInterface& w) { return static_cast<int>(w.map()->mapResourceKeys().size()); };
    const auto servers = [](AppWindowInterface& w) { return static_cast<int>(w.servers()->serverRows().size()); };
    const Case cases[] = {
        {Pages::Overview, "overview", directory}, {Pages::Assets, "assets", grid},
        {Pages::Reminders, "reminders", directory}, {Pages::Services, "services", records},
        {Pages::Domains, "domains", records}, {Pages::Work, "work", work},
        {Pages::Businesses, "businesses", map}, {Pages::AssetMap, "asset map", map},
        {Pages::Servers, "servers", servers},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start_on_settings();
        auto& w = window();
        QSignalSpy loading(w.navigation(), &NavigationController::pageLoadingChanged);
        // The page's slot follows both: a page that changes before it says it
        // is loading is made without its lists and dropped at once.
        std::vector<bool> loading_at_change;
        QObject::connect(w.navigation(), &NavigationController::currentPageChanged, w.navigation(),
                         [&] { loading_at_change.push_back(w.navigation()->pageLoading()); });
        w.navigation()->openPage(c.page);
        EXPECT_EQ(w.navigation()->currentPage(), c.page);
        EXPECT_TRUE(w.navigation()->pageLoading());
        EXPECT_EQ(loading_at_change, std::vector<bool>{true});
        EXPECT_EQ(c.shown(w), 0);
        EXPECT_EQ(read_workspace_page(db()), c.page);

        ASSERT_TRUE(wait_page_loaded());
        EXPECT_GT(c.shown(w), 0);
        EXPECT_EQ(loading.count(), 2);  // loading, then loaded once
        EXPECT_EQ(w.status()->statusMessage(), "");

        // Shown again with nothing written: the lists are at hand.
        w.navigation()->openPage(Pages::Settings);
        w.navigation()->openPage(c.page);
        EXPECT_FALSE(w.navigation()->pageLoading());
        EXPECT_GT(c.shown(w), 0);
        EXPECT_EQ(loading.count(), 2);
    }
}

// The reminders' marks and due work come with the directory's read on the
// worker: the window's connection reads neither, and the page lists them.
TEST_F(InventoryPageRead, TheRemindersComeWithTheDirectorysRead)
{
    for (const int page : {Pages::Reminders, Pages::Overview}) {
        SCOPED_TRACE(page);
        start_on_settings();
        ASSERT_TRUE(db::exec(db(), "UPDATE work_items SET due_at=date('now','localtime') "
                                   "WHERE title='Renew the certificate';"
                                   "INSERT INTO work_items(title,kind,status,due_at) "
                                   "VALUES('Finished','task','done',date('now','localtime'))"));
        const QString due = QStringLiteral("work:%1")
                                .arg(db::query_int64(db(), "SELECT id FROM work_items WHERE title=?1",
                                                     std::string("Renew the certificate"))
                                         .value()
                                         .value_or(0));
        test::StatementTrace trace(db());
        window().navigation()->openPage(page);
        ASSERT_TRUE(wait_page_loaded());
        EXPECT_EQ(trace.reads_of("work_items"), 0);
        EXPECT_EQ(trace.reads_of("reminder_reviews"), 0);
        QStringList keys;
        for (const auto& row : window().directory()->reminderRows().rows())
            keys.append(row.key);
        EXPECT_EQ(keys, QStringList{due});
        EXPECT_EQ(window().directory()->openReminderCount(), 1);

        // A change to what they read is read here on the next rebuild.
        ASSERT_TRUE(db::exec(db(), "UPDATE work_items SET status='done' WHERE title='Renew the certificate'"));
        window().directory()->refreshAssetDirectory();
        EXPECT_EQ(window().directory()->openReminderCount(), 0);
        EXPECT_GT(trace.reads_of("work_items"), 0);
    }
}

TEST_F(InventoryPageRead, APageOpenedWhileTheReadRunsTakesItsTurn)
{
    start_on_settings();
    auto& w = window();
    // The overview's read serves the domains too: a page opened meanwhile
    // loads with it, and a page that shows no inventory leaves it alone.
    w.navigation()->openPage(Pages::Overview);
    ASSERT_TRUE(w.navigation()->pageLoading());
    w.navigation()->openPage(Pages::Sites);
    EXPECT_FALSE(w.navigation()->pageLoading());
    w.navigation()->openPage(Pages::Domains);
    EXPECT_TRUE(w.navigation()->pageLoading());
    ASSERT_TRUE(wait_page_loaded());
    EXPECT_EQ(w.navigation()->currentPage(), Pages::Domains);
    EXPECT_EQ(record_rows(), 1);
    w.navigation()->openPage(Pages::Overview);
    EXPECT_FALSE(w.navigation()->pageLoading());
    EXPECT_FALSE(w.directory()->directorySummary().isEmpty());
}

TEST_F(InventoryPageRead, MovingBetweenTheMapsTwoViewsKeepsThePage)
{
    start_on_settings();
    auto& w = window();
    w.navigation()->openPage(Pages::Businesses);
    ASSERT_TRUE(wait_page_loaded());
    const int before = map_entries();
    // The page shown stays made: the other view reads here what moved.
    save_inventory(db(), kDomainKind, "example.net");
    w.navigation()->openPage(Pages::AssetMap);
    EXPECT_FALSE(w.navigation()->pageLoading());
    EXPECT_EQ(map_entries(), before + 1);
}

TEST_F(InventoryPageRead, AServerListReadForAPageLeftMeanwhileIsKept)
{
    // Left for a page that reads too: that page loads with its own read,
    // and the servers page shown later reads nothing.
    start_on_settings();
    auto& w = window();
    w.navigation()->openPage(Pages::Servers);
    ASSERT_TRUE(w.navigation()->pageLoading());
    w.navigation()->openPage(Pages::Overview);
    ASSERT_TRUE(w.navigation()->pageLoading());
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.servers()->serverRows().size() == 1; }, 20000));
    ASSERT_TRUE(wait_page_loaded());
    EXPECT_EQ(w.navigation()->currentPage(), Pages::Overview);
    EXPECT_FALSE(w.directory()->directorySummary().isEmpty());
    w.navigation()->openPage(Pages::Servers);
    EXPECT_FALSE(w.navigation()->pageLoading());
    EXPECT_EQ(w.servers()->serverRows().size(), 1);
}

TEST_F(InventoryPageRead, AChangeWrittenWhileTheWorkerReadIsShown)
{
    const auto on_other_connection = [](const std::filesystem::path& file, const std::function<void(sqlite3*)>& write) {
        auto other = test::other_program_connection(file);
        ASSERT_TRUE(other.has_value());
        write(other->get());
    };
    const auto domain = [](sqlite3* db) { save_inventory(db, kDomainKind, "example.net"); };
    const auto server = [](sqlite3* db) {
        ASSERT_TRUE(save_server(db, false, 0, proposing_server("web-2", "10.0.0.2"), std::nullopt));
    };
    const auto work_item = [](sqlite3* db) {
        ASSERT_TRUE(save_work_with_scope(db, false, 0, WorkItemInput{.title = "Rotate the keys", .priority = "P2"}, {}));
    };
    const auto records = [](AppWindowInterface& w) { return static_cast<int>(w.records()->recordGridRows().size()); };
    const auto servers = [](AppWindowInterface& w) { return static_cast<int>(w.servers()->serverRows().size()); };
    // The first-run items aside: the item made before and the one written meanwhile.
    const auto work = [](AppWindowInterface& w) {
        return static_cast<int>(std::ranges::count_if(w.work()->workRows().rows(), [](const WorkRow& r) {
            return r.title == "Renew the certificate" || r.title == "Rotate the keys";
        }));
    };
    struct Case {
        const char* name;
        int page;
        std::function<void(sqlite3*)> write;
        std::function<int(AppWindowInterface&)> shown;
        bool elsewhere;
        int with_the_change;
    };
    // The map's resources: the server, its SSH service, the service and the
    // domains.
    const auto map = [](AppWindowInterface& w) { return static_cast<int>(w.map()->mapResourceKeys().size()); };
    const Case cases[] = {
        {"a domain on the window's connection", Pages::Domains, domain, records, false, 2},
        {"a domain on another connection", Pages::Domains, domain, records, true, 2},
        {"a domain on the map, on the window's connection", Pages::AssetMap, domain, map, false, 5},
        {"a domain on the map, on another connection", Pages::AssetMap, domain, map, true, 5},
        {"a server on the window's connection", Pages::Servers, server, servers, false, 2},
        {"a server on another connection", Pages::Servers, server, servers, true, 2},
        {"a work item on the window's connection", Pages::Work, work_item, work, false, 2},
        {"a work item on another connection", Pages::Work, work_item, work, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start_on_settings();
        auto& w = window();
        const std::filesystem::path file = session->cells.workspace->path.value();
        w.navigation()->openPage(c.page);
        ASSERT_TRUE(w.navigation()->pageLoading());
        // Written after the worker read, before the window takes its read.
        BeforeThePostedResult write([&] {
            if (c.elsewhere)
                on_other_connection(file, c.write);
            else
                c.write(db());
        });
        ASSERT_TRUE(wait_page_loaded());
        ASSERT_TRUE(write.ran());
        EXPECT_EQ(c.shown(w), c.with_the_change);
        // And it stays: the next show reads nothing and still shows it.
        w.navigation()->openPage(Pages::Settings);
        w.navigation()->openPage(c.page);
        EXPECT_FALSE(w.navigation()->pageLoading());
        EXPECT_EQ(c.shown(w), c.with_the_change);
    }
}
