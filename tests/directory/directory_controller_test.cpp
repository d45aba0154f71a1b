/*
 * Drives the directory controller over two connections to one workspace file: the window's own,
 * m_ui, and m_other, which stands for another program. A test typically writes through one of
 * them, calls pollDataChanges() or refreshAssetDirectory() itself, and then looks at the rows, the
 * details panel or the reminders. Statement counts and model signals show how much was read and
 * rebuilt, not just that the result is right.
 */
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
#include "directory/directory_fixture.h"
#include "support/fakes.h"
#include "support/temp_dir.h"
#include "workspace/asset_details.h"
#include "workspace/connection_actions.h"
#include "workspace/directory_layout.h"

using namespace pelvo;

namespace {

using test::DirectoryControllerTest;
using test::inventory_reads;
using test::kNothingRead;

TEST_F(DirectoryControllerTest, AnotherConnectionsCommitRefreshesTheShownDirectoryOnce)
{
    addServer(m_ui->db(), "alpha", "10.0.0.1");
    test::StatementTrace trace(m_ui->db());
    dir()->refreshAssetDirectory();
    const auto once = inventory_reads(trace);  // one read of everything
    dir()->pollDataChanges();  // the first reading counts as a change
    ASSERT_EQ(names(), QStringList{"alpha"});
    EXPECT_TRUE(dir()->workspaceHasAssets());
    // Counting starts over here, so that the next poll's reads can be compared with those of the
    // single refresh held in once.
    trace.clear();

    // Another connection's commit moves every table read: all is read again, once.
    addServer(m_other.db(), "bravo", "10.0.0.2");
    dir()->pollDataChanges();
    EXPECT_EQ(names(), (QStringList{"alpha", "bravo"}));
    EXPECT_EQ(inventory_reads(trace), once);
    EXPECT_TRUE(dir()->directoryError().isEmpty());
    trace.clear();

    // Unchanged counters: neither the poll nor a rebuild reads the summaries again.
    dir()->pollDataChanges();
    dir()->refreshAssetDirectory();
    // The new search text narrows the list at the next refresh, from summaries already held: "bra"
    // leaves bravo without a statement against the inventory.
    dir()->setDirectorySearchText("bra");
    dir()->refreshAssetDirectory();
    EXPECT_EQ(inventory_reads(trace), kNothingRead);
    EXPECT_EQ(names(), QStringList{"bravo"});
}

TEST_F(DirectoryControllerTest, AChangeWaitsWhileTheUserTypesAndWhenNothingOfTheWorkspaceIsShown)
{
    dir()->refreshAssetDirectory();
    // The first poll counts as a change whatever happened, so it is spent here. Otherwise the
    // later polls could not show that they react to the other connection's commit.
    dir()->pollDataChanges();
    test::StatementTrace trace(m_ui->db());

    dir()->setProperty("userEditing", true);
    addServer(m_other.db(), "alpha", "10.0.0.1");
    dir()->pollDataChanges();
    // A second poll while typing shows that the first did not mark the change as seen. If it had,
    // the poll after editing ends would find nothing new and alpha would stay missing.
    dir()->pollDataChanges();
    EXPECT_TRUE(names().isEmpty());
    EXPECT_EQ(inventory_reads(trace), kNothingRead);

    dir()->setProperty("userEditing", false);
    dir()->pollDataChanges();
    EXPECT_EQ(names(), QStringList{"alpha"});

    // On the servers page the change is taken without a reload; opening the
    // directory later reloads through its own counters.
    m_window->navigation()->setCurrentPage(0);
    addServer(m_other.db(), "bravo", "10.0.0.2");
    trace.clear();
    dir()->pollDataChanges();
    EXPECT_EQ(inventory_reads(trace), kNothingRead);
    dir()->refreshAssetDirectory();
    EXPECT_EQ(names(), (QStringList{"alpha", "bravo"}));
}

TEST_F(DirectoryControllerTest, RowsAreMatchedByAssetForChangesAndNewQueriesAlike)
{
    const auto alpha = addServer(m_ui->db(), "alpha", "10.0.0.1");
    addServer(m_ui->db(), "bravo", "10.0.0.2");
    dir()->refreshAssetDirectory();
    dir()->pollDataChanges();
    auto& model = dir()->directoryGridRows();
    // The spies are attached after the first load, so filling the empty model is not counted. They
    // watch one model object throughout, which the controller has to update in place.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);

    // Only alpha's purpose changes, so one dataChanged signal for row 0 is expected. A model reset
    // would show the same text but make views drop their selection and current item.
    sql(m_other.db(), "UPDATE server_records SET purpose='billing' WHERE id=?1", alpha);
    dir()->pollDataChanges();
    EXPECT_EQ(resets.count(), 0);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.at(0).at(0).value<QModelIndex>().row(), 0);

