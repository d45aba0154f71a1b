// A page opened while another program holds the workspace file's lock past
// the busy timeout: its worker waits the lock out, the window answers all
// along and says nothing went wrong, and once the lock goes the page shows
// what the other program wrote under it, without being asked again. A newer
// page gives the older page's wait up.

#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <thread>

#include "main/navigation/pages.h"
#include "operational/inventory_save.h"
#include "storage/inventory_details.h"
#include "storage/servers.h"
#include "storage/sites.h"
#include "storage/work_save.h"
#include "storage/workspace.h"
#include "storage/workspace_page.h"
#include "main/startup/startup.h"
#include "support/other_program.h"
#include "support/lock_waits.h"
#include "support/session_fixture.h"
#include "support/window_stalls.h"

using namespace pelvo;
using pelvo::test::SessionTest;
using pelvo::test::kLockWaitBoundMs;
using pelvo::test::lock_waited_ms;
using pelvo::test::Stalls;

namespace {

// Past the workspace's busy timeout (5 s), so one attempt alone gives up.
constexpr auto kHeldPastTimeout = std::chrono::milliseconds(6500);

ServerInput waiting_server(std::string name, std::string ip)
{
    return {.name = std::move(name), .tags = {"prod"}, .ip_address = std::move(ip), .ports = "22",
            .environment = "production", .status = "active", .purpose = ""};
}

// The process's threads: a reader still waiting for the lock is one.
int thread_count()
{
    int n = 0;
    for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
        ++n;
    return n;
}

class LockedPageRead : public SessionTest {
protected:
    // A server (with the SSH service its port proposes), a service, a
    // bookmark and a work item, restored on the settings page, which reads
    // none of the pages' lists; and the other program's connection.
    void SetUp() override
    {
        // Before the window's connection opens.
        ASSERT_TRUE(test::watch_lock_waits());
        Workspace ws = open_fresh();
        ASSERT_TRUE(save_server(ws.db(), false, 0, waiting_server("web-1", "10.0.0.1"), std::nullopt));
        Details billing;
        billing.name = "billing";
        ASSERT_TRUE(save_inventory_record(ws.db(), 0, kServiceKind, std::move(billing), {}, CredentialChange::keep(),
                                          std::nullopt));
        ASSERT_TRUE(save_site(ws.db(), false, 0,
                              {.name = "wiki", .url = "https://wiki.example", .environment = "production", .status = "active"}));
        ASSERT_TRUE(save_work_with_scope(ws.db(), false, 0, WorkItemInput{.title = "Patch web-1", .priority = "P2"}, {}));
        ASSERT_TRUE(save_workspace_page(ws.db(), Pages::Settings));
        start(std::move(ws));
        ASSERT_TRUE(wait_page_loaded());
        auto other = test::other_program_connection(session->cells.workspace->path.value());
        ASSERT_TRUE(other.has_value());
        m_other = std::move(*other);
    }
    sqlite3* other() { return m_other.get(); }
    void expect_no_error_shown()
    {
        EXPECT_EQ(window().status()->statusMessage().toStdString(), "");
        EXPECT_EQ(window().directory()->directoryError().toStdString(), "");
    }

    db::Connection m_other;
};

struct LockedPage {
    const char* name;
    int page;
    // What the other program writes under its lock.
    std::function<Status(sqlite3*)> write;
    // The page shows it.
    std::function<bool(AppWindowInterface&)> shows;
};

void PrintTo(const LockedPage& page, std::ostream* out) { *out << page.name; }

const auto server_shown = [](AppWindowInterface& w) {
    for (const auto& row : w.servers()->serverRows().rows())
        if (row.record().name() == "db-9")
            return true;
    return false;
};
const auto site_shown = [](AppWindowInterface& w) {
    for (const auto& row : w.sites()->siteRows().rows())
        if (row.record->name == "status")
            return true;
    return false;
};
const auto work_shown = [](AppWindowInterface& w) {
    for (const auto& row : w.work()->workRows().rows())
        if (row.title == "Renew the certificate")
            return true;
    return false;
};

// One statement of the other program's.
std::function<Status(sqlite3*)> writes(const char* sql)
{
    return [sql](sqlite3* db) { return db::exec(db, sql); };
}
const auto server_write = writes("INSERT INTO server_records(name, purpose, ip_address, ports, tags, position) "
                                 "VALUES('db-9', 'database', '10.0.0.9', '5432', 'prod', 9)");
const auto work_write = writes("INSERT INTO work_items(title, kind) VALUES('Renew the certificate', 'renewal')");
Status service_write(sqlite3* db)
{
    Details payroll;
    payroll.name = "payroll";
    auto data = serialize_details(payroll);
    if (!data)
        return fail(data.error());
    return db::execute(db, "INSERT INTO operational_inventory(kind, data, hidden) VALUES(0, ?1, 0)", *data);
}

class LockedPageOpened : public LockedPageRead, public ::testing::WithParamInterface<LockedPage> {};

}  // namespace

