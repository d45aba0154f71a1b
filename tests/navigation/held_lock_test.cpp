// Another program holds the workspace file's lock (a second window
// importing, a shell in a transaction): the window never waits for it on
// its own. Its timers, the global search, a page change, its lists and an
// asset's details go on answering, a save the user asks for waits the busy
// timeout once and says why it failed, and the other program's change shows
// once it lets go.

#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>

#include "main/navigation/pages.h"
#include "main/shell/window_shell.h"
#include "main/window/status_line.h"
#include "storage/servers.h"
#include "storage/sites.h"
#include "storage/work_save.h"
#include "storage/workspace.h"
#include "storage/workspace_page.h"
#include "support/other_program.h"
#include "support/lock_waits.h"
#include "support/session_fixture.h"
#include "support/window_stalls.h"

using namespace pelvo;
using pelvo::test::SessionTest;
using pelvo::test::kLockWaitBoundMs;
using pelvo::test::lock_waited_ms;
using pelvo::test::OwnTime;
using pelvo::test::Stalls;

namespace {

constexpr const char* kBusyText = "The workspace is busy with another program; try again when it is done";

ServerInput locked_out_server(std::string name, std::string ip)
{
    return {.name = std::move(name), .tags = {"prod"}, .ip_address = std::move(ip), .ports = "22",
            .environment = "production", .status = "active", .purpose = ""};
}

class HeldLock : public SessionTest {
protected:
    void SetUp() override
    {
        // Before the window's connection opens.
        ASSERT_TRUE(test::watch_lock_waits());
        Workspace ws = open_fresh();
        auto web1 = save_server(ws.db(), false, 0, locked_out_server("web-1", "10.0.0.1"), std::nullopt);
        ASSERT_TRUE(web1);
        m_web1 = QStringLiteral("server:%1").arg(*web1);
        ASSERT_TRUE(save_server(ws.db(), false, 0, locked_out_server("web-2", "10.0.0.2"), std::nullopt));
        ASSERT_TRUE(save_workspace_page(ws.db(), Pages::Servers));
        ASSERT_TRUE(save_site(ws.db(), false, 0, {.name = "wiki", .url = "https://wiki.example", .environment = "production", .status = "active"}));
        ASSERT_TRUE(db::exec(ws.db(), "INSERT INTO projects(name) VALUES('Rollout')"));
        ASSERT_TRUE(save_work_with_scope(ws.db(), false, 0, WorkItemInput{.title = "Patch web-1", .priority = "P2"}, {}));
        start(std::move(ws));
        shell.setApp(&window());
        auto other = test::other_program_connection(session->cells.workspace->path.value());
        ASSERT_TRUE(other.has_value());
        m_other = std::move(*other);
    }
    sqlite3* other() { return m_other.get(); }
    SearchController& search() { return *window().search(); }
    QStringList site_names()
    {
        QStringList out;
        for (const auto& row : window().sites()->siteRows().rows())
            out.append(QString::fromStdString(row.record->name));
        return out;
    }
    QStringList project_names()
    {
        QStringList out;
        for (const auto& row : window().preferences()->projectRows().rows())
            out.append(row.name);
        return out;
    }
    QStringList work_titles()
    {
        QStringList out;
        for (const auto& row : window().work()->workRows().rows())
            out.append(row.title);
        return out;
    }
    QStringList result_titles()
    {
        QStringList out;
        for (const auto& row : search().referenceSearchRows().rows())
            out.append(row.title);
        return out;
    }
    // No error shown for what the window did on its own.
    void expect_no_error_shown()
    {
        EXPECT_EQ(window().status()->statusMessage(), "");
        EXPECT_EQ(window().directory()->directoryError(), "");
    }

    WindowShell shell;
    db::Connection m_other;
    QString m_web1;
};

}  // namespace