    addServer(m_other.db(), "charlie", "10.0.0.3");
    dir()->pollDataChanges();
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(inserts.count(), 1);

    // A search removes the rows it does not show; the one that stays is kept.
    QSignalSpy removals(&model, &QAbstractItemModel::rowsRemoved);
    dir()->setDirectorySearchText("char");
    dir()->refreshAssetDirectory();
    EXPECT_EQ(resets.count(), 0);
    // Alpha and bravo may leave as one range or one by one, so only a lower bound is checked.
    EXPECT_GE(removals.count(), 1);
    EXPECT_EQ(names(), QStringList{"charlie"});
}

TEST_F(DirectoryControllerTest, DetailsShowFactsConnectionsAndGoBackThroughTheirHistory)
{
    const auto web = addServer(m_ui->db(), "web-01", "10.0.0.5");
    const auto db1 = addServer(m_ui->db(), "db-01", "10.0.0.6");
    const auto shop = addService(m_ui->db(), "shop", "https", "443", "shop.example.org");
    // The link is stored from the service to the server, and the panel of shop lists web as its
    // one connected entry.
    sql(m_ui->db(),
        "INSERT INTO resource_links(source_type,source_id,target_type,target_id,relation_type) "
        "VALUES('service',?1,'server',?2,'depends_on')",
        shop, web);
    // Asset keys are the kind and the row id joined by a colon, so a server and a service with the
    // same id stay apart.
    const QString webKey = QStringLiteral("server:%1").arg(web);
    const QString dbKey = QStringLiteral("server:%1").arg(db1);
    const QString shopKey = QStringLiteral("service:%1").arg(shop);

    dir()->selectAsset(shopKey);
    ASSERT_TRUE(dir()->assetDetailsOpen()) << dir()->directoryError().toStdString();
    EXPECT_EQ(dir()->selectedAssetKey(), shopKey);
    EXPECT_EQ(dir()->assetDetailTitle(), "shop");
    EXPECT_GT(dir()->assetDetailFields().size(), 0);
    ASSERT_EQ(dir()->assetDetailEntries().size(), 1);
    EXPECT_EQ(dir()->assetDetailEntries().at(0).key, webKey);
    EXPECT_FALSE(dir()->assetCanGoBack());

    // From the panel: shop -> web -> db, then back twice.
    dir()->selectAsset(webKey);
    dir()->selectAsset(webKey);  // the shown asset again adds nothing
    dir()->selectAsset(dbKey);
    EXPECT_TRUE(dir()->assetCanGoBack());
    // While there is history, this call steps back instead of staying on the shown asset: from db
    // to web, then from web to shop, which leaves the history empty.
    dir()->refreshAssetDetails();
    EXPECT_EQ(dir()->selectedAssetKey(), webKey);
    dir()->refreshAssetDetails();
    EXPECT_EQ(dir()->selectedAssetKey(), shopKey);
    EXPECT_FALSE(dir()->assetCanGoBack());

    // A vanished asset leaves the panel as it was and says why on the status line.
    dir()->selectAsset("server:9999");
    // The failed selection must not enter the history or replace the key, since the panel still
    // shows shop.
    EXPECT_EQ(dir()->selectedAssetKey(), shopKey);
    EXPECT_EQ(dir()->directoryError(), kAssetUnavailable);
    EXPECT_EQ(dir()->assetDetailsError(), kAssetUnavailable);
    EXPECT_EQ(m_window->status()->statusMessage(), kAssetUnavailable);
    // With no history to step back through, the same call clears the error that the failed
    // selection left.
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
    // The selections alternate b, a, b and so on, because selecting the shown asset again adds
    // nothing. Each of the 130 therefore leaves one asset behind, of which the last 100 are kept.
    for (int i = 0; i < 130; ++i)
        dir()->selectAsset(i % 2 == 0 ? b : a);
    int steps = 0;
    // The limit of 1000 ends the loop with a failed check, not a hang, should going back ever stop
    // using up the history.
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
    // The row still exists, but hidden counts as unavailable. Unlike a failed selection, which
    // leaves the panel open on the earlier asset, the poll closes it because the shown asset
    // itself is gone.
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
    // This is a copy, so the address can still be compared after the action has run.
    const DetailFact open = dir()->assetDetailLinks().at(0);
    EXPECT_EQ(open.label, "Open in browser");
    // A link that is not copyable opens in the browser; a copyable one, like the ssh address
    // below, goes to the clipboard.
    EXPECT_FALSE(open.copyable);

    dir()->runConnectionAction(0);
    ASSERT_EQ(m_browser->opened.size(), 1u);
    EXPECT_EQ(QString::fromStdString(m_browser->opened[0]), open.value);
    EXPECT_EQ(m_window->status()->statusMessage(), kOpenedServiceAddress);

    dir()->runConnectionAction(-1);  // nothing, and no message
    EXPECT_TRUE(dir()->assetDetailsError().isEmpty());

    m_browser->failure = "no desktop";
    // The browser's own reason is appended to the message, and both the panel and the status line
    // show it.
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
    // The panel was not refreshed after the write, so it still offers the old address. The action
    // has to compare that with the stored record before it opens anything.
    dir()->runConnectionAction(0);
    dir()->runConnectionAction(3);
    // The two are the first success and the failed attempt, which the fake records as well.
    // Neither the changed address nor the index past the single link reached the browser.
    EXPECT_EQ(m_browser->opened.size(), 2u);
    EXPECT_EQ(dir()->assetDetailsError(), kConnectionChanged);

    dir()->selectAsset(QStringLiteral("service:%1").arg(box));
    ASSERT_EQ(dir()->assetDetailLinks().size(), 1);
    EXPECT_TRUE(dir()->assetDetailLinks().at(0).copyable);
    dir()->runConnectionAction(0);
    ASSERT_TRUE(m_clipboard->content.has_value());
    EXPECT_EQ(QString::fromStdString(*m_clipboard->content), dir()->assetDetailLinks().at(0).value);
    // A successful action also clears the error left from the service shown before.
    EXPECT_TRUE(dir()->assetDetailsError().isEmpty());
}

