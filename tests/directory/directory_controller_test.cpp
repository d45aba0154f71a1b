#include <gtest/gtest.h>

#include <QSignalSpy>

#include <memory>
#include <string>

#include "main/window/app_window.h"
#include "main/window/copy_delays.h"
#include "reminders/reminders.h"
#include "storage/inventory_details.h"
#include "storage/sqlite.h"
#include "storage/workspace.h"
#include "support/fakes.h"
#include "support/temp_dir.h"
#include "workspace/asset_details.h"
#include "workspace/connection_actions.h"
#include "workspace/directory_layout.h"

using namespace pelvo;

namespace {

// A window whose directory works on a workspace file, a second connection
// to the same file (a worker or another process), doubles of the clipboard
// and the browser, and a fixed calendar.
class DirectoryControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A migrated in-memory workspace copied into a file, so both
        // connections see one file without a migration on disk.
        auto seed = open_demo_database();
        ASSERT_TRUE(seed.has_value());
        const auto file = m_dir.path() / kDatabaseFileName;
        {
            auto target = open_database_file(file);
            ASSERT_TRUE(target.has_value());
            sqlite3_backup* copy = sqlite3_backup_init(target->get(), "main", seed->db(), "main");
            ASSERT_NE(copy, nullptr);
            EXPECT_EQ(sqlite3_backup_step(copy, -1), SQLITE_DONE);
            ASSERT_EQ(sqlite3_backup_finish(copy), SQLITE_OK);
        }
        m_ui = std::make_shared<Workspace>();
        for (Workspace* ws : {m_ui.get(), &m_other}) {
            auto conn = open_database_file(file);
            ASSERT_TRUE(conn.has_value()) << conn.error().debug();
            ws->path = file;
            ws->connection = std::move(*conn);
            ASSERT_TRUE(apply_connection_settings(ws->db()).has_value());
        }
        m_services.clipboard = m_clipboard;
        m_services.browser = m_browser;
        m_services.clock = std::make_shared<test::ManualClock>();
        m_window->attachPlatform(m_services);
        m_window->navigation()->setCurrentPage(9);
        dir()->attach(m_ui, m_services, m_clock);
    }

    DirectoryController* dir() { return m_window->directory(); }

    template <class... Args>
    std::int64_t sql(sqlite3* db, const std::string& text, const Args&... args)
    {
        auto r = db::execute(db, text, args...);
        EXPECT_TRUE(r.has_value()) << text << ": " << (r ? "" : r.error().debug());
        return sqlite3_last_insert_rowid(db);
    }

    std::int64_t addServer(sqlite3* db, const std::string& name, const std::string& ip)
    {
        return sql(db, "INSERT INTO server_records(name,purpose,ip_address,ports) VALUES(?1,'app',?2,'22')", name, ip);
    }

    std::int64_t addRecord(sqlite3* db, int kind, const Details& d)
    {
        return sql(db, "INSERT INTO operational_inventory(kind,data,hidden) VALUES(?1,?2,0)", kind,
                   serialize_details(d).value_or(""));
    }

    std::int64_t addService(sqlite3* db, const std::string& name, const std::string& protocol,
                            const std::string& ports, const std::string& address)
    {
        Details d;
        d.name = name;
        d.protocol = protocol;
        d.ports = ports;
        d.address = address;
        return addRecord(db, 0, d);
    }

    std::int64_t addDomain(sqlite3* db, const std::string& name, const std::string& expires)
    {
        Details d;
        d.name = name;
        d.expires = expires;
        return addRecord(db, 1, d);
    }

    QStringList names()
    {
        QStringList out;
        for (const GridRow& r : dir()->directoryGridRows().rows())
            out.append(r.cells.value(0));
        return out;
    }

    test::TempDir m_dir;
    WorkspaceDb m_ui;
    Workspace m_other;
    std::shared_ptr<test::FakeClipboard> m_clipboard = std::make_shared<test::FakeClipboard>();
    std::shared_ptr<test::FakeBrowser> m_browser = std::make_shared<test::FakeBrowser>();
    std::shared_ptr<FixedCalendarClock> m_clock =
        std::make_shared<FixedCalendarClock>("2025-06-15", "2025-06-15 12:00:00");
    PlatformServices m_services;
    std::unique_ptr<AppWindowInterface> m_window = new_app_window();
};

