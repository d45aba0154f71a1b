#include <gtest/gtest.h>

#include <QSignalSpy>

#include <memory>
#include <string>

#include "directory/directory_fixture.h"
#include "main/navigation/pages.h"
#include "main/window/app_cells.h"
#include "reminders/reminders.h"
#include "storage/work_items.h"
#include "storage/work_save.h"

using namespace pelvo;

namespace {

using test::DirectoryControllerTest;

// Gives a valid date for the first `good` readings and then one that is not,
// so a step after a successful one can be made to fail.
class FailingLaterClock final : public CalendarClock {
public:
    explicit FailingLaterClock(int good) : m_good(good) {}
    [[nodiscard]] std::string local_today() const override
    {
        return m_calls++ < m_good ? "2025-06-15" : "2025-02-30";
    }
    [[nodiscard]] std::string utc_now() const override { return "2025-06-15 12:00:00"; }

private:
    int m_good;
    mutable int m_calls = 0;
};

QStringList resultKeys(SearchController* search)
{
    QStringList keys;
    for (const auto& r : search->referenceSearchRows().rows())
        keys.append(r.key);
    return keys;
}

TEST_F(DirectoryControllerTest, SearchFindsEveryKindByNameAddressOrOwnerAndOpensWithTheKeyboard)
{
    const auto web = addServer(m_ui->db(), "web-01", "10.0.0.7");
    const auto mail = addService(m_ui->db(), "Mail relay", "SMTP", "25", "mail.example.net");
    const auto shop = addDomain(m_ui->db(), "shop.example", "");
    const auto biz = sql(m_ui->db(), "INSERT INTO businesses(name) VALUES('Online shop')");
    sql(m_ui->db(),
        "INSERT INTO asset_context(resource_type,resource_id,data) VALUES('server',?1,'{\"owner\":\"Ruth Ng\"}')",
        web);

    struct Case {
        const char* query;
        QStringList keys;
    };
    const Case cases[] = {
        {"  WEB-0 ", {QStringLiteral("server:%1").arg(web)}},
        {"10.0.0.7", {QStringLiteral("server:%1").arg(web)}},
        {"ruth", {QStringLiteral("server:%1").arg(web)}},
        {"smtp 25", {QStringLiteral("service:%1").arg(mail)}},
        {"shop", {QStringLiteral("domain:%1").arg(shop), QStringLiteral("business:%1").arg(biz)}},
        {"nothing like it", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        search()->searchQueryEdited(QString::fromUtf8(c.query));
        EXPECT_TRUE(dir()->directoryRefreshPending());
        dir()->refreshAssetDirectory();
        EXPECT_EQ(resultKeys(search()), c.keys);
        EXPECT_EQ(search()->referenceSearchSummary(), QStringLiteral("%1 results").arg(c.keys.size()));
    }

    // Down twice stops at the last result, Up stops at the first.
    search()->searchQueryEdited(QStringLiteral("shop"));
    dir()->refreshAssetDirectory();
    for (int step : {1, 1, 1})
        search()->moveSearchSelection(step);
    EXPECT_EQ(search()->searchSelectedIndex(), 1);
    for (int step : {-1, -1})
        search()->moveSearchSelection(step);
    EXPECT_EQ(search()->searchSelectedIndex(), 0);

    // Return opens the highlighted result of the text as typed now, before
    // the typing timer has refreshed the results.
    search()->setSearchOpen(true);
    search()->searchQueryEdited(QStringLiteral("mail"));
    search()->openSelectedSearchResult();
    EXPECT_FALSE(search()->searchOpen());
    EXPECT_TRUE(dir()->assetDetailsOpen());
    EXPECT_EQ(dir()->selectedAssetKey(), QStringLiteral("service:%1").arg(mail));

    // A click opens its own row, whatever is highlighted.
    search()->setSearchOpen(true);
    search()->openSearchRow(QStringLiteral("business:%1").arg(biz));
    EXPECT_FALSE(search()->searchOpen());
    EXPECT_EQ(dir()->selectedAssetKey(), QStringLiteral("business:%1").arg(biz));
}

TEST_F(DirectoryControllerTest, TypingRebuildsOnlyTheSearchUnlessTheDataOrTheDayChanged)
{
    m_window->navigation()->setCurrentPage(8);
    addServer(m_ui->db(), "web-01", "10.0.0.7");
    addDomain(m_ui->db(), "shop.example", "2025-07-16");
    dir()->refreshAssetDirectory();
    EXPECT_EQ(dir()->openReminderCount(), 0);
    QSignalSpy summary(dir(), &DirectoryController::directorySummaryChanged);

    search()->searchQueryEdited(QStringLiteral("web"));
    dir()->refreshAssetDirectory();
    EXPECT_EQ(search()->referenceSearchSummary(), QStringLiteral("1 results"));
    EXPECT_EQ(summary.count(), 0);

    // Another connection's commit: the directory and the search both see it.
    addServer(m_other.db(), "web-02", "10.0.0.8");
    search()->searchQueryEdited(QStringLiteral("web-"));
    dir()->refreshAssetDirectory();
    EXPECT_EQ(search()->referenceSearchSummary(), QStringLiteral("2 results"));
    EXPECT_EQ(dir()->directorySummary(), QStringLiteral("3 assets | 3 technical | 0 business groups"));

    // A new day brings the expiry within thirty days, typing or not.
    m_clock->set("2025-06-16", "2025-06-16 08:00:00");
    search()->searchQueryEdited(QStringLiteral("web"));
    dir()->refreshAssetDirectory();
    EXPECT_EQ(dir()->openReminderCount(), 1);
}

TEST_F(DirectoryControllerTest, NewResultsTakeOverTheRowsAtTheirPlaces)
{
    for (const char* name : {"web-01", "web-02", "db-01"})
        addServer(m_ui->db(), name, "10.0.0.7");
    search()->searchQueryEdited(QStringLiteral("web"));
    dir()->refreshAssetDirectory();
    ASSERT_EQ(search()->referenceSearchRows().size(), 2);
    auto& rows = search()->referenceSearchRows();
    QSignalSpy inserted(&rows, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&rows, &QAbstractItemModel::rowsRemoved);
    QSignalSpy moved(&rows, &QAbstractItemModel::layoutChanged);
    QSignalSpy changed(&rows, &QAbstractItemModel::dataChanged);

    // Other results, as many: each row shows the result at its place, and
    // the view makes no row anew.
    search()->searchQueryEdited(QStringLiteral("01"));
    dir()->refreshAssetDirectory();
    EXPECT_EQ(resultKeys(search()).size(), 2);
    EXPECT_EQ(rows.at(0).title, "db-01");
    EXPECT_EQ(rows.at(1).title, "web-01");
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(inserted.count() + removed.count() + moved.count(), 0);

    // Fewer and more: only the rows past the shorter list go or come.
    search()->searchQueryEdited(QStringLiteral("db"));
    dir()->refreshAssetDirectory();
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed.at(0).at(1).toInt(), 1);
    search()->searchQueryEdited(QString());
    dir()->refreshAssetDirectory();
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted.at(0).at(1).toInt(), 1);
    EXPECT_EQ(inserted.at(0).at(2).toInt(), 2);
    EXPECT_EQ(rows.at(0).title, "db-01");
}