TEST_P(LockedPageOpened, WaitsTheLockOutOffTheWindowAndShowsTheOtherProgramsRow)
{
    const LockedPage& c = GetParam();
    auto& nav = *window().navigation();
    ASSERT_FALSE(c.shows(window()));
    ASSERT_TRUE(db::exec(other(), "BEGIN EXCLUSIVE"));
    ASSERT_TRUE(c.write(other()));
    Stalls stalls;
    const std::int64_t waited_before = lock_waited_ms();
    bool released = false;
    qint64 held_stall_ms = 0;
    std::int64_t held_waited_ms = 0;
    // Ends with the test: a failed assertion before the lock goes cannot
    // leave it to fire into the next test over what is gone.
    QTimer let_go;
    let_go.setSingleShot(true);
    let_go.callOnTimeout([&] {
        held_stall_ms = stalls.longest_ms;
        held_waited_ms = lock_waited_ms() - waited_before;
        EXPECT_TRUE(nav.pageLoading()) << "the page did not wait for the lock";
        expect_no_error_shown();
        EXPECT_TRUE(db::exec(other(), "COMMIT"));
        released = true;
    });
    let_go.start(kHeldPastTimeout);

    nav.openPage(c.page);
    EXPECT_EQ(nav.currentPage(), c.page);
    EXPECT_TRUE(nav.pageLoading());
    ASSERT_TRUE(QTest::qWaitFor([&] { return released; }, 20000));
    EXPECT_EQ(held_waited_ms, 0) << "the window waited for the lock";
    EXPECT_LE(held_stall_ms, kLockWaitBoundMs) << "the window waited for a read that waits for the lock";

    // Nothing asked again: the waiting read brings the row.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !nav.pageLoading() && c.shows(window()); }, 10000));
    EXPECT_EQ(lock_waited_ms() - waited_before, 0) << "the window waited for the lock as it went";
    EXPECT_LE(stalls.longest_ms, kLockWaitBoundMs) << "the window waited for the read as the lock went";
    expect_no_error_shown();
}

INSTANTIATE_TEST_SUITE_P(
    Pages, LockedPageOpened,
    ::testing::Values(
        LockedPage{"Work", Pages::Work,
                   work_write, work_shown},
        LockedPage{"Services", Pages::Services,
                   service_write, [](AppWindowInterface& w) { return w.records()->recordGridRows().size() == 3; }},
        LockedPage{"Overview", Pages::Overview, server_write,
                   [](AppWindowInterface& w) { return w.directory()->directorySummary().startsWith("4 assets"); }},
        LockedPage{"AssetMap", Pages::AssetMap, server_write,
                   [](AppWindowInterface& w) { return w.map()->mapResourceKeys().size() == 4; }},
        LockedPage{"Bookmarks", Pages::Sites, writes("INSERT INTO sites(name, url) VALUES('status', 'https://status.example')"),
                   site_shown},
        LockedPage{"Servers", Pages::Servers, server_write, server_shown}),
    [](const ::testing::TestParamInfo<LockedPage>& info) { return std::string(info.param.name); });