TEST_F(DirectoryControllerTest, AnotherConnectionsCommitRefreshesTheShownDirectoryOnce)
{
    addServer(m_ui->db(), "alpha", "10.0.0.1");
    dir()->refreshAssetDirectory();
    dir()->pollDataChanges();  // the first reading counts as a change
    ASSERT_EQ(names(), QStringList{"alpha"});
    EXPECT_TRUE(dir()->workspaceHasAssets());
    const int loads = dir()->summaryLoads();

    addServer(m_other.db(), "bravo", "10.0.0.2");
    dir()->pollDataChanges();
    EXPECT_EQ(names(), (QStringList{"alpha", "bravo"}));
    EXPECT_EQ(dir()->summaryLoads(), loads + 1);
    EXPECT_TRUE(dir()->directoryError().isEmpty());

    // Unchanged counters: neither the poll nor a rebuild reads the summaries again.
    dir()->pollDataChanges();
    dir()->refreshAssetDirectory();
    dir()->setDirectorySearchText("bra");
    dir()->refreshAssetDirectory();
    EXPECT_EQ(dir()->summaryLoads(), loads + 1);
    EXPECT_EQ(names(), QStringList{"bravo"});
}

TEST_F(DirectoryControllerTest, AChangeWaitsWhileTheUserTypesAndWhenNothingOfTheWorkspaceIsShown)
{
    dir()->refreshAssetDirectory();
    dir()->pollDataChanges();
    const int loads = dir()->summaryLoads();

    dir()->setUserEditing(true);
    addServer(m_other.db(), "alpha", "10.0.0.1");
    dir()->pollDataChanges();
    dir()->pollDataChanges();
    EXPECT_TRUE(names().isEmpty());
    EXPECT_EQ(dir()->summaryLoads(), loads);

    dir()->setUserEditing(false);
    dir()->pollDataChanges();
    EXPECT_EQ(names(), QStringList{"alpha"});

    // On the servers page the change is taken without a reload; opening the
    // directory later reloads through its own counters.
    m_window->navigation()->setCurrentPage(0);
    addServer(m_other.db(), "bravo", "10.0.0.2");
    const int before = dir()->summaryLoads();
    dir()->pollDataChanges();
    EXPECT_EQ(dir()->summaryLoads(), before);
    dir()->refreshAssetDirectory();
    EXPECT_EQ(names(), (QStringList{"alpha", "bravo"}));
}

TEST_F(DirectoryControllerTest, AChangedRowIsUpdatedInPlaceAndOnlyANewQueryResetsTheTable)
{
    const auto alpha = addServer(m_ui->db(), "alpha", "10.0.0.1");
    addServer(m_ui->db(), "bravo", "10.0.0.2");
    dir()->refreshAssetDirectory();
    dir()->pollDataChanges();
    auto& model = dir()->directoryGridRows();
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);

    sql(m_other.db(), "UPDATE server_records SET purpose='billing' WHERE id=?1", alpha);
    dir()->pollDataChanges();
    EXPECT_EQ(resets.count(), 0);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.at(0).at(0).value<QModelIndex>().row(), 0);

    addServer(m_other.db(), "charlie", "10.0.0.3");
    dir()->pollDataChanges();
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(inserts.count(), 1);

    dir()->setDirectorySearchText("char");
    dir()->refreshAssetDirectory();
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(names(), QStringList{"charlie"});
}

TEST_F(DirectoryControllerTest, DetailsShowFactsConnectionsAndGoBackThroughTheirHistory)
{
    const auto web = addServer(m_ui->db(), "web-01", "10.0.0.5");
    const auto db1 = addServer(m_ui->db(), "db-01", "10.0.0.6");
    const auto shop = addService(m_ui->db(), "shop", "https", "443", "shop.example.org");
    sql(m_ui->db(),
        "INSERT INTO resource_links(source_type,source_id,target_type,target_id,relation_type) "
        "VALUES('service',?1,'server',?2,'depends_on')",
        shop, web);
    const QString webKey = QStringLiteral("server:%1").arg(web);
    const QString dbKey = QStringLiteral("server:%1").arg(db1);
    const QString shopKey = QStringLiteral("service:%1").arg(shop);

    dir()->selectAsset(shopKey);
    ASSERT_TRUE(dir()->assetDetailsOpen()) << dir()->directoryError().toStdString();
    EXPECT_EQ(dir()->selectedAssetKey(), shopKey);
    EXPECT_EQ(dir()->assetDetailLine1(), "shop");
    EXPECT_GT(dir()->assetDetailFields().size(), 0);
    ASSERT_EQ(dir()->assetDetailEntries().size(), 1);
    EXPECT_EQ(dir()->assetDetailEntries().at(0).key, webKey);
    EXPECT_FALSE(dir()->assetCanGoBack());

    // From the panel: shop -> web -> db, then back twice.
    dir()->selectAsset(webKey);
    dir()->selectAsset(webKey);  // the shown asset again adds nothing
    dir()->selectAsset(dbKey);
    EXPECT_TRUE(dir()->assetCanGoBack());
    dir()->refreshAssetDetails();
    EXPECT_EQ(dir()->selectedAssetKey(), webKey);
    dir()->refreshAssetDetails();
    EXPECT_EQ(dir()->selectedAssetKey(), shopKey);
    EXPECT_FALSE(dir()->assetCanGoBack());

    // A vanished asset leaves the panel as it was and says why on the status line.
    dir()->selectAsset("server:9999");
    EXPECT_EQ(dir()->selectedAssetKey(), shopKey);
    EXPECT_EQ(dir()->directoryError(), kAssetUnavailable);
    EXPECT_EQ(dir()->assetDetailsError(), kAssetUnavailable);
    EXPECT_EQ(m_window->status()->statusMessage(), kAssetUnavailable);
    dir()->refreshAssetDetails();
    EXPECT_TRUE(dir()->assetDetailsError().isEmpty());

    // Closing starts the history over.
    dir()->closeAssetDetails();
    dir()->selectAsset(webKey);
    EXPECT_FALSE(dir()->assetCanGoBack());
}

