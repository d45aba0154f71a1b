// A search or filter typed while another program holds the workspace file's
// lock: the list keeps what it showed, the window says why where the page
// shows its messages, and the results come by themselves once the lock goes.

#include <gtest/gtest.h>

#include <QTest>

#include <functional>

#include "main/navigation/pages.h"
#include "main/shell/window_shell.h"
#include "main/window/status_line.h"
#include "discovery/discovery_report.h"
#include "discovery/discovery_store.h"
#include "operational/inventory_save.h"
#include "storage/inventory_details.h"
#include "storage/servers.h"
#include "storage/sites.h"
#include "storage/work_save.h"
#include "storage/workspace.h"
#include "topology/topology_store.h"
#include "support/other_program.h"
#include "support/session_fixture.h"
#include "support/window_stalls.h"

using namespace pelvo;
using pelvo::test::SessionTest;
using pelvo::test::Stalls;

namespace {

// The tag is a parameter because the tag filter case needs the two servers to differ in it:
// "staging" has to match one of them.
ServerInput searched_server(std::string name, std::string ip, std::string tag)
{
    return {.name = std::move(name), .tags = {std::move(tag)}, .ip_address = std::move(ip), .ports = "22",
            .environment = "production", .status = "active", .purpose = ""};
}

// The server the services filter picks.
int g_web1 = 0;

// Built from the pointer and the size, so the text need not end in a null character.
QString view_waits_text() { return QString::fromUtf8(kViewWaitsText.data(), qsizetype(kViewWaitsText.size())); }

// Like the helpers below, gives the names in the order the rows stand in. Comparing two such lists
// therefore notices a changed order as well as a row gained or lost.
QStringList server_names(AppWindowInterface& w)
{
    QStringList out;
    for (const auto& row : w.servers()->serverRows().rows())
        out.append(QString::fromStdString(std::string(row.record().name())));
    return out;
}
QStringList bookmark_names(AppWindowInterface& w)
{
    QStringList out;
    for (const auto& row : w.sites()->siteRows().rows())
        out.append(QString::fromStdString(row.record->name));
    return out;
}
// A grid row has no name field to read here, so its first cell stands for the service.
QStringList service_names(AppWindowInterface& w)
{
    QStringList out;
    for (const auto& row : w.records()->recordGridRows().rows())
        out.append(GridRow(row).cells.value(0));
    return out;
}
QStringList asset_names(AppWindowInterface& w)
{
    QStringList out;
    for (const auto& row : w.directory()->directoryGridRows().rows())
        out.append(row.cells.value(0));
    return out;
}
// The labels of the map's search results, not the resources drawn on the map. They have to be
// there for an empty search too, since the test wants a longer list before the search than after
// it.
QStringList map_results(AppWindowInterface& w) { return w.map()->resourceSearchLabels(); }
QStringList business_names(AppWindowInterface& w)
{
    QStringList out;
    for (const auto& row : w.map()->mapBusinessRows().rows())
        out.append(row.name);
    return out;
}
QStringList observation_titles(AppWindowInterface& w)
{
    QStringList out;
    for (const auto& row : w.discovery()->discoveryRows().rows())
        out.append(row.title);
    return out;
}
QStringList work_item_titles(AppWindowInterface& w)
{
    QStringList out;
    for (const auto& row : w.work()->workRows().rows())
        out.append(row.title);
    return out;
}

// A row of the table. The test reads shown before the search, twice under the lock and again after
// it, while search is called once. found has to be smaller than the unfiltered number of rows, or
// the end of the test could not tell the results from the old list.
struct LockedSearchCase {
    const char* name;
    int page;
    // The search or filter, as the page's field or choice asks for it.
    std::function<void(AppWindowInterface&)> search;
    // What the list shows.
    std::function<QStringList(AppWindowInterface&)> shown;
    // How many rows it shows once the search came.
    qsizetype found;
    // The page shows the status line itself; else the window's message
    // line below the page does.
    bool own_line;
};

// gtest finds this by the argument's type and prints the case's name in place of the struct's raw
// bytes.
void PrintTo(const LockedSearchCase& c, std::ostream* out) { *out << c.name; }

// Seeds enough rows that each search in the table leaves some out, then sets up the two sides of
// the test: the window with its shell, and a second connection to the same file that takes the
// lock.
class LockedSearch : public SessionTest, public ::testing::WithParamInterface<LockedSearchCase> {
protected:
    // Two servers (one tagged "staging"), each with the SSH service its
    // port proposes, two bookmarks, two services (billing on web-1) and two
    // work items, two businesses and a discovery run's two findings.
    void SetUp() override
    {
        Workspace ws = open_fresh();
        auto web1 = save_server(ws.db(), false, 0, searched_server("web-1", "10.0.0.1", "prod"), std::nullopt);
        ASSERT_TRUE(web1);
        // Kept in a global because the table's functions are built before a fixture exists. They
        // read it when the search runs, after this line has set it.
        g_web1 = int(*web1);
        ASSERT_TRUE(save_server(ws.db(), false, 0, searched_server("web-2", "10.0.0.2", "staging"), std::nullopt));
        for (const char* name : {"billing", "payroll"}) {
            Details service;
            service.name = name;
            std::vector<std::int64_t> hosts;
            // Compared as a string_view, since comparing two const char pointers would compare
            // addresses. With billing alone tied to web-1, the server filter finds two of the four
            // services: billing and the SSH service of web-1.
            if (std::string_view(name) == "billing")
                hosts.push_back(g_web1);
            ASSERT_TRUE(save_inventory_record(ws.db(), 0, kServiceKind, std::move(service), hosts,
                                              CredentialChange::keep(), std::nullopt));
        }
        for (const char* name : {"wiki", "docs"})
            ASSERT_TRUE(save_site(ws.db(), false, 0,
                                  {.name = name, .url = std::string("https://") + name + ".example",
                                   .environment = "production", .status = "active"}));
        for (const char* name : {"Finance", "Sales"})
            ASSERT_TRUE(save_business(ws.db(), 0, name, "", "", std::nullopt));
        // The two findings differ in kind, so the kind filter in the last case of the table leaves
        // one of them.
        DiscoveryReport found{.input_url = "https://shop.example.com/", .host = "shop.example.com"};
        found.observations.push_back(new_report_observation("ip-candidate", "198.20.0.1", "dns", "", 70));
        found.observations.push_back(new_report_observation("dns-record", "shop.example.com MX", "dns", "", 70));
        ASSERT_TRUE(save_discovery_run(ws.db(), found));
        for (const char* title : {"Patch web-1", "Renew the certificate"})
            ASSERT_TRUE(save_work_with_scope(ws.db(), false, 0, WorkItemInput{.title = title, .priority = "P2"}, {}));
        start(std::move(ws));
        // The change check, as the window runs it.
        shell.setApp(&window());
        // Connected after the session has started, to the file the session itself has open, so
        // that the lock taken here stands in the way of the window's reads.
        auto other = test::other_program_connection(session->cells.workspace->path.value());
        ASSERT_TRUE(other.has_value());
        m_other = std::move(*other);
    }
    // Holds the message line below the page; the test asks it whether that line is showing.
    WindowShell shell;
    db::Connection m_other;
};

}  // namespace

