// Each page reads its lists when it is shown, not at start-up, and a page
// shown again after a change made elsewhere shows the change.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include "main/navigation/page_table.h"
#include "main/navigation/pages.h"
#include "storage/servers.h"
#include "storage/sites.h"
#include "storage/sqlite.h"
#include "storage/work_items.h"
#include "storage/work_save.h"
#include "storage/workspace.h"
#include "storage/workspace_page.h"
#include "support/other_program.h"
#include "support/session_fixture.h"
#include "support/statement_trace.h"

using namespace pelvo;
using pelvo::test::SessionTest;

namespace {

ServerInput server_named(std::string name, std::string ip)
{
    return {.name = std::move(name), .tags = {"prod"}, .ip_address = std::move(ip), .ports = "22",
            .environment = "production", .status = "active", .purpose = ""};
}

SiteInput site_named(std::string name)
{
    return {.name = name, .url = "https://" + name + ".example", .environment = "production", .status = "active",
            .purpose = "", .tags = {}};
}

// Whether the bookmark list's own statement ran: other statements read the
// table too (the guide asks whether any bookmark exists).
bool reads_site_list(const test::StatementTrace& trace)
{
    return std::ranges::any_of(trace.statements(), [](const std::string& sql) {
        return sql.starts_with("SELECT id,name,url,environment,status,purpose,tags FROM sites");
    });
}

class PageReads : public SessionTest {
protected:
    // A workspace with one server, one bookmark and one work item, restored
    // on `page`; the window's connection is traced from the start.
    void start_on(int page)
    {
        trace.reset();
        Workspace ws = open_fresh();
        ASSERT_TRUE(save_server(ws.db(), false, 0, server_named("web-1", "10.0.0.1"), std::nullopt));
        ASSERT_TRUE(save_site(ws.db(), false, 0, site_named("docs")));
        ASSERT_TRUE(save_work_with_scope(ws.db(), false, 0, WorkItemInput{.title = "Patch web-1", .priority = "P2"}, {}));
        ASSERT_TRUE(save_workspace_page(ws.db(), page));
        trace.emplace(ws.db());
        start(std::move(ws));
    }
    // Whether each list was read on the window's connection since the trace
    // began or was last cleared.
    bool servers_read() const
    {
        return std::ranges::count(trace->statements(), std::string(kServerListServersSql)) > 0;
    }
    bool sites_read() const { return reads_site_list(*trace); }
    int server_rows() { return static_cast<int>(window().servers()->serverRows().size()); }
    int site_rows() { return static_cast<int>(window().sites()->siteRows().size()); }
    int work_rows() { return static_cast<int>(window().work()->workRows().size()); }

    std::optional<test::StatementTrace> trace;
};

}  // namespace

TEST_F(PageReads, StartUpReadsOnlyTheRestoredPagesLists)
{
    start_on(Pages::Settings);
    auto& w = window();
    EXPECT_EQ(server_rows(), 0);
    EXPECT_FALSE(servers_read());
    EXPECT_EQ(site_rows(), 0);
    EXPECT_FALSE(sites_read());
    EXPECT_EQ(work_rows(), 0);
    const auto stored_items = db::query_int64(db(), "SELECT count(*) FROM work_items");
    ASSERT_TRUE(stored_items && *stored_items);
    EXPECT_TRUE(w.preferences()->priorityOptions().isEmpty());
    EXPECT_EQ(w.directory()->directoryGridRows().size(), 0);
    // The guide still knows the workspace is not empty.
    EXPECT_FALSE(w.navigation()->guideOpen());

    // Each page shows its own the first time it opens.
    w.navigation()->openPage(Pages::Servers);
    ASSERT_TRUE(wait_page_loaded());
    EXPECT_EQ(server_rows(), 1);
    EXPECT_EQ(site_rows(), 0);
    EXPECT_FALSE(sites_read());
    w.navigation()->openPage(Pages::Sites);
    EXPECT_EQ(site_rows(), 1);
    EXPECT_EQ(w.status()->statusMessage(), "");
    w.navigation()->openPage(Pages::Work);
    ASSERT_TRUE(wait_page_loaded());
    EXPECT_EQ(work_rows(), **stored_items);
    EXPECT_FALSE(w.preferences()->priorityOptions().isEmpty());
    EXPECT_EQ(w.work()->scopeHintText(), "Add a project or resource scope");
}