TEST_F(DirectoryControllerTest, TheBackHistoryKeepsTheLastHundredAssets)
{
    const QString a = QStringLiteral("server:%1").arg(addServer(m_ui->db(), "a", "10.0.0.1"));
    const QString b = QStringLiteral("server:%1").arg(addServer(m_ui->db(), "b", "10.0.0.2"));
    dir()->selectAsset(a);
    for (int i = 0; i < 130; ++i)
        dir()->selectAsset(i % 2 == 0 ? b : a);
    int steps = 0;
    while (dir()->assetCanGoBack() && steps < 1000) {
        dir()->refreshAssetDetails();
        ++steps;
    }
    EXPECT_EQ(steps, 100);
}

TEST_F(DirectoryControllerTest, APollClosesThePanelOfAnAssetHiddenElsewhere)
{
    const auto shop = addService(m_ui->db(), "shop", "https", "443", "shop.example.org");
    dir()->refreshAssetDirectory();
    dir()->pollDataChanges();
    dir()->selectAsset(QStringLiteral("service:%1").arg(shop));
    ASSERT_TRUE(dir()->assetDetailsOpen());

    sql(m_other.db(), "UPDATE operational_inventory SET hidden=1 WHERE id=?1", shop);
    dir()->pollDataChanges();
    EXPECT_FALSE(dir()->assetDetailsOpen());
    EXPECT_EQ(dir()->directoryError(), kAssetUnavailable);
}

TEST_F(DirectoryControllerTest, ConnectionActionsRunOnlyWhatThePanelShowed)
{
    const auto shop = addService(m_ui->db(), "shop", "https", "8443", "shop.example.org");
    const auto box = addService(m_ui->db(), "box", "ssh", "22", "10.0.0.9");
    dir()->selectAsset(QStringLiteral("service:%1").arg(shop));
    ASSERT_EQ(dir()->assetDetailLinks().size(), 1);
    const DetailFact open = dir()->assetDetailLinks().at(0);
    EXPECT_EQ(open.label, "Open in browser");
    EXPECT_FALSE(open.copyable);

    dir()->runConnectionAction(0);
    ASSERT_EQ(m_browser->opened.size(), 1u);
    EXPECT_EQ(QString::fromStdString(m_browser->opened[0]), open.value);
    EXPECT_EQ(m_window->status()->statusMessage(), kOpenedServiceAddress);

    dir()->runConnectionAction(-1);  // nothing, and no message
    EXPECT_TRUE(dir()->assetDetailsError().isEmpty());

    m_browser->failure = "no desktop";
    dir()->runConnectionAction(0);
    EXPECT_EQ(dir()->assetDetailsError(), "Could not open browser: no desktop");
    EXPECT_EQ(m_window->status()->statusMessage(), "Could not open browser: no desktop");
    EXPECT_TRUE(m_window->status()->statusIsError());
    m_browser->failure.reset();

    // The address changed behind the panel: the old button refuses.
    Details moved;
    moved.name = "shop";
    moved.protocol = "https";
    moved.ports = "8443";
    moved.address = "other.example.org";
    sql(m_other.db(), "UPDATE operational_inventory SET data=?1 WHERE id=?2", serialize_details(moved).value_or(""),
        shop);
    dir()->runConnectionAction(0);
    dir()->runConnectionAction(3);
    EXPECT_EQ(m_browser->opened.size(), 2u);
    EXPECT_EQ(dir()->assetDetailsError(), kConnectionChanged);

    dir()->selectAsset(QStringLiteral("service:%1").arg(box));
    ASSERT_EQ(dir()->assetDetailLinks().size(), 1);
    EXPECT_TRUE(dir()->assetDetailLinks().at(0).copyable);
    dir()->runConnectionAction(0);
    ASSERT_TRUE(m_clipboard->content.has_value());
    EXPECT_EQ(QString::fromStdString(*m_clipboard->content), dir()->assetDetailLinks().at(0).value);
    EXPECT_TRUE(dir()->assetDetailsError().isEmpty());
}