// Pages changed one after another under the lock: each gives the older
// page's read up, so once the first waits have run out only the newest
// reader still waits, not one thread and connection per page.
TEST_F(LockedPageRead, ANewerPageGivesTheOlderPagesWaitUp)
{
    auto& nav = *window().navigation();
    const int before = thread_count();
    ASSERT_TRUE(db::exec(other(), "BEGIN EXCLUSIVE"));
    ASSERT_TRUE(work_write(other()));
    for (const int page : {Pages::Services, Pages::Overview, Pages::AssetMap, Pages::Domains, Pages::Work}) {
        nav.openPage(page);
        ASSERT_TRUE(nav.pageLoading());
    }
    // The last page's reader waits; the older ones may have ended already.
    EXPECT_GE(thread_count(), before + 1);
    // Still under the lock: a given-up reader ends as its attempt does.
    EXPECT_TRUE(QTest::qWaitFor([&] { return thread_count() <= before + 1; }, int(kHeldPastTimeout.count())))
        << thread_count() - before << " readers still wait";
    EXPECT_TRUE(nav.pageLoading());
    ASSERT_TRUE(db::exec(other(), "COMMIT"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !nav.pageLoading() && work_shown(window()); }, 10000));
    expect_no_error_shown();
}

namespace {

class FailedPageRead : public LockedPageRead, public ::testing::WithParamInterface<LockedPage> {};

}  // namespace

// The worker cannot read (the file is gone) while another program still
// holds the lock on it: the page says what failed and is not read on the
// window's thread, which would wait for that lock.
TEST_P(FailedPageRead, SaysWhatFailedAndNeverReadsOnTheWindowsThread)
{
    const LockedPage& c = GetParam();
    auto& nav = *window().navigation();
    ASSERT_TRUE(db::exec(other(), "BEGIN EXCLUSIVE"));
    ASSERT_TRUE(c.write(other()));
    std::filesystem::remove(session->cells.workspace->path.value());
    Stalls stalls;
    const std::int64_t waited_before = lock_waited_ms();
    nav.openPage(c.page);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !nav.pageLoading(); }, 20000));
    EXPECT_EQ(lock_waited_ms() - waited_before, 0) << "the window waited for the lock";
    EXPECT_LE(stalls.longest_ms, kLockWaitBoundMs) << "the window waited for a read that waits for the lock";
    // The worker's own failure, not the lock's.
    const std::string said = window().status()->statusMessage().toStdString();
    EXPECT_NE(said, "") << "the failure was not said";
    EXPECT_EQ(said.find("busy"), std::string::npos) << said;
    EXPECT_FALSE(c.shows(window()));
    EXPECT_TRUE(db::exec(other(), "ROLLBACK"));
}

INSTANTIATE_TEST_SUITE_P(Pages, FailedPageRead,
                         ::testing::Values(LockedPage{"Work", Pages::Work, work_write, work_shown},
                                           LockedPage{"Overview", Pages::Overview, server_write,
                                                      [](AppWindowInterface& w) {
                                                          return !w.directory()->directorySummary().isEmpty();
                                                      }},
                                           LockedPage{"Bookmarks", Pages::Sites,
                                                      writes("INSERT INTO sites(name, url) VALUES('status', 'https://status.example')"),
                                                      site_shown},
                                           LockedPage{"Servers", Pages::Servers, server_write, server_shown}),
                         [](const ::testing::TestParamInfo<LockedPage>& info) { return std::string(info.param.name); });

namespace {

// The session as the program starts it, on `page`: the workspace opened,
// the session's own reads made, the window not drawn yet.
class RestoredPageRead : public LockedPageRead {
protected:
    // Before the window's connection opens.
    void SetUp() override { ASSERT_TRUE(test::watch_lock_waits()); }
    // A server (with the SSH service its port proposes), a bookmark and a
    // work item, restored on `page`.
    Workspace seeded_on(int page)
    {
        Workspace ws = open_fresh();
        EXPECT_TRUE(save_server(ws.db(), false, 0, waiting_server("web-1", "10.0.0.1"), std::nullopt));
        EXPECT_TRUE(save_site(ws.db(), false, 0,
                              {.name = "wiki", .url = "https://wiki.example", .environment = "production", .status = "active"}));
        EXPECT_TRUE(save_work_with_scope(ws.db(), false, 0, WorkItemInput{.title = "Patch web-1", .priority = "P2"}, {}));
        EXPECT_TRUE(save_workspace_page(ws.db(), page));
        return ws;
    }
    void connect_other(const std::filesystem::path& file)
    {
        auto other = test::other_program_connection(file);
        ASSERT_TRUE(other.has_value());
        m_other = std::move(*other);
    }
    void open(Workspace ws)
    {
        auto started = open_session(std::move(ws));
        ASSERT_TRUE(started.has_value()) << started.error().debug();
        session = std::move(*started);
    }
};

class LockedRestoredPage : public RestoredPageRead, public ::testing::WithParamInterface<LockedPage> {};

}  // namespace