TEST_F(PageReads, APageShownAgainShowsWhatChangedWhileItWasHidden)
{
    start_on(Pages::Servers);
    auto& w = window();
    ASSERT_EQ(server_rows(), 1);
    w.navigation()->openPage(Pages::Sites);
    ASSERT_EQ(site_rows(), 1);
    w.navigation()->openPage(Pages::Work);
    ASSERT_TRUE(wait_page_loaded());
    const int items = work_rows();

    // Changes written while the pages are hidden (as an import or a restore
    // from another page writes them).
    w.navigation()->openPage(Pages::Settings);
    ASSERT_TRUE(save_server(db(), false, 0, server_named("db-1", "10.0.0.2"), std::nullopt));
    ASSERT_TRUE(save_site(db(), false, 0, site_named("wiki")));
    ASSERT_TRUE(save_work_with_scope(db(), false, 0, WorkItemInput{.title = "Rotate keys", .priority = "P1"}, {}));
    w.navigation()->openPage(Pages::Servers);
    ASSERT_TRUE(wait_page_loaded());
    EXPECT_EQ(server_rows(), 2);
    w.navigation()->openPage(Pages::Sites);
    EXPECT_EQ(site_rows(), 2);
    w.navigation()->openPage(Pages::Work);
    ASSERT_TRUE(wait_page_loaded());
    EXPECT_EQ(work_rows(), items + 1);
}

TEST_F(PageReads, SwitchingPagesAloneReadsNoListAgain)
{
    start_on(Pages::Sites);
    auto& w = window();
    ASSERT_EQ(site_rows(), 1);
    ASSERT_TRUE(sites_read());
    trace->clear();
    // Each switch remembers the page, a write of its own that no list shows.
    for (int page : {Pages::Servers, Pages::Settings, Pages::Sites, Pages::Work, Pages::Sites})
        w.navigation()->openPage(page);
    EXPECT_FALSE(sites_read());
    EXPECT_EQ(site_rows(), 1);

    // A real change still shows on the next visit. Saved as the user saves,
    // waiting out the page reads the switches started.
    w.navigation()->openPage(Pages::Settings);
    ASSERT_TRUE(db::save_when_unlocked([&] { return save_site(db(), false, 0, site_named("wiki")); }));
    w.navigation()->openPage(Pages::Sites);
    EXPECT_EQ(site_rows(), 2);
}

TEST_F(PageReads, AChangeMadeElsewhereWaitsForAPageNeverShown)
{
    start_on(Pages::Settings);
    auto& w = window();
    // A custom field asks the server list to follow; unread, it waits.
    w.preferences()->setNewCustomFieldName("Rack");
    w.preferences()->addCustomField();
    ASSERT_EQ(w.status()->statusMessage(), "Custom field added");
    EXPECT_EQ(server_rows(), 0);
    w.navigation()->openPage(Pages::Servers);
    ASSERT_TRUE(wait_page_loaded());
    EXPECT_EQ(server_rows(), 1);
    EXPECT_TRUE(w.servers()->serverColumnTitles().contains("Rack"));
}