TEST_F(DirectoryControllerTest, RemindersCountOpenExpiriesAndFollowTheirReviews)
{
    m_window->navigation()->setCurrentPage(13);
    const auto shop = addDomain(m_ui->db(), "shop.example", "2025-06-25");
    addDomain(m_ui->db(), "far.example", "2026-01-01");
    dir()->refreshAssetDirectory();
    EXPECT_EQ(dir()->openReminderCount(), 1);
    ASSERT_EQ(dir()->reminderRows().size(), 1);
    const QString key = QStringLiteral("domain:%1:2025-06-25").arg(shop);
    EXPECT_EQ(dir()->reminderRows().at(0).key, key);

    dir()->setExpiryReviewKey(key);
    dir()->reviewExpiry(key, 1);  // postponed until tomorrow
    EXPECT_TRUE(dir()->expiryReviewKey().isEmpty());
    EXPECT_EQ(dir()->openReminderCount(), 0);
    dir()->setReminderFilter(2);
    dir()->refreshAssetDirectory();
    EXPECT_EQ(dir()->reminderRows().size(), 1);

    // The next day the postponed expiry is open again.
    m_clock->set("2025-06-16", "2025-06-16 08:00:00");
    dir()->setReminderFilter(0);
    dir()->refreshAssetDirectory();
    EXPECT_EQ(dir()->openReminderCount(), 1);

    // A changed expiry no longer accepts the review of the old date.
    Details later;
    later.name = "shop.example";
    later.expires = "2025-06-28";
    sql(m_other.db(), "UPDATE operational_inventory SET data=?1 WHERE id=?2", serialize_details(later).value_or(""),
        shop);
    dir()->reviewExpiry(key, 0);
    EXPECT_EQ(dir()->directoryError(), kExpiryChanged);
    dir()->reviewExpiry(QStringLiteral("domain:%1:2025-06-28").arg(shop), 0);
    EXPECT_TRUE(dir()->directoryError().isEmpty());
    EXPECT_EQ(dir()->openReminderCount(), 0);
}

TEST_F(DirectoryControllerTest, TheSavedLayoutIsNineWidthsThatRestore)
{
    dir()->setDirectoryColumnWidths({10.0, 5000.0, 150.0});
    dir()->setDirectoryLayoutFlag(false);
    EXPECT_TRUE(dir()->directoryLayoutDirty());
    dir()->saveDirectoryLayout();
    const QList<qreal> saved = dir()->directoryColumnWidths();
    ASSERT_EQ(saved.size(), 9);
    EXPECT_EQ(saved[0], kMinDirectoryWidth);
    EXPECT_EQ(saved[1], kMaxDirectoryWidth);
    EXPECT_EQ(saved[2], 150.0);
    EXPECT_EQ(saved[3], kDefaultDirectoryWidths[3]);

    auto other = new_app_window();
    other->directory()->attach(m_ui, m_services, m_clock);
    EXPECT_EQ(other->directory()->directoryColumnWidths(), saved);
    EXPECT_FALSE(other->directory()->directoryLayoutFlag());
    EXPECT_FALSE(other->directory()->directoryLayoutDirty());
}

TEST_F(DirectoryControllerTest, PanelActionsAndHistoryDoNothingBeforeAWorkspaceIsAttached)
{
    auto bare = new_app_window();
    auto* d = bare->directory();
    QSignalSpy refreshed(d, &DirectoryController::refreshed);
    d->refreshAssetDirectory();
    d->pollDataChanges();
    d->selectAsset("server:1");
    d->runConnectionAction(0);
    d->saveDirectoryLayout();
    EXPECT_EQ(refreshed.count(), 1);
    EXPECT_FALSE(d->assetDetailsOpen());
    EXPECT_TRUE(d->directoryError().isEmpty());
}

}  // namespace