// Held for 30 s, as a long import holds it, with every read and write shut
// out (the file's exclusive lock).
TEST_F(HeldLock, TheWindowAnswersWhileAnotherProgramHoldsTheLockAndShowsItsChangeAfter)
{
    auto& nav = *window().navigation();
    auto& dir = *window().directory();
    auto& prefs = *window().preferences();
    // Seen before the lock: the bookmarks, the projects and one server's
    // details, each changed by the other program under it.
    const QString web1 = m_web1;
    nav.openPage(Pages::Sites);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !nav.pageLoading(); }, 5000));
    ASSERT_EQ(site_names(), QStringList{"wiki"});
    prefs.refreshProjectsAndOptions();
    ASSERT_TRUE(project_names().contains("Rollout"));
    dir.selectAsset(web1);
    ASSERT_EQ(dir.assetDetailTitle(), "web-1");
    dir.closeAssetDetails();
    prefs.setFitColumnsOnOpen(true, true);
    ASSERT_TRUE(prefs.fitColumnsOnOpen());
    nav.openPage(Pages::Work);
    ASSERT_TRUE(wait_page_loaded());
    const QStringList work_before = work_titles();
    ASSERT_TRUE(work_before.contains("Patch web-1"));
    ServersController& servers = *window().servers();
    // A width no fit gives, so a fit under the lock shows.
    servers.resizeServerColumn(0, 333);
    ASSERT_EQ(servers.serverColumnWidths().value(0), 333);
    nav.openPage(Pages::Settings);

    ASSERT_TRUE(db::exec(other(), "BEGIN EXCLUSIVE"));
    ASSERT_TRUE(db::exec(other(), "INSERT INTO server_records(name, purpose, ip_address, ports, tags, position) "
                                  "VALUES('db-9', 'database', '10.0.0.9', '5432', 'prod', 9)"));
    ASSERT_TRUE(db::exec(other(), "INSERT INTO sites(name, url) VALUES('status', 'https://status.example')"));
    ASSERT_TRUE(db::exec(other(), "INSERT INTO projects(name) VALUES('Cutover')"));
    ASSERT_TRUE(db::exec(other(), "INSERT INTO work_items(title, kind) VALUES('Cut over', 'change')"));
    ASSERT_TRUE(db::exec(other(), "UPDATE server_records SET purpose='front door' WHERE name='web-1'"));
    Stalls stalls;
    const std::int64_t waited_before = lock_waited_ms();
    // The user's save alone waits for the lock.
    std::int64_t save_waited_ms = 0;
    // What the window showed as the lock went.
    bool released = false;
    bool layout_waited = false;
    qint64 longest_held_ms = 0;
    std::int64_t held_waited_ms = 0;
    // Ends with the test, so a failed assertion before the lock goes
    // cannot leave it to fire into the next test over what is gone.
    QTimer let_go;
    let_go.setSingleShot(true);
    let_go.callOnTimeout([&] {
        layout_waited = dir.directoryLayoutDirty();
        longest_held_ms = stalls.longest_ms;
        held_waited_ms = lock_waited_ms() - waited_before - save_waited_ms;
        expect_no_error_shown();
        EXPECT_TRUE(db::exec(other(), "COMMIT"));
        released = true;
    });
    let_go.start(std::chrono::seconds(30));

    // Ctrl+K: the search reads on a worker, which waits for the lock.
    shell.openSearch();
    EXPECT_TRUE(search().searchOpen());
    EXPECT_EQ(search().referenceSearchSummary(), QString::fromUtf16(SearchController::kSearchingText));
    // Typing: the refresh timer's refresh waits for the same read.
    search().searchQueryEdited("db");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dir.directoryRefreshPending(); }, 5000));
    search().setSearchOpen(false);

    // Page changes: the stored page is dropped, the page's lists come from
    // a worker, and a page without lists shows at once.
    nav.openPage(Pages::Assets);
    EXPECT_EQ(nav.currentPage(), Pages::Assets);
    EXPECT_TRUE(nav.pageLoading());
    nav.openPage(Pages::Settings);
    EXPECT_EQ(nav.currentPage(), Pages::Settings);
    EXPECT_FALSE(nav.pageLoading());
    // The servers page shown at the start, changed since by the other program.
    nav.openPage(Pages::Servers);
    EXPECT_EQ(nav.currentPage(), Pages::Servers);
    nav.openPage(Pages::Overview);
    EXPECT_EQ(nav.currentPage(), Pages::Overview);
    expect_no_error_shown();

    // Each answers at once, does what it is for, and shows what it showed
    // before the lock.
    const struct {
        const char* what;
        std::function<void()> act;
        std::function<void()> effect;
    } steps[] = {
        {"the bookmarks page", [&] { nav.openPage(Pages::Sites); },
         [&] {
             EXPECT_EQ(nav.currentPage(), Pages::Sites);
             EXPECT_EQ(site_names(), QStringList{"wiki"});
         }},
        {"the work page", [&] { nav.openPage(Pages::Work); },
         [&] {
             EXPECT_EQ(nav.currentPage(), Pages::Work);
             EXPECT_EQ(work_titles(), work_before);
         }},
        // As the projects card asks when it is made.
        {"the projects page", [&] { nav.openPage(Pages::Projects); prefs.refreshProjectsAndOptions(); },
         [&] {
             EXPECT_EQ(nav.currentPage(), Pages::Projects);
             EXPECT_TRUE(project_names().contains("Rollout"));
             EXPECT_FALSE(project_names().contains("Cutover"));
         }},
        // Its read waits on a worker; the window says so, as a notice.
        {"an asset's details", [&] { dir.selectAsset(web1); },
         [&] {
             EXPECT_EQ(dir.selectedAssetKey(), web1);
             EXPECT_FALSE(dir.assetDetailsOpen());
             EXPECT_EQ(window().status()->statusMessage().toStdString(), kDetailsWaitText);
             EXPECT_TRUE(window().status()->statusIsNotice());
             EXPECT_FALSE(window().status()->statusIsError());
             window().status()->setStatusMessage(QString());
         }},
        // The page fits its columns as it opens, and by the button: it
        // shows the widths and says they were not stored.
        {"fitting the server columns", [&] { nav.openPage(Pages::Servers); servers.fitServerColumns(); },
         [&] {
             EXPECT_EQ(nav.currentPage(), Pages::Servers);
             EXPECT_NE(servers.serverColumnWidths().value(0), 333);
             EXPECT_EQ(window().status()->statusMessage().toStdString(),
                       std::string("Columns fitted, but their widths could not be stored: ") + kBusyText);
             EXPECT_TRUE(window().status()->statusIsError());
             window().status()->setStatusMessage(QString());
         }},
        {"dragging a server column", [&] { servers.resizeServerColumn(0, 300); },
         [&] {
             EXPECT_EQ(servers.serverColumnWidths().value(0), 300);
         }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        const std::int64_t waited = lock_waited_ms();
        OwnTime took;
        step.act();
        const qint64 ms = took.elapsed_ms();
        EXPECT_EQ(lock_waited_ms() - waited, 0) << step.what << " waited for the lock";
        EXPECT_LE(ms, kLockWaitBoundMs) << step.what << " waited for a read that waits for the lock: " << ms << " ms";
        step.effect();
        expect_no_error_shown();
    }
    EXPECT_TRUE(project_names().contains("Rollout"));
    EXPECT_FALSE(project_names().contains("Cutover"));
    EXPECT_FALSE(dir.assetDetailsOpen());

    // A moved column waits to be saved; the layout timer tries each tick.
    dir.setDirectoryLayoutDirty(true);
    // A save the user asks for waits the busy timeout once, then says why.
    servers.setEditingServerId(0);
    servers.setServerName("web-3");
    servers.setServerIpAddress("10.0.0.3");
    servers.setServerEnvironment("production");
    servers.setServerStatus("active");
    servers.setServerPurpose("");
    servers.setServerTags("");
    const std::int64_t waited = lock_waited_ms();
    servers.saveServer();
    save_waited_ms = lock_waited_ms() - waited;
    stalls.restart();
    // Once: the pauses between its attempts end at the busy timeout.
    EXPECT_LE(save_waited_ms, db::kBusyTimeoutMs) << "the save waited more than the busy timeout";
    EXPECT_GE(save_waited_ms, db::kBusyTimeoutMs / 2) << "the save did not wait for the lock";
    EXPECT_EQ(window().status()->statusMessage(), kBusyText);
    window().status()->setStatusMessage(QString());
    // The servers page read before keeps its count while it reads again,
    // and where its rows go it says why they do not come yet.
    EXPECT_TRUE(nav.pageLoading());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return nav.pageLoadingText() == QString::fromUtf16(NavigationController::kLoadingLockedText); }, 3000))
        << nav.pageLoadingText().toStdString();
    EXPECT_EQ(shell.pageCaption(), "2 SERVERS");

    // The change check, the refresh timers and the layout timer tick on.
    search().setSearchOpen(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return released; }, 40000));
    EXPECT_EQ(held_waited_ms, 0) << "the window waited for the lock";
    EXPECT_LE(longest_held_ms, kLockWaitBoundMs) << "the window waited for a read that waits for the lock";
    EXPECT_TRUE(layout_waited);

    // Let go: the change check picks up the other program's server.
    EXPECT_TRUE(QTest::qWaitFor([&] { return result_titles().contains("db-9"); }, 10000))
        << result_titles().join(", ").toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dir.directoryLayoutDirty(); }, 5000));
    // The reads the lock held up come: the lists and the details as the
    // other program left them.
    EXPECT_TRUE(QTest::qWaitFor([&] { return project_names().contains("Cutover"); }, 10000))
        << project_names().join(", ").toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return dir.assetDetailsOpen(); }, 10000));
    EXPECT_EQ(dir.assetDetailTitle(), "web-1");
    EXPECT_EQ(dir.assetDetailPurpose(), "front door");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !nav.pageLoading(); }, 10000));
    EXPECT_EQ(nav.pageLoadingText(), QString::fromUtf16(NavigationController::kLoadingText));
    // The page's rows came: it shows them fitted, as it opens, not the
    // width stored before.
    const QList<qreal> widths_after = servers.serverColumnWidths();
    EXPECT_NE(widths_after.value(0), 333);
    servers.fitServerColumns();
    EXPECT_EQ(servers.serverColumnWidths(), widths_after);
    nav.openPage(Pages::Sites);
    EXPECT_TRUE(QTest::qWaitFor([&] { return site_names().contains("status"); }, 10000))
        << site_names().join(", ").toStdString();
    // The work page opened under the lock lists what the other program wrote.
    nav.openPage(Pages::Work);
    EXPECT_TRUE(QTest::qWaitFor([&] { return work_titles().contains("Cut over"); }, 10000))
        << work_titles().join(", ").toStdString();
    EXPECT_TRUE(work_titles().contains("Patch web-1"));
    expect_no_error_shown();
}