// The search is asked for once, under the lock. From there the test just runs the event loop, so
// the message, the results and the end of the message all have to come without another call.
TEST_P(LockedSearch, KeepsTheListSaysWhyAndShowsTheResultsOnceTheLockGoes)
{
    const LockedSearchCase& c = GetParam();
    auto& nav = *window().navigation();
    // The page is opened and loaded while the file is free, so that what meets the lock later is
    // the search and not the page's first read.
    nav.openPage(c.page);
    ASSERT_TRUE(wait_page_loaded());
    const QStringList before = c.shown(window());
    // Strictly more rows than the search finds: 2 against 1 for the servers, 4 against 2 for the
    // services on web-1. With equal numbers the last wait would succeed on the old list.
    ASSERT_GT(before.size(), c.found);

    // Nothing is written in this transaction, so a list that is shorter after the commit owes it
    // to the search and not to changed data.
    ASSERT_TRUE(db::exec(m_other.get(), "BEGIN EXCLUSIVE"));
    Stalls stalls;
    c.search(window());
    EXPECT_LE(stalls.longest_ms, 50) << "the window waited for the lock";
    // Looked at before the event loop runs again, which catches a list emptied by the search call
    // itself. The same check after the wait below catches one emptied by a later refresh.
    EXPECT_EQ(c.shown(window()), before) << "the list changed under the lock";
    // At once, or at the refresh timer's tick for a list read by it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window().status()->statusMessage() == view_waits_text(); }, 3000))
        << window().status()->statusMessage().toStdString();
    EXPECT_EQ(c.shown(window()), before) << "the list changed under the lock";
    // Waiting for the lock is told as a plain message; the error state stays off.
    EXPECT_FALSE(window().status()->statusIsError());
    // Where the page's messages show: its own line, or the window's.
    EXPECT_EQ(shell.windowMessageShown(), !c.own_line) << "the text is not shown on this page";

    ASSERT_TRUE(db::exec(m_other.get(), "COMMIT"));
    // Waits on the number of rows alone, and on failure prints the names that are shown instead.
    EXPECT_TRUE(QTest::qWaitFor([&] { return c.shown(window()).size() == c.found; }, 5000))
        << c.shown(window()).join(", ").toStdString();
    // The message has to be gone by the time the results are in, from the status line and from the
    // window's line alike.
    EXPECT_EQ(window().status()->statusMessage(), "");
    EXPECT_FALSE(shell.windowMessageShown());
}

