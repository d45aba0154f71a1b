// The directory keeps its summaries and rows between keystrokes: every kind
// of change gives way to fresh rows, on the next keystroke as on the poll,
// and the records page shares the directory's read.

#include <gtest/gtest.h>

#include <QTest>

#include <algorithm>
#include <functional>
#include <string>

#include "directory/directory_fixture.h"
#include "main/navigation/navigation_controller.h"
#include "main/navigation/pages.h"
#include "main/shell/window_shell.h"
#include "main/window/app_window.h"
#include "storage/inventory_details.h"
#include "storage/sqlite.h"
#include "storage/workspace.h"
#include "support/statement_trace.h"

using namespace pelvo;

namespace {

using test::DirectoryControllerTest;

QStringList shown_record_names(RecordsController* records)
{
    QStringList out;
    for (const auto& r : records->recordGridRows().rows())
        out.append(r.cells.value(0));
    return out;
}

TEST_F(DirectoryControllerTest, KeptRowsGiveWayToEveryKindOfChangeOnTheNextKeystroke)
{
    const auto alpha = addServer(m_ui->db(), "alpha", "10.0.0.1");
    const auto service = addService(m_ui->db(), "api", "HTTPS", "443", "");
    const auto domain = addDomain(m_ui->db(), "shop.example", "");
    dir()->refreshAssetDirectory();
    ASSERT_EQ(names().size(), 3);

    // A workspace written by someone else (a backup being restored, the demo).
    const auto other_workspace = [](const char* server) {
        auto other = open_demo_database();
        EXPECT_TRUE(other.has_value());
        EXPECT_TRUE(db::execute(other->db(), "INSERT INTO server_records(name,purpose,ip_address,ports) "
                                             "VALUES(?1,'app','10.9.9.9','22')",
                                server));
        return std::move(*other);
    };
    struct Case {
        const char* name;
        std::function<void()> change;
        const char* search;
        const char* shows;
    };
    const Case cases[] = {
        {"a server save", [&] { sql(m_ui->db(), "UPDATE server_records SET name='alpha-saved' WHERE id=?1", alpha); },
         "alpha", "alpha-saved"},
        {"a service save",
         [&] {
             sql(m_ui->db(), "UPDATE operational_inventory SET data=json_set(data,'$.name','api-saved') WHERE id=?1",
                 service);
         },
         "api", "api-saved"},
        {"a domain save",
         [&] {
             sql(m_ui->db(), "UPDATE operational_inventory SET data=json_set(data,'$.notes','renewed') WHERE id=?1",
                 domain);
         },
         "renewed", "shop.example"},
        {"a context save",
         [&] {
             sql(m_ui->db(),
                 "INSERT INTO asset_context(resource_type,resource_id,data) VALUES('server',?1,json_object('owner','"
                 "ops-team'))",
                 alpha);
         },
         "ops-team", "alpha-saved"},
        {"a business save", [&] { sql(m_ui->db(), "INSERT INTO businesses(name) VALUES('Web shop')"); }, "web shop",
         "Web shop"},
        {"an import",
         [&] {
             ASSERT_TRUE(db::exec(m_ui->db(), "BEGIN; INSERT INTO server_records(name,purpose,ip_address,ports) VALUES"
                                              "('imported-1','app','10.0.1.1','22'),('imported-2','app','10.0.1.2','22');"
                                              "COMMIT;"));
         },
         "imported-2", "imported-2"},
        {"another connection's commit", [&] { addServer(m_other.db(), "bravo", "10.0.0.2"); }, "bravo", "bravo"},
        {"a restore through a connection of its own",
         [&] {
             Workspace source = other_workspace("restored");
             sqlite3_backup* copy = sqlite3_backup_init(m_other.db(), "main", source.db(), "main");
             ASSERT_NE(copy, nullptr);
             EXPECT_EQ(sqlite3_backup_step(copy, -1), SQLITE_DONE);
             EXPECT_EQ(sqlite3_backup_finish(copy), SQLITE_OK);
         },
         "restored", "restored"},
        {"a switch to the demo workspace", [&] { *m_ui = other_workspace("demo-switched"); }, "demo", "demo-switched"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        // A keystroke, with no poll in between.
        dir()->setDirectorySearchText(QString::fromUtf8(c.search));
        dir()->refreshAssetDirectory();
        EXPECT_TRUE(names().contains(QString::fromUtf8(c.shows))) << names().join(",").toStdString();
        EXPECT_TRUE(dir()->directoryError().isEmpty());
        // Back to the whole list: every row follows the same read.
        dir()->setDirectorySearchText({});
        dir()->refreshAssetDirectory();
        EXPECT_TRUE(names().contains(QString::fromUtf8(c.shows)));
    }
    // The restored and the demo workspace hold only their own server.
    EXPECT_EQ(names(), QStringList{"demo-switched"});
}

// A change found by the check is read on a worker; every way to the
// directory's refresh meanwhile reads nothing of the inventory on the
// window's connection, and the rows show the change once the worker's read
// comes.
TEST_F(DirectoryControllerTest, EveryRefreshWhileTheChangeChecksReadRunsTakesAWorkersRead)
{
    NavigationController* nav = m_window->navigation();
    nav->attach(m_ui);
    WindowShell shell;
    shell.setApp(m_window.get());
    addServer(m_ui->db(), "alpha", "10.0.0.1");
    dir()->refreshAssetDirectory();
    ASSERT_TRUE(QTest::qWaitFor([&] { return names() == QStringList{"alpha"}; }, 20000));
    dir()->pollDataChanges();  // the first reading counts as a change
    struct Case {
        const char* name;
        sqlite3* writer;
        std::function<void()> entry;
    };
    const auto openPage = [&](int page) { return [nav, page] { nav->openPage(page); }; };
    const Case cases[] = {
        {"the tick after the window's own save", m_ui->db(), [&] { dir()->refreshOnTick(); }},
        {"the tick after another connection's commit", m_other.db(), [&] { dir()->refreshOnTick(); }},
        // What the reminders' status filter does when a status is picked.
        {"a reminder status picked", m_ui->db(),
         [&] {
             dir()->setReminderFilter(dir()->reminderFilter() == 0 ? 1 : 0);
             dir()->refreshAssetDirectory();
         }},
        {"the handover gaps", m_ui->db(), [&] { shell.reviewHandoverGaps(); }},
        {"the overview opened", m_ui->db(), openPage(Pages::Overview)},
        {"the assets page opened", m_ui->db(), openPage(Pages::Assets)},
        {"the reminders page opened", m_ui->db(), openPage(Pages::Reminders)},
        {"the search's Return", m_ui->db(),
         [&] {
             search()->setSearchOpen(true);
             search()->openSelectedSearchResult();
         }},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dir()->setHandoverGapsOnly(false);
        search()->setSearchOpen(false);
        const std::string server = "server-" + std::to_string(++n);
        addServer(c.writer, server, "10.0.0.2");
        test::StatementTrace trace(m_ui->db());
        dir()->pollDataChanges();
        c.entry();
        EXPECT_EQ(test::inventory_reads(trace), test::kNothingRead);
        const QString shown = QString::fromStdString(server);
        EXPECT_TRUE(QTest::qWaitFor([&] { return names().contains(shown) && !nav->pageLoading(); }, 20000));
        EXPECT_EQ(test::inventory_reads(trace), test::kNothingRead);
        EXPECT_EQ(dir()->directoryError(), "");
    }
}

TEST_F(DirectoryControllerTest, TheDirectoryAndTheRecordsPageShareOneRead)
{
    test::StatementTrace trace(m_ui->db());
    RecordsController* records = m_window->records();
    records->attach(m_ui, m_services);
    addServer(m_ui->db(), "alpha", "10.0.0.1");
    const auto api = addService(m_ui->db(), "api", "HTTPS", "443", "");
    // Nothing is read before a page shows it.
    EXPECT_EQ(test::inventory_reads(trace), test::kNothingRead);

    dir()->refreshAssetDirectory();
    const auto once = test::inventory_reads(trace);
    for (const int statements : once)
        EXPECT_GT(statements, 0);
    trace.clear();
    records->newRecord(0);
    records->refreshRecords();
    EXPECT_EQ(shown_record_names(records), QStringList{"api"});
    EXPECT_EQ(test::inventory_reads(trace), test::kNothingRead);

    // A save on the records page: one read of the records serves both pages.
    sql(m_ui->db(), "UPDATE operational_inventory SET data=json_set(data,'$.name','api-v2') WHERE id=?1", api);
    trace.clear();
    records->searchRecords({});
    dir()->refreshAssetDirectory();
    EXPECT_EQ(shown_record_names(records), QStringList{"api-v2"});
    EXPECT_TRUE(names().contains("api-v2"));
    EXPECT_EQ(test::inventory_reads(trace), (std::array<int, 4>{0, once[1], 0, 0}));
}

// The directory's summaries are views into the shared read, which another
// page may read again at any time: the table's rows keep what they showed
// until the directory looks again, and the name order follows renames only.
TEST_F(DirectoryControllerTest, RowsKeepTheirCellsWhileTheSharedReadMovesUnderThem)
{
    RecordsController* records = m_window->records();
    records->attach(m_ui, m_services);
    addServer(m_ui->db(), "bravo", "10.0.0.1");
    addServer(m_ui->db(), "delta", "10.0.0.2");
    const auto service = addService(m_ui->db(), "charlie", "HTTPS", "443", "");
    const auto domain = addDomain(m_ui->db(), "alpha.example", "");
    dir()->refreshAssetDirectory();
    const QStringList first{"alpha.example", "bravo", "charlie", "delta"};
    ASSERT_EQ(names(), first);

    const auto set = [&](std::int64_t id, const char* field, const char* value) {
        sql(m_ui->db(), std::string("UPDATE operational_inventory SET data=json_set(data,'$.") + field + "',?2) WHERE id=?1",
            id, std::string(value));
    };
    struct Case {
        const char* name;
        std::function<void()> change;
        QStringList shown;
        QString address;  // of the service's row
    };
    const Case cases[] = {
        {"a rename moves the row", [&] { set(service, "name", "echo"); },
         {"alpha.example", "bravo", "delta", "echo"}, "HTTPS 443"},
        {"other texts keep the order", [&] { set(service, "ports", "8443"); },
         {"alpha.example", "bravo", "delta", "echo"}, "HTTPS 8443"},
        {"a rename to the end", [&] { set(domain, "name", "zulu.example"); },
         {"bravo", "delta", "echo", "zulu.example"}, "HTTPS 8443"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList before = names();
        c.change();
        // The records page reads the records again; the directory has not looked yet.
        records->searchRecords({});
        EXPECT_EQ(names(), before);
        dir()->refreshAssetDirectory();
        EXPECT_EQ(names(), c.shown);
        const auto& rows = dir()->directoryGridRows().rows();
        const auto at = std::find_if(rows.begin(), rows.end(),
                                     [](const auto& r) { return r.cells.value(2) == QStringLiteral("service"); });
        ASSERT_NE(at, rows.end());
        EXPECT_EQ(at->cells.value(1), c.address);
    }
}

}  // namespace