// Every kind of read a keystroke or an open starts on the window's own
// connection meets the lock at once and says so: none waits it out.
TEST_F(HeldLock, AKeystrokeOrAnOpenAnswersAtOnceAndSaysTheWorkspaceIsBusy)
{
    auto& nav = *window().navigation();
    ServersController& servers = *window().servers();
    RecordsController& records = *window().records();
    const int web1 = m_web1.section(':', 1).toInt();
    auto work = save_work_with_scope(db(), false, 0, WorkItemInput{.title = "Patch web-1", .priority = "P2"}, {});
    ASSERT_TRUE(work.has_value());
    // The pending SSH service web-1 was added with.
    const auto service = db::query_int64(db(), "SELECT id FROM operational_inventory ORDER BY id LIMIT 1");
    ASSERT_TRUE(service && *service);
    for (const int page : {Pages::Services, Pages::Work, Pages::Sites, Pages::Servers}) {
        nav.openPage(page);
        ASSERT_TRUE(wait_page_loaded());
    }
    ASSERT_EQ(servers.serverRows().size(), 2);
    ASSERT_EQ(site_names(), QStringList{"wiki"});
    const int services_shown = records.recordGridRows().size();
    ASSERT_GT(services_shown, 0);

    ASSERT_TRUE(db::exec(other(), "BEGIN EXCLUSIVE"));
    const auto busy_said = [&] {
        EXPECT_TRUE(window().status()->statusMessage().contains(QString::fromUtf8(kBusyText)))
            << window().status()->statusMessage().toStdString();
    };
    const auto view_waits = [&](int shown, int before) {
        EXPECT_EQ(shown, before);
        EXPECT_EQ(window().status()->statusMessage(), QString::fromUtf8(kViewWaitsText.data(), kViewWaitsText.size()));
    };
    const struct {
        const char* what;
        std::function<void()> act;
        std::function<void()> effect;
    } steps[] = {
        {"opening the ports dialog", [&] { window().ports()->openPortsDialog(web1); },
         [&] {
             EXPECT_FALSE(window().ports()->portsDialogOpen());
             busy_said();
         }},
        {"opening a server's editor", [&] { servers.editServer(web1); }, busy_said},
        {"opening a service's editor", [&] { records.openRecord(**service); }, busy_said},
        {"selecting a work item", [&] { window().work()->selectWork(*work); }, busy_said},
        // A search or a filter keeps what the list shows and says why.
        {"the records server filter", [&] { records.filterRecordsByServer(web1); },
         [&] { view_waits(records.recordGridRows().size(), services_shown); }},
        {"typing in the servers search", [&] { servers.searchServers("web-2"); },
         [&] { view_waits(servers.serverRows().size(), 2); }},
        {"typing in the bookmarks search", [&] { window().sites()->searchSites("nothing"); },
         [&] { view_waits(static_cast<int>(site_names().size()), 1); }},
        {"typing in the records search", [&] { records.searchRecords("nothing"); },
         [&] { view_waits(records.recordGridRows().size(), services_shown); }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        window().status()->setStatusMessage(QString());
        const std::int64_t waited = lock_waited_ms();
        OwnTime took;
        step.act();
        const qint64 ms = took.elapsed_ms();
        EXPECT_EQ(lock_waited_ms() - waited, 0) << step.what << " waited for the lock";
        EXPECT_LE(ms, kLockWaitBoundMs) << step.what << " waited for a read that waits for the lock: " << ms << " ms";
        step.effect();
    }
    ASSERT_TRUE(db::exec(other(), "COMMIT"));
    // Once it goes, the lists show what was asked under it, with no further
    // keystroke, and stop saying why they waited.
    EXPECT_TRUE(QTest::qWaitFor([&] { return servers.serverRows().size() == 1; }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return site_names().isEmpty(); }, 5000)) << site_names().join(", ").toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return records.recordGridRows().size() == 0; }, 5000));
    EXPECT_EQ(records.recordServerFilter(), web1);
    EXPECT_EQ(window().status()->statusMessage(), "");
}