TEST_F(DirectoryControllerTest, RemindersCountOpenExpiriesAndFollowTheirReviews)
{
    m_window->navigation()->setCurrentPage(13);
    // Today is fixed at 2025-06-15. This expiry is 10 days away and counts as open; the other is
    // 200 days away and does not.
    const auto shop = addDomain(m_ui->db(), "shop.example", "2025-06-25");
    addDomain(m_ui->db(), "far.example", "2026-01-01");
    dir()->refreshAssetDirectory();
    EXPECT_EQ(dir()->openReminderCount(), 1);
    ASSERT_EQ(dir()->reminderRows().size(), 1);
    // The key carries the expiry date beside the id, so a review applies to one date of a domain
    // and not to the domain as such.
    const QString key = QStringLiteral("domain:%1:2025-06-25").arg(shop);
    EXPECT_EQ(dir()->reminderRows().at(0).key, key);

    expiry()->setExpiryReviewKey(key);
    // Setting the same key again must leave it set, or the review below would have nothing to act
    // on.
    expiry()->setExpiryReviewKey(key);
    expiry()->reviewExpiry(1);  // postponed until tomorrow
    // A review that succeeds uses up its key, so the next one has to set a key again.
    EXPECT_TRUE(expiry()->expiryReviewKey().isEmpty());
    EXPECT_EQ(dir()->openReminderCount(), 0);
    // Filter 0 lists open reminders and filter 2 finds the postponed one. The filter takes effect
    // at the refresh that follows it.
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
    // No refresh runs between the other connection's write and this review, so the listed row
    // still has the old date. The refusal shows that the key is checked against the stored record.
    expiry()->setExpiryReviewKey(key);
    expiry()->reviewExpiry(0);
    EXPECT_EQ(dir()->directoryError(), kExpiryChanged);
    expiry()->setExpiryReviewKey(QStringLiteral("domain:%1:2025-06-28").arg(shop));
    expiry()->reviewExpiry(0);
    EXPECT_TRUE(dir()->directoryError().isEmpty());
    EXPECT_EQ(dir()->openReminderCount(), 0);
}

TEST_F(DirectoryControllerTest, TheSavedLayoutIsNineWidthsThatRestore)
{
    // Three widths go in and nine come out: 10 is raised to the minimum, 5000 is cut to the
    // maximum, 150 stays, and the missing six are filled from the defaults.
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

    // A second window on the same workspace shows that the layout was stored there and not just
    // kept in the first controller.
    auto other = new_app_window();
    other->directory()->attach(m_ui, m_services, m_clock);
    EXPECT_EQ(other->directory()->directoryColumnWidths(), saved);
    EXPECT_FALSE(other->directory()->directoryLayoutFlag());
    // Loading a saved layout is not an edit, so nothing is left to save.
    EXPECT_FALSE(other->directory()->directoryLayoutDirty());
}

TEST_F(DirectoryControllerTest, PanelActionsAndHistoryDoNothingBeforeAWorkspaceIsAttached)
{
    // The fixture attaches its own window during SetUp(), so a fresh one is needed to see the
    // controller without a workspace.
    auto bare = new_app_window();
    auto* d = bare->directory();
    d->refreshAssetDirectory();
    d->pollDataChanges();
    d->selectAsset("server:1");
    d->runConnectionAction(0);
    d->saveDirectoryLayout();
    EXPECT_TRUE(d->directoryRowKeys().isEmpty());
    EXPECT_FALSE(d->assetDetailsOpen());
    // Having no workspace is an ordinary state here and is not reported as an error.
    EXPECT_TRUE(d->directoryError().isEmpty());
}

}  // namespace