// Another program takes the lock after the workspace opened and before the
// first frame, whose end reads the restored page's lists: the page waits for
// it, says nothing went wrong, and shows its rows, the other program's among
// them, once it goes, without being asked again.
TEST_P(LockedRestoredPage, ShowsItsRowsOnceTheLockGoes)
{
    const LockedPage& c = GetParam();
    open(seeded_on(c.page));
    connect_other(session->cells.workspace->path.value());
    auto& nav = *window().navigation();
    ASSERT_EQ(nav.currentPage(), c.page);
    ASSERT_TRUE(db::exec(other(), "BEGIN EXCLUSIVE"));
    ASSERT_TRUE(c.write(other()));
    Stalls stalls;
    const std::int64_t begun = test::lock_waits_begun();

    // What the program does after the first frame.
    bool listsRead = false;
    nav.finishPageLoad([&] { listsRead = true; });
    // The page's read waits for the lock on a worker; the other program then lets go.
    ASSERT_TRUE(QTest::qWaitFor([&] { return test::lock_waits_begun() != begun; }, 10000))
        << "no read waited for the lock";
    const qint64 held_stall_ms = stalls.longest_ms;
    EXPECT_TRUE(nav.pageLoading()) << "the page did not wait for the lock";
    EXPECT_FALSE(c.shows(window()));
    expect_no_error_shown();
    ASSERT_TRUE(db::exec(other(), "COMMIT"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !nav.pageLoading() && c.shows(window()); }, 10000))
        << "still loading: " << nav.pageLoading();
    EXPECT_TRUE(listsRead);
    EXPECT_LE(held_stall_ms, 50) << "the window waited for the lock";
    expect_no_error_shown();
}

INSTANTIATE_TEST_SUITE_P(
    Pages, LockedRestoredPage,
    ::testing::Values(
        LockedPage{"Bookmarks", Pages::Sites, writes("INSERT INTO sites(name, url) VALUES('status', 'https://status.example')"),
                   site_shown},
        LockedPage{"AssetMap", Pages::AssetMap, server_write,
                   [](AppWindowInterface& w) { return w.map()->mapResourceKeys().size() == 3; }},
        LockedPage{"Overview", Pages::Overview, server_write,
                   [](AppWindowInterface& w) { return w.directory()->directorySummary().startsWith("3 assets"); }},
        LockedPage{"Services", Pages::Services, service_write,
                   [](AppWindowInterface& w) { return w.records()->recordGridRows().size() == 2; }},
        LockedPage{"Work", Pages::Work, work_write, work_shown}),
    [](const ::testing::TestParamInfo<LockedPage>& info) { return std::string(info.param.name); });

// The servers page takes its list with the session, before the window
// shows: a lock taken before it is waited out there, as start-up's reads
// wait, and the page shows the other program's row.
TEST_F(RestoredPageRead, TheServersPageWaitsForALockTakenBeforeTheSession)
{
    Workspace ws = seeded_on(Pages::Servers);
    connect_other(ws.path.value());
    ASSERT_TRUE(db::exec(other(), "BEGIN EXCLUSIVE"));
    ASSERT_TRUE(server_write(other()));
    // The other program lets go once the session's reads wait for it.
    bool waited = false;
    std::thread release([db = other(), begun = test::lock_waits_begun(), &waited] {
        waited = test::wait_for_a_lock_wait_after(begun);
        (void)db::exec(db, "COMMIT");
    });
    open(std::move(ws));
    release.join();
    EXPECT_TRUE(waited) << "the session's reads never waited for the lock";
    ASSERT_TRUE(session);
    auto& nav = *window().navigation();
    EXPECT_EQ(nav.currentPage(), Pages::Servers);
    EXPECT_FALSE(nav.finishPageLoad());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !nav.pageLoading() && server_shown(window()); }, 10000));
    EXPECT_EQ(window().servers()->serverRows().size(), 2);
    expect_no_error_shown();
}