TEST_F(PageReads, TheRestoredPageReadsAfterTheWindowShows)
{
    // The session as the program starts it: the page is restored and shown
    // loading, and reads its lists in a second step.
    struct Case {
        int page;
        const char* name;
    };
    const Case cases[] = {{Pages::Sites, "bookmarks"}, {Pages::Overview, "overview"}, {Pages::Work, "work"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        session.reset();
        Workspace ws = open_fresh();
        ASSERT_TRUE(save_server(ws.db(), false, 0, server_named("web-1", "10.0.0.1"), std::nullopt));
        ASSERT_TRUE(save_site(ws.db(), false, 0, site_named("docs")));
        ASSERT_TRUE(save_work_with_scope(ws.db(), false, 0, WorkItemInput{.title = "Patch web-1", .priority = "P2"}, {}));
        ASSERT_TRUE(save_workspace_page(ws.db(), c.page));
        auto started = open_session(std::move(ws));
        ASSERT_TRUE(started.has_value()) << started.error().debug();
        session = std::move(*started);
        auto& w = window();
        EXPECT_EQ(w.navigation()->currentPage(), c.page);
        EXPECT_TRUE(w.navigation()->pageLoading());
        EXPECT_EQ(site_rows() + work_rows() + w.directory()->directoryGridRows().size(), 0);
        // The page area shows nothing of it until its lists are read.
        EXPECT_EQ(w.navigation()->pageComponent(), QString());

        EXPECT_TRUE(w.navigation()->finishPageLoad());
        ASSERT_TRUE(wait_page_loaded());
        EXPECT_EQ(w.navigation()->pageComponent().toStdString(), page_row(c.page)->component);
        const int shown = c.page == Pages::Sites ? site_rows()
                        : c.page == Pages::Work  ? work_rows()
                                                 : static_cast<int>(w.directory()->directoryGridRows().size());
        EXPECT_GT(shown, 0);
        EXPECT_EQ(read_workspace_page(db()), c.page);
    }

    // A page opened before the second step reads its own; the step then
    // reads nothing.
    session.reset();
    Workspace ws = open_fresh();
    ASSERT_TRUE(save_site(ws.db(), false, 0, site_named("docs")));
    ASSERT_TRUE(save_workspace_page(ws.db(), Pages::Sites));
    trace.emplace(ws.db());
    auto started = open_session(std::move(ws));
    ASSERT_TRUE(started.has_value());
    session = std::move(*started);
    window().navigation()->openPage(Pages::Settings);
    EXPECT_FALSE(window().navigation()->pageLoading());
    EXPECT_EQ(window().navigation()->pageComponent(), QStringLiteral("settings/SettingsPage.qml"));
    EXPECT_FALSE(window().navigation()->finishPageLoad());
    EXPECT_FALSE(sites_read());
    EXPECT_EQ(site_rows(), 0);
    EXPECT_EQ(window().navigation()->currentPage(), Pages::Settings);
}

// Start-up gives the read's freed memory back between the read and the
// page's making: the hook sees the lists read and the page still loading.
TEST_F(PageReads, TheRestoredPagesHookRunsBetweenItsReadAndItsMaking)
{
    Workspace ws = open_fresh();
    ASSERT_TRUE(save_server(ws.db(), false, 0, server_named("web-1", "10.0.0.1"), std::nullopt));
    ASSERT_TRUE(save_workspace_page(ws.db(), Pages::Overview));
    auto started = open_session(std::move(ws));
    ASSERT_TRUE(started.has_value()) << started.error().debug();
    session = std::move(*started);
    auto& w = window();
    bool loading = false;
    QString summary;
    EXPECT_TRUE(w.navigation()->finishPageLoad([&] {
        loading = w.navigation()->pageLoading();
        summary = w.directory()->directorySummary();
    }));
    ASSERT_TRUE(wait_page_loaded());
    EXPECT_TRUE(loading);
    // The server and the SSH service its port proposes.
    EXPECT_EQ(summary, QStringLiteral("2 assets | 2 technical | 0 business groups"));
    EXPECT_FALSE(w.navigation()->pageLoading());

    // Nothing left loading: nothing read, no hook.
    bool ran = false;
    EXPECT_FALSE(w.navigation()->finishPageLoad([&] { ran = true; }));
    EXPECT_FALSE(ran);
}

// The server and bookmark lists read again exactly when a table they show
// moved: their own writes, another connection's commit or another
// connection; the page remembered on a switch and writes to other tables
// leave both as read. The server list reads again on a worker, the page
// loading meanwhile, and never on the window's connection.
TEST_F(PageReads, EachListReadsAgainOnlyWhenItsOwnTablesMoved)
{
    struct Case {
        const char* name;
        std::function<void(sqlite3*, const std::filesystem::path&)> write;
        bool servers_read;
        bool sites_read;
    };
    const auto other_connection = [](const std::filesystem::path& file, const char* sql) {
        auto other = test::other_program_connection(file);
        ASSERT_TRUE(other.has_value());
        ASSERT_TRUE(db::exec(other->get(), sql).has_value());
    };
    const Case cases[] = {
        {"the page remembered", [](sqlite3* db, const std::filesystem::path&) { ASSERT_TRUE(save_workspace_page(db, Pages::Work)); }, false,
         false},
        {"a bookmark saved", [](sqlite3* db, const std::filesystem::path&) { ASSERT_TRUE(save_site(db, false, 0, site_named("wiki"))); },
         false, true},
        {"a server saved",
         [](sqlite3* db, const std::filesystem::path&) {
             ASSERT_TRUE(save_server(db, false, 0, server_named("web-2", "10.0.0.2"), std::nullopt));
         },
         true, false},
        {"a work item saved",
         [](sqlite3* db, const std::filesystem::path&) {
             ASSERT_TRUE(save_work_with_scope(db, false, 0, WorkItemInput{.title = "Other", .priority = "P2"}, {}));
         },
         false, false},
        {"another connection's commit",
         [&](sqlite3*, const std::filesystem::path& file) { other_connection(file, "UPDATE work_items SET title='Elsewhere'"); }, true, true},
        {"a rolled-back bookmark write",
         [](sqlite3* db, const std::filesystem::path&) {
             ASSERT_TRUE(db::exec(db, "BEGIN; DELETE FROM sites; ROLLBACK;").has_value());
         },
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start_on(Pages::Servers);
        auto& w = window();
        w.navigation()->openPage(Pages::Sites);
        w.navigation()->openPage(Pages::Servers);
        ASSERT_TRUE(servers_read());
        ASSERT_TRUE(sites_read());
        c.write(db(), session->cells.workspace->path.value());
        trace->clear();
        w.navigation()->openPage(Pages::Sites);
        w.navigation()->openPage(Pages::Servers);
        EXPECT_EQ(w.navigation()->pageLoading(), c.servers_read);
        ASSERT_TRUE(wait_page_loaded());
        EXPECT_FALSE(servers_read());
        // What the worker read is what the list shows.
        const auto stored = db::query_int64(db(), "SELECT count(*) FROM server_records WHERE archived_at IS NULL");
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(server_rows(), *stored);
        EXPECT_EQ(sites_read(), c.sites_read);
    }
    // A restore or the demo switch hands the lists another connection: both
    // read it as a new view.
    start_on(Pages::Servers);
    auto& w = window();
    w.navigation()->openPage(Pages::Sites);
    auto reopened = open_workspace_in(session->cells.workspace->path.value().parent_path());
    ASSERT_TRUE(reopened.has_value());
    auto replaced = std::make_shared<Workspace>(std::move(*reopened));
    const int shown = site_rows();
    ASSERT_TRUE(sites_read());
    trace->clear();
    {
        const test::StatementTrace on_replaced(replaced->db());
        w.sites()->attach(replaced, nullptr);
        ASSERT_TRUE(w.sites()->showPage().has_value());
        EXPECT_TRUE(reads_site_list(on_replaced));
    }
    EXPECT_FALSE(sites_read());
    EXPECT_EQ(site_rows(), shown);
}