TEST_F(DirectoryControllerTest, WithoutResultsReturnKeepsThePopupAndDownKeepsTheFirstRow)
{
    addServer(m_ui->db(), "web-01", "10.0.0.7");
    search()->setSearchOpen(true);
    search()->searchQueryEdited(QStringLiteral("zzz"));
    search()->openSelectedSearchResult();
    EXPECT_TRUE(search()->searchOpen());
    EXPECT_FALSE(dir()->assetDetailsOpen());
    EXPECT_EQ(search()->referenceSearchSummary(), QStringLiteral("0 results"));

    search()->moveSearchSelection(1);
    EXPECT_EQ(search()->searchSelectedIndex(), 0);
    // Results found later are highlighted from their first row.
    search()->searchQueryEdited(QStringLiteral("web"));
    dir()->refreshAssetDirectory();
    EXPECT_EQ(search()->searchSelectedIndex(), 0);
}

TEST_F(DirectoryControllerTest, AReminderKeyOpensItsWorkItemOrTheExpiryReviewOfItsDomain)
{
    const auto shop = addDomain(m_ui->db(), "shop.example", "2025-06-25");
    m_window->work()->attach(m_ui, std::make_shared<WorkListState>());
    WorkItemInput item;
    item.title = "Renew shop certificate";
    item.priority = "P2";
    const auto saved = save_work_with_scope(m_ui->db(), false, 0, item, {});
    ASSERT_TRUE(saved.has_value());
    const qint64 workId = *saved;

    struct Case {
        const char* name;
        QString key;
        QString selected;   // the asset shown, empty for none
        QString review;     // the expiry review key afterwards
        bool workPage;      // the work page opened
        qint64 workSelected;
    };
    const QString domainKey = QStringLiteral("domain:%1:2025-06-25").arg(shop);
    const QString colonKey = QStringLiteral("domain:%1:2025-06-25 10:00").arg(shop);
    const Case cases[] = {
        {"work item", QStringLiteral("work:%1").arg(workId), "", "", true, workId},
        {"signed work id", QStringLiteral("work:+%1").arg(workId), "", "", true, workId},
        {"work id beyond int names no item", "work:2147483648", "", "", true, 0},
        {"work id with text", "work:4x", "", "", false, 0},
        {"domain expiry", domainKey, QStringLiteral("domain:%1").arg(shop), domainKey, false, 0},
        {"date with colons", colonKey, QStringLiteral("domain:%1").arg(shop), colonKey, false, 0},
        {"domain without date", QStringLiteral("domain:%1").arg(shop), "", "", false, 0},
        {"domain id out of range", "domain:99999999999999999999:2025-06-25", "", "", false, 0},
        {"other kind", "server:1", "", "", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dir()->closeAssetDetails();
        expiry()->setExpiryReviewKey({});
        m_window->navigation()->setCurrentPage(Pages::Overview);
        m_window->work()->setSelectedWorkId(0);

        expiry()->openSearchResult(c.key);
        EXPECT_EQ(dir()->assetDetailsOpen() ? dir()->selectedAssetKey() : QString(), c.selected);
        EXPECT_EQ(expiry()->expiryReviewKey(), c.review);
        EXPECT_EQ(m_window->work()->selectedWorkId(), c.workSelected);
        EXPECT_EQ(m_window->navigation()->currentPage(), c.workPage ? int(Pages::Work) : int(Pages::Overview));
    }
}

TEST_F(DirectoryControllerTest, AStoredVerdictClosesTheReviewEvenWhenTheDirectoryCannotBeReadAgain)
{
    const auto shop = addDomain(m_ui->db(), "shop.example", "2025-06-25");
    const QString key = QStringLiteral("domain:%1:2025-06-25").arg(shop);
    // The review reads the date once; the refresh after it reads a broken one.
    dir()->attach(m_ui, m_services, std::make_shared<FailingLaterClock>(1));
    expiry()->setExpiryReviewKey(key);
    expiry()->setExpiryReviewKey(key);
    expiry()->reviewExpiry(0);
    EXPECT_TRUE(expiry()->expiryReviewKey().isEmpty());
    EXPECT_EQ(dir()->directoryError(), kInvalidLocalDate);
    auto stored = db::query_int64(m_other.db(), "SELECT count(*) FROM reminder_reviews WHERE resource_id=?1", shop);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(**stored, 1);

    // A refused verdict keeps the review open with the controller's words.
    dir()->attach(m_ui, m_services, m_clock);
    const QString stale = QStringLiteral("domain:%1:2025-07-01").arg(shop);
    expiry()->setExpiryReviewKey(stale);
    expiry()->setExpiryReviewKey(stale);
    expiry()->reviewExpiry(1);
    EXPECT_EQ(expiry()->expiryReviewKey(), stale);
    EXPECT_EQ(dir()->directoryError(), kExpiryChanged);
}

}  // namespace
