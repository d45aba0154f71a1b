// The overview and the reminders, opened first in a window, show exactly what
// the plain directory over every summary shows, and follow changes.

#include <gtest/gtest.h>

#include <string>

#include "directory/directory_fixture.h"
#include "main/navigation/pages.h"
#include "main/window/app_window.h"
#include "operational/asset_context_list.h"
#include "storage/work_items.h"
#include "storage/work_save.h"
#include "support/directory_view.h"
#include "support/summary_rows.h"
#include "workspace/asset_directory.h"
#include "workspace/asset_summaries.h"
#include "workspace/handover_gaps.h"

using namespace pelvo;

namespace {

using test::DirectoryControllerTest;

// Everything the directory publishes, as texts.
struct Shown {
    // The order is fixed, because the tests pick entries out by position: 0 to 2 are the summary,
    // the has-assets flag and the gap count, 3 the open reminders, 4 the match text, 5 the search
    // summary and 6 the error. A new entry belongs at the end.
    QStringList values;
    QStringList gaps, businesses, recent, reminders, grid, search;
    bool operator==(const Shown&) const = default;
};

// Joins key, subtitle and title in the same order as list_texts, so that a published model can be
// compared with the reference list as plain strings. Row order counts too, as the lists are
// compared entry by entry.
template <class Row>
QStringList entry_texts(const RowListModel<Row>& model)
{
    QStringList out;
    for (const auto& r : model.rows())
        out.append(r.key + u'|' + r.subtitle + u'|' + r.title);
    return out;
}

// Only collects what the window holds at this moment and refreshes nothing, so a caller has to run
// refreshAssetDirectory first.
Shown shown(AppWindowInterface& window)
{
    DirectoryController& d = *window.directory();
    Shown s;
    // The flag goes through QString::number, so true reads as "1".
    s.values = {d.directorySummary(), QString::number(d.workspaceHasAssets()), QString::number(d.handoverGapCount()),
                QString::number(d.openReminderCount()), d.directoryMatchSummary(), window.search()->referenceSearchSummary(),
                d.directoryError()};
    s.gaps = entry_texts(d.handoverGapRows());
    s.businesses = entry_texts(d.directoryBusinessRows());
    s.recent = entry_texts(d.recentlyCheckedItems());
    for (const auto& r : d.reminderRows().rows())
        s.reminders.append(r.key + u'|' + r.title + u'|' + r.detail);
    for (const auto& r : d.directoryGridRows().rows())
        s.grid.append(r.cells.list().join(u'|'));
    s.search = entry_texts(window.search()->referenceSearchRows());
    return s;
}

// Seeding is a separate call and not part of the set-up, since the tests further down count exact
// totals from an empty workspace.
class OverviewRead : public DirectoryControllerTest {
protected:
    // The order of the statements matters, because later ones name servers by id: in an empty
    // table the generated hosts take 1 to 1100 and the hand-named ones follow from 1101. A server
    // inserted earlier would shift the ids that the contexts and hosts rely on.
    void seed()
    {
        // 7919 shares no factor with 1100, so the generated names are all different but come out
        // of order: id 1 becomes host-219, id 2 host-438. Insertion order therefore cannot pass
        // for name order.
        sqlite3* db = m_ui->db();
        // More assets than the table shows, names that tie once lowered,
        // beyond ASCII, empty (named by purpose) and archived.
        sql(db, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1100) "
                "INSERT INTO server_records(name,purpose,ip_address,ports) "
                "SELECT 'host-' || (i * 7919 % 1100), 'app', '10.1.' || (i / 250) || '.' || (i % 250), '22' FROM n");
        for (const char* name : {"Alpha", "alpha", "Äpfel", "zeta", "", "ALPHA"})
            addServer(db, name, "10.9.0.1");
        // This name sorts ahead of every other server's, so it would land within the first 1000
        // rows if archived servers were listed.
        const auto archived = addServer(db, "aardvark", "10.9.0.2");
        sql(db, "UPDATE server_records SET archived_at=CURRENT_TIMESTAMP WHERE id=?1", archived);
        // Owners and checks: ties of the check time order by key ("server:10" before "server:9").
        sql(db, "INSERT INTO asset_context(resource_type,resource_id,data,verified_at) "
                "SELECT 'server', id, json_object('owner','ops ' || id, 'documentation', 'wiki'), "
                "CASE WHEN id IN (9,10,11) THEN '2025-06-01 10:00:00' WHEN id % 97 = 0 THEN '2025-05-0' || (id % 9 + 1) "
                "|| ' 08:00:00' END FROM server_records WHERE id % 3 <> 0 OR id IN (9)");