// A result the search popup still holds, picked under the lock (Return or
// a click): the details' read waits on a worker, the window says why
// meanwhile, and the panel opens once the lock goes.
TEST_F(HeldLock, AResultPickedFromTheSearchUnderTheLockOpensItsDetailsAfter)
{
    auto& dir = *window().directory();
    const auto notice_shown = [&] {
        EXPECT_EQ(window().status()->statusMessage(),
                  QString::fromUtf8(kDetailsWaitText.data(), qsizetype(kDetailsWaitText.size())));
        EXPECT_TRUE(window().status()->statusIsNotice());
        EXPECT_FALSE(window().status()->statusIsError());
    };
    const struct {
        const char* what;
        std::function<void()> pick;
        // What the other program makes of web-1 under the lock.
        const char* purpose;
    } picks[] = {
        {"Return", [&] { search().openSelectedSearchResult(); }, "front door"},
        {"a click on the row", [&] { search().openSearchRow(m_web1); }, "back door"},
    };
    for (const auto& pick : picks) {
        SCOPED_TRACE(pick.what);
        dir.closeAssetDetails();
        window().status()->setStatusMessage(QString());
        shell.openSearch();
        search().searchQueryEdited("web-1");
        // The popup holds the query's results: no read of them is to come.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return !dir.directoryRefreshPending() && result_titles().value(0) == "web-1" &&
                       search().referenceSearchSummary() != QString::fromUtf16(SearchController::kSearchingText);
            },
            5000))
            << result_titles().join(", ").toStdString();

        ASSERT_TRUE(db::exec(other(), "BEGIN EXCLUSIVE"));
        ASSERT_TRUE(db::exec(other(), "UPDATE server_records SET purpose='" + std::string(pick.purpose) +
                                          "' WHERE name='web-1'"));
        Stalls stalls;
        pick.pick();
        EXPECT_FALSE(dir.assetDetailsOpen());
        notice_shown();
        EXPECT_LE(stalls.longest_ms, kLockWaitBoundMs) << "the window waited for the lock";
        ASSERT_TRUE(db::exec(other(), "COMMIT"));

        EXPECT_TRUE(QTest::qWaitFor([&] { return dir.assetDetailsOpen(); }, 10000));
        EXPECT_EQ(dir.assetDetailTitle(), "web-1");
        EXPECT_EQ(dir.assetDetailPurpose(), pick.purpose);
        EXPECT_FALSE(search().searchOpen());
        EXPECT_EQ(window().status()->statusMessage(), "");
        EXPECT_EQ(dir.assetDetailsError(), "");
    }
}