// The functions capture nothing and get the window as an argument, because the table is built
// before there is one. The case names become part of the test names, so they have to be unique and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Searches, LockedSearch,
    ::testing::Values(
        LockedSearchCase{"ServersSearch", Pages::Servers, [](AppWindowInterface& w) { w.servers()->searchServers("web-2"); },
                         server_names, 1, false},
        LockedSearchCase{"ServersTagFilter", Pages::Servers,
                         [](AppWindowInterface& w) { w.servers()->filterServersByTag("staging"); }, server_names, 1, false},
        LockedSearchCase{"BookmarksSearch", Pages::Sites, [](AppWindowInterface& w) { w.sites()->searchSites("wiki"); },
                         bookmark_names, 1, false},
        LockedSearchCase{"ServicesSearch", Pages::Services,
                         [](AppWindowInterface& w) { w.records()->searchRecords("payroll"); }, service_names, 1, false},
        LockedSearchCase{"ServicesServerFilter", Pages::Services,
                         [](AppWindowInterface& w) { w.records()->filterRecordsByServer(g_web1); },
                         service_names, 2, false},
        LockedSearchCase{"WorkSearch", Pages::Work,
                         [](AppWindowInterface& w) {
                             // The text goes in first and filterWork then asks for the list.
                             // "certificate" is in the title of one of the two work items.
                             w.work()->setProperty("workSearchText", QStringLiteral("certificate"));
                             w.work()->filterWork();
                         },
                         work_item_titles, 1, true},
        // As the page's filter field asks: the refresh timer reads it.
        LockedSearchCase{"AssetsFilter", Pages::Assets,
                         [](AppWindowInterface& w) {
                             // The request does not bring the list itself, so the message may take
                             // until the timer's tick; the 3 s wait in the test allows for that.
                             w.directory()->setDirectorySearchText(QStringLiteral("payroll"));
                             w.directory()->requestDirectoryRefresh();
                         },
                         asset_names, 1, true},
        LockedSearchCase{"AssetMapSearch", Pages::AssetMap,
                         [](AppWindowInterface& w) {
                             // Sets the text before asking for the refresh. "payroll" is the name
                             // of one seeded service and of no server or business.
                             w.map()->setMapSearch(QStringLiteral("payroll"));
                             w.map()->refreshMapIfChanged();
                         },
                         map_results, 1, false},
        LockedSearchCase{"BusinessesSearch", Pages::Businesses,
                         [](AppWindowInterface& w) {
                             // Typed in lower case while the business is called Sales, so this
                             // case also needs the search to ignore case.
                             w.map()->setMapBusinessSearch(QStringLiteral("sales"));
                             w.map()->reloadMap();
                         },
                         business_names, 1, false},
        LockedSearchCase{"DiscoveryKindFilter", Pages::Overview,
                         [](AppWindowInterface& w) { w.discovery()->setProperty("discoveryKindFilter", 4); },
                         observation_titles, 1, true}),
    [](const ::testing::TestParamInfo<LockedSearchCase>& info) { return std::string(info.param.name); });