        // The two hosts differ: server 5 has a context with an owner, while 6 is a multiple of
        // three and got no context row.
        const auto api = addService(db, "api", "HTTPS", "443", "");
        sql(db, "INSERT INTO operational_hosts(inventory_id,server_id) VALUES(?1,5),(?1,6)", api);
        Details pending;
        pending.name = "Service on port 8080";
        pending.protocol = "HTTP";
        pending.ports = "8080";
        pending.pending_confirmation = true;
        const auto proposed = addRecord(db, 0, pending);
        // Server 1101 is "Alpha", the first one added after the 1100 generated hosts.
        sql(db, "INSERT INTO operational_hosts(inventory_id,server_id) VALUES(?1,1101)", proposed);
        const auto hidden = addService(db, "old", "SSH", "22", "");
        sql(db, "UPDATE operational_inventory SET hidden=1 WHERE id=?1", hidden);

        // Measured from the fixture's local day, 2025-06-15, these lie 5 days ahead, 45 days back
        // and 200 days ahead; the last holds text that is no date at all.
        addDomain(db, "soon.example", "2025-06-20");
        addDomain(db, "past.example", "2025-05-01");
        addDomain(db, "far.example", "2026-01-01");
        addDomain(db, "odd.example", "soon");
        // The review rows below repeat these two dates as their source_date, so both places have
        // to change together. The postponement runs to 2025-06-16, one day past the local day, so
        // it is still in force.
        const auto reviewed = addDomain(db, "reviewed.example", "2025-06-30");
        const auto postponed = addDomain(db, "later.example", "2025-07-10");
        sql(db, "INSERT INTO asset_context(resource_type,resource_id,data,verified_at) "
                "VALUES('domain',?1,json_object('owner','web team'),'2025-06-02 09:00:00')",
            reviewed);
        sql(db, "INSERT INTO reminder_reviews(resource_type,resource_id,source_date,status,snoozed_until) "
                "VALUES('domain',?1,'2025-06-30','reviewed',''),('domain',?2,'2025-07-10','postponed','2025-06-16')",
            reviewed, postponed);

        // Mixed case and an accented capital make the order depend on how names are compared. With
        // crm archived, five of the six remain, which is the count the test expects.
        for (const char* name : {"Shop", "billing", "Édition", "crm", "Zoo", "ads"})
            sql(db, "INSERT INTO businesses(name,notes) VALUES(?1,'notes of ' || ?1)", name);
        sql(db, "UPDATE businesses SET archived_at=CURRENT_TIMESTAMP WHERE name='crm'");

        WorkItemInput item;
        item.title = "Renew certificates";
        item.priority = "P2";
        item.owner = "ops";
        item.due_at = "2025-06-18";
        // ASSERT_TRUE returns from the function it stands in, so seed has to return void, and a
        // failure here does not by itself stop the calling test.
        ASSERT_TRUE(save_work_with_scope(db, false, 0, item, {}).has_value());
    }
};

QStringList list_texts(const std::vector<AssetListRow>& rows)
{
    QStringList out;
    for (const auto& r : rows)
        out.append(QString::fromStdString(r.key + '|' + r.subtitle + '|' + r.title));
    return out;
}

TEST_F(OverviewRead, ShowsWhatThePlainDirectoryShows)
{
    seed();
    // The plain directory over the whole list of summaries is the reference.
    const std::string now = m_clock->utc_now();
    // Uses the time of the same clock the controllers get, so both sides judge due dates and
    // checks alike.
    auto summaries = pelvo::test::read_asset_summaries(m_ui->db(), now);
    auto contexts = list_asset_contexts(m_ui->db(), now);
    ASSERT_TRUE(summaries && contexts);
    const test::DirectoryView plain = test::build_asset_directory(*summaries, *contexts, {});
    struct Case {
        const char* name;
        int page;
        int filter;
    };
    const Case cases[] = {
        {"overview", Pages::Overview, 0},
        {"overview ignores the filter", Pages::Overview, 2},
        {"open reminders", Pages::Reminders, 0},
        {"reviewed reminders", Pages::Reminders, 1},
        {"postponed reminders", Pages::Reminders, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new window for each case makes this page the first one it reads for, with no rows kept
        // from the case before. The page is set before the refresh for the same reason.
        auto window = new_app_window();
        window->attachPlatform(m_services);
        window->navigation()->setCurrentPage(c.page);
        DirectoryController& d = *window->directory();
        d.attach(m_ui, m_services, m_clock);
        d.setReminderFilter(c.filter);
        d.refreshAssetDirectory();
        const Shown alone = shown(*window);
        // The seed holds over 1100 assets, so the table stops at its limit of 1000 rows.
        EXPECT_EQ(alone.grid.size(), 1000);
        EXPECT_EQ(alone.gaps, list_texts(plain.handover_gap_items));
        EXPECT_EQ(alone.businesses, list_texts(plain.business_group_items));
        EXPECT_EQ(alone.recent, list_texts(plain.recently_checked_items));
        // The reminder rows and their count are not part of this comparison; the filter cases show
        // that the other lists stay the same whichever status is picked.
        EXPECT_EQ(alone.values.mid(0, 3), (QStringList{QString::fromStdString(plain.count_text), QStringLiteral("1"),
                                                        QString::number(plain.handover_gap_count)}));
        EXPECT_EQ(alone.search, list_texts(plain.workspace_search_results));
        EXPECT_EQ(alone.values[5], QString::fromStdString(plain.workspace_search_summary));
        QStringList plain_grid;
        for (const auto& row : plain.rows) {
            QStringList cells;
            for (const auto& cell : row.cells)
                cells.append(QString::fromStdString(cell));
            plain_grid.append(cells.join(u'|'));
        }
        EXPECT_EQ(alone.grid, plain_grid);
        EXPECT_EQ(alone.values[4], QString::fromStdString(plain.match_text));
        EXPECT_EQ(alone.gaps.size(), 5);
        // The seed stores twelve check times, eleven on servers and one on a domain, so the list
        // has to leave some out.
        EXPECT_EQ(alone.recent.size(), 5);
        EXPECT_EQ(alone.businesses.size(), 5);

        // A search typed and cleared again leaves the page as it was.
        window->search()->setReferenceSearch(QStringLiteral("x"));
        d.refreshAssetDirectory();
        window->search()->setReferenceSearch({});
        d.refreshAssetDirectory();
        // Compares every field, the reminders included. Both refreshes above are needed, so that
        // the typed text takes effect before it is cleared.
        EXPECT_EQ(shown(*window), alone);
    }
}

TEST_F(OverviewRead, FollowsChangesFromAnyConnectionAndAcrossPages)
{
    m_window->navigation()->setCurrentPage(Pages::Overview);
    addServer(m_ui->db(), "web-01", "10.0.0.7");
    addDomain(m_ui->db(), "shop.example", "2025-06-20");
    dir()->refreshAssetDirectory();
    EXPECT_EQ(dir()->directorySummary(), QStringLiteral("2 assets | 2 technical | 0 business groups"));
    // Only the domain carries a date, 5 days ahead, so it accounts for the one reminder.
    EXPECT_EQ(dir()->openReminderCount(), 1);

    // Another connection's commit shows on the next refresh.
    addServer(m_other.db(), "web-02", "10.0.0.8");
    addDomain(m_other.db(), "blog.example", "2025-06-25");
    dir()->refreshAssetDirectory();
    EXPECT_EQ(dir()->directorySummary(), QStringLiteral("4 assets | 4 technical | 0 business groups"));
    EXPECT_EQ(dir()->openReminderCount(), 2);

    // The assets page lists the same assets; back on the overview a business
    // added meanwhile shows in its figures and its list.
    m_window->navigation()->setCurrentPage(Pages::Assets);
    dir()->refreshAssetDirectory();
    EXPECT_EQ(names().size(), 4);
    sql(m_other.db(), "INSERT INTO businesses(name,notes) VALUES('Shop','')");
    m_window->navigation()->setCurrentPage(Pages::Overview);
    dir()->refreshAssetDirectory();
    // A business counts towards the assets but not the technical ones: 4 + 1 = 5. The singular
    // "group" is part of the expected text.
    EXPECT_EQ(dir()->directorySummary(), QStringLiteral("5 assets | 4 technical | 1 business group"));
    ASSERT_EQ(dir()->directoryBusinessRows().size(), 1);
    EXPECT_EQ(dir()->directoryBusinessRows().rows()[0].title, QStringLiteral("Shop"));
}

// Checks fall due by the UTC clock: a new UTC day brings a check that fell
// due onto the overview, though nothing was written and the local day is
// still the same.
TEST_F(OverviewRead, ACheckFallingDueShowsOnANewUtcDay)
{
    m_window->navigation()->setCurrentPage(Pages::Overview);
    const auto web = addServer(m_ui->db(), "web-01", "10.0.0.7");
    // Owner and documentation are both filled in, which leaves the age of the check as the only
    // thing that can open a gap later.
    sql(m_ui->db(),
        "INSERT INTO asset_context(resource_type,resource_id,data,verified_at) "
        "VALUES('server',?1,json_object('owner','ops','documentation','wiki'),'2025-03-18 06:00:00')",
        web);
    dir()->refreshAssetDirectory();
    ASSERT_EQ(dir()->handoverGapCount(), 0);

    // The first argument is the local day, left unchanged, and the second the UTC time. It lies 90
    // days and two hours after the check of 2025-03-18 06:00.
    m_clock->set("2025-06-15", "2025-06-16 08:00:00");
    dir()->refreshAssetDirectory();
    EXPECT_EQ(dir()->handoverGapCount(), 1);
    ASSERT_EQ(dir()->handoverGapRows().size(), 1);
    EXPECT_TRUE(dir()->handoverGapRows().at(0).subtitle.contains(QString::fromUtf8(kGapCheck)));
}

}  // namespace
