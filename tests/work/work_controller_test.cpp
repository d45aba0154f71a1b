/*
 * Tests the work page from search to archive: first filter_work_items on records in memory, then
 * the controller on the fixture's database. One filter call fills two models, the list in its own
 * order and the table in that of its sorted column, and both carry the item ids that select, save,
 * status and archive calls take. Selecting an item fills the editor, scope choices, checklist and
 * impact review together, so when the scope cannot be read the tests expect the editor, its
 * choices and its steps to be empty. SQL plays another program's writes, and temp tables make
 * reads fail after a write was stored.
 */
#include <gtest/gtest.h>

#include <QPersistentModelIndex>
#include <QSignalSpy>

#include <functional>
#include <memory>

#include "main/tables/grid_sort.h"
#include "main/work/work_orders.h"
#include "main/work/work_rows.h"
#include "work/work_fixture.h"

using namespace pelvo;
using test::status_text;
using test::WorkHandlers;

namespace {

// As the page does: its search text, filters and sort, then the filter.
void filter_work(WorkController& work, const QString& text, int kind, int status, int sort)
{
    // filterWork takes no arguments and works from these four properties, so they have to be set
    // before the call.
    work.setProperty("workSearchText", text);
    work.setProperty("workKindFilter", kind);
    work.setProperty("workStatusFilter", status);
    work.setProperty("workSort", sort);
    work.filterWork();
}

// Takes just the fields that the search and the two filters look at; the others keep the record's
// defaults.
WorkItemRecord record(std::int64_t id, std::string title, std::string owner = "", std::string notes = "",
                      WorkKind kind = WorkKind::Task, WorkStatus status = WorkStatus::Inbox)
{
    WorkItemRecord r;
    r.id = id;
    r.title = std::move(title);
    r.owner = std::move(owner);
    r.notes = std::move(notes);
    r.kind = kind;
    r.status = status;
    return r;
}

}  // namespace

TEST(WorkFilter, SearchAndFilters)
{
    // Each row is there for a reason: a capital É to be found by a small one, a percent sign and
    // an underscore that SQL's LIKE would take as wildcards, and an owner of two words to be
    // matched in part.
    const std::vector<WorkItemRecord> rows{
        record(1, "Renew ÉCOLE certificate", "Ana", "", WorkKind::Renewal),
        record(2, "Move DNS", "Bo", "check 100% of records", WorkKind::Migration, WorkStatus::Done),
        record(3, "Patch db_1", "", "", WorkKind::Task, WorkStatus::Blocked),
        record(4, "Plain", "ana maria"),
    };
    struct Case {
        const char* name;
        const char* query;
        std::int32_t kind;
        std::int32_t status;
        std::vector<std::int64_t> expected;
    };
    // A filter of 0 means any; otherwise it is the position in the list of kinds or statuses,
    // counted from 1. Kind 3 is renewal (change, task, renewal) and status 6 is done. Kind 1 is
    // change, which no row has, so "ana" finds nothing there. There are seven kinds, so 8 is the
    // first number past the end.
    const Case cases[] = {
        {"empty matches all", "", 0, 0, {1, 2, 3, 4}},
        {"blanks match all", "   ", 0, 0, {1, 2, 3, 4}},
        {"trimmed, any case, title", "  école ", 0, 0, {1}},
        {"owner", "ANA", 0, 0, {1, 4}},
        {"notes", "100%", 0, 0, {2}},
        {"percent is no wildcard", "%", 0, 0, {2}},
        {"underscore is no wildcard", "b_1", 0, 0, {3}},
        {"underscore alone", "_", 0, 0, {3}},
        {"kind k is kind k-1", "", 3, 0, {1}},
        {"status k is status k-1", "", 0, 6, {2}},
        {"kind and search", "ana", 1, 0, {}},
        {"filter beyond the list shows nothing", "", 8, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::int64_t> got;
        for (const auto& r : filter_work_items(rows, c.query, c.kind, c.status))
            got.push_back(r.id);
        // Compared as a sequence, so the filter also has to keep the order of the records it was
        // given.
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(WorkHandlers, FilterRebuildsBothListsAndTheTableKeepsItsColumnOrder)
{
    const auto a = item("beta", "Ana");
    const auto b = item("Alpha");
    const auto c = item("gamma", "ana");
    // ANA matches the owners Ana and ana. Alpha has no owner and no such letters in its title, so
    // it drops out of both lists.
    filter_work(work(), "ANA", 0, 0, 4);
    EXPECT_EQ(list->query, "ANA");
    EXPECT_EQ(ids(work().workRows()), (std::vector<qint64>{a, c}));
    EXPECT_EQ(ids(work().workGridRows()), (std::vector<qint64>{a, c}));

    // Sorted by the title column descending, the table keeps that order
    // whatever the list's own order.
    w().sortTable(3, 0, true);
    // Table 3 is the work table and its column 0 the title, so gamma now stands before beta there.
    EXPECT_EQ(ids(work().workGridRows()), (std::vector<qint64>{c, a}));
    filter_work(work(), "", 0, 0, 4);
    EXPECT_EQ(ids(work().workRows()), (std::vector<qint64>{b, a, c}));
    EXPECT_EQ(ids(work().workGridRows()), (std::vector<qint64>{c, a, b}));
    // Column 0 descending reads back as 1, so this number is not the plain column index. A later
    // test hands it to grid_sort_key to get the sort it stands for.
    EXPECT_EQ(work().workGridSortColumn(), 1);

    // The table has six columns: a seventh is no order.
    for (int column : {6, 8, 9, -1}) {
        // The valid indexes are 0 to 5. A refused column does not clear the order: the one set
        // before stays in force.
        SCOPED_TRACE(column);
        w().sortTable(3, column, false);
        EXPECT_EQ(work().workGridSortColumn(), 1);
    }
}

// The filter picks from the list's last read; a write to any table the
// list shows (items, checklist steps, scope links) is seen on the next
// keystroke, even one that does not change the search.
TEST_F(WorkHandlers, TheFilteredListFollowsEveryWriteToWhatItShows)
{
    const auto a = item("alpha");
    const auto p = project("Shop");
    const auto s = add_server("web-01");
    const auto shop = asset(p, "website", "shop");
    filter_work(work(), "", 0, 0, 0);
    ASSERT_EQ(ids(work().workRows()), (std::vector<qint64>{a}));
    // Reads the row at each call, since a filter may have changed it. The two texts kept below are
    // those of an item without links or steps, and each case is compared with them.
    const auto row = [&] { return work().workRows().at(0); };
    const QString scope = row().scope;
    const QString checklist = row().checklist;

    struct Case {
        const char* name;
        std::string sql;
        std::function<bool()> seen;
    };
    const std::string id = std::to_string(a);
    // Only the first write touches the item's own row. The other four go to the tables its
    // checklist and scope texts come from, so a check for changes in work_items alone would miss
    // them.
    const std::vector<Case> cases = {
        {"an item's title", "UPDATE work_items SET title='alpha two' WHERE id=" + id,
         [&] { return row().title == "alpha two"; }},
        {"a checklist step", "INSERT INTO checklist_items(work_item_id,title,position) VALUES(" + id + ",'step',0)",
         [&] { return row().checklist != checklist; }},
        {"a linked project", "INSERT INTO work_item_projects(work_item_id,project_id) VALUES(" + id + "," +
                                 std::to_string(p) + ")",
         [&] { return row().scope != scope; }},
        {"a linked server", "INSERT INTO work_item_servers(work_item_id,server_id) VALUES(" + id + "," +
                                std::to_string(s) + ")",
         [&] { return row().scope != scope; }},
        {"a linked asset", "INSERT INTO work_item_assets(work_item_id,asset_id,origin) VALUES(" + id + "," +
                               std::to_string(shop) + ",'direct')",
         [&] { return row().scope != scope; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        run(c.sql);
        // The title contains an "a" in both of its forms, so the narrower search picks the same
        // single row as the empty one. What it shows can only be new if the stored items were read
        // again.
        filter_work(work(), "a", 0, 0, 0);
        ASSERT_EQ(work().workRows().size(), 1);
        EXPECT_TRUE(c.seen());
        // Takes the case back in SQL as well, so each round also checks that a removed link or
        // step disappears from the row, and the next case starts from the same texts.
        run("DELETE FROM checklist_items; DELETE FROM work_item_projects; DELETE FROM work_item_servers;"
            "DELETE FROM work_item_assets; UPDATE work_items SET title='alpha' WHERE id=" + id);
        filter_work(work(), "", 0, 0, 0);
        EXPECT_EQ(row().title, "alpha");
        EXPECT_EQ(row().scope, scope);
        EXPECT_EQ(row().checklist, checklist);
    }
    // A new item and an archived one.
    const auto b = item("beta");
    filter_work(work(), "", 0, 0, 0);
    EXPECT_EQ(ids(work().workRows()), (std::vector<qint64>{a, b}));
    // Archiving only sets a date. The row stays in the table of items, and the list has to leave
    // it out.
    run("UPDATE work_items SET archived_at=CURRENT_TIMESTAMP WHERE id=" + id);
    filter_work(work(), "", 0, 0, 0);
    EXPECT_EQ(ids(work().workRows()), (std::vector<qint64>{b}));
}

// Whatever came before (searches, orders, a table column, writes), both
// lists show what filtering and ordering the stored items afresh shows.
TEST_F(WorkHandlers, EachListShowsAFreshFilterAndOrderOfTheStoredItemsAfterAnyStep)
{
    item("Renew cert", "ana", "due soon", "renewal", "planned");
    item("patch web", "Bo", "", "task", "blocked");
    item("Migrate DNS", "ana", "cert list", "migration", "inbox");
    item("audit", "", "", "change", "ready");
    item("Beta rollout", "bo", "", "change", "planned");
    // Works from the remainder of the id: id 2 gets P2 and 2030-03-01, id 3 gets P1 and no due
    // date. Five items on three priorities, some without a date, give the sorts ties to settle.
    run("UPDATE work_items SET priority=CASE id%3 WHEN 0 THEN 'P1' WHEN 1 THEN 'P3' ELSE 'P2' END,"
        "due_at=CASE id%2 WHEN 0 THEN '2030-0'||(1+id%5)||'-01' ELSE '' END");

    struct Step {
        const char* name;
        const char* query;
        int kind, status, sort;
        int column = -1;  // the table sorted by this column (descending: +10)
        std::string sql = {};
    };
    // All steps run on the same controller in this order, so each starts from what the one before
    // left. A narrowed list or an old order that was wrongly reused shows up in the step after it.
    // The table keeps its column order until a later step sets another one.
    const Step steps[] = {
        {"everything in storage order", "", 0, 0, 0},
        {"by title", "", 0, 0, 4},
        {"narrowed", "e", 0, 0, 4},
        {"narrowed further", "ce", 0, 0, 4},
        {"widened again", "", 0, 0, 4},
        {"by priority", "", 0, 0, 1},
        {"table by owner, ties in the list's order", "", 0, 0, 1, 2},
        {"narrowed under both orders", "a", 0, 0, 1},
        {"by due date", "a", 0, 0, 2},
        {"table by title descending", "", 0, 0, 2, 10},
        {"a kind", "", 1, 0, 2},
        {"a status", "", 0, 2, 3},
        {"an item renamed", "", 0, 0, 4, -1, "UPDATE work_items SET title='zeta' WHERE title='audit'"},
        {"a new item", "e", 0, 0, 4, -1, "INSERT INTO work_items(title,kind,status,owner,position) "
                                         "VALUES('Echo','task','inbox','cy',0)"},
        {"an item archived", "e", 0, 0, 4, -1,
         "UPDATE work_items SET archived_at=CURRENT_TIMESTAMP WHERE title='Renew cert'"},
        {"everything again", "", 0, 0, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (!step.sql.empty())
            run(step.sql);
        // A column of 10 means title descending (10 % 10 is 0, and 10 is not below 10), 2 means
        // owner ascending, and -1 leaves the table's order as it is.
        if (step.column >= 0)
            w().sortTable(3, step.column % 10, step.column >= 10);
        filter_work(work(), QString::fromUtf8(step.query), step.kind, step.status, step.sort);

        // The expected lists are made without the controller's own state: read all items from the
        // database, filter them, then order them. They cannot share a stale result with the lists
        // under test.
        auto stored = list_work_items(db());
        ASSERT_TRUE(stored);
        const std::vector<WorkItemRecord> shown =
            test::in_work_order(filter_work_items(*stored, step.query, step.kind, step.status), step.sort);
        std::vector<qint64> list;
        QList<GridRow> grid;
        for (const WorkItemRecord& r : shown) {
            const WorkRow row = work_row_from_record(r);
            list.push_back(row.id);
            // The cells stand in the table's column order, since the sort picks its text by index:
            // 0 is the title and 2 the owner.
            grid.append(GridRow{row.id, {row.title, row.kind, row.owner, row.status, row.priority, row.dueAt}});
        }
        // Without a sorted column the table follows the list. With one, the sort starts from rows
        // already in the list's order, which is what decides between equal cells.
        if (auto key = grid_sort_key(work().workGridSortColumn()))
            grid = sort_grid_rows(std::move(grid), *key);
        std::vector<qint64> table;
        for (const GridRow& row : grid)
            table.push_back(row.id);
        EXPECT_EQ(ids(work().workRows()), list);
        EXPECT_EQ(ids(work().workGridRows()), table);
        // The ids alone would not show a row with an old text, such as "audit" after its change to
        // "zeta".
        for (int i = 0; i < work().workRows().size(); ++i)
            EXPECT_EQ(work().workRows().at(i).title, work_row_from_record(shown[static_cast<std::size_t>(i)]).title);
    }
}

// A row a view holds (its current or focused row) stays the same row while
// a filter narrows and widens around it; a keystroke that changes nothing
// tells the views nothing; the editor keeps its item whatever the list shows.
TEST_F(WorkHandlers, TheSelectedRowStaysItselfWhileTheFilterNarrowsAndWidens)
{
    item("alpha");
    const auto kept = item("alpine", "Ana");
    item("beta");
    item("gamma");
    filter_work(work(), "", 0, 0, 4);
    work().selectWork(kept);
    ASSERT_EQ(work().selectedWorkId(), kept);
    const auto place = [&](const RowListModel<WorkRow>& m) {
        for (int i = 0; i < m.size(); ++i)
            if (m.at(i).id == kept)
                return i;
        return -1;
    };
    // A persistent index follows its row through inserts, removals and layout changes, but turns
    // invalid when the row is removed or the model is reset. The checks in the loop therefore
    // require that the models are changed row by row: filling them anew would make a view lose its
    // current row.
    QPersistentModelIndex listRow(work().workRows().index(place(work().workRows())));
    // No table column is sorted yet, so the item should have the same index in both models; the
    // assertion after this makes sure of it.
    QPersistentModelIndex gridRow(work().workGridRows().index(place(work().workRows())));
    ASSERT_EQ(work().workGridRows().at(gridRow.row()).id, kept);

    // Alpine matches every one of these texts while the rows around it come and go: two rows for
    // "al", one for "alpi", all four for the empty text.
    for (const char* query : {"al", "alp", "alpi", "al", "", "a", "alpine", ""}) {
        SCOPED_TRACE(query);
        filter_work(work(), QString::fromUtf8(query), 0, 0, 4);
        ASSERT_TRUE(listRow.isValid());
        ASSERT_TRUE(gridRow.isValid());
        EXPECT_EQ(listRow.row(), place(work().workRows()));
        EXPECT_EQ(work().workGridRows().at(gridRow.row()).id, kept);
        EXPECT_EQ(work().selectedWorkId(), kept);
    }

    // Set up after the loop, so that the ten spies, five signals on each of two models, count only
    // what the next two filter calls send.
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (QAbstractItemModel* m : {work().workRowsModel(), work().workGridRowsModel()}) {
        spies.push_back(std::make_unique<QSignalSpy>(m, &QAbstractItemModel::dataChanged));
        spies.push_back(std::make_unique<QSignalSpy>(m, &QAbstractItemModel::rowsInserted));
        spies.push_back(std::make_unique<QSignalSpy>(m, &QAbstractItemModel::rowsRemoved));
        spies.push_back(std::make_unique<QSignalSpy>(m, &QAbstractItemModel::layoutChanged));
        spies.push_back(std::make_unique<QSignalSpy>(m, &QAbstractItemModel::modelReset));
    }
    // The blank text is trimmed to nothing, so both calls pick the same four rows in the same
    // order as before.
    filter_work(work(), " ", 0, 0, 4);
    filter_work(work(), "A", 0, 0, 4);  // every title has an "a"
    for (const auto& spy : spies)
        EXPECT_EQ(spy->count(), 0);

    // Filtered out, the row is gone from the views; the editor still shows it.
    filter_work(work(), "beta", 0, 0, 4);
    // Removing the row ends the persistent index, while the editor does not depend on the list's
    // rows and keeps its item.
    EXPECT_FALSE(listRow.isValid());
    EXPECT_EQ(work().selectedWorkId(), kept);
    EXPECT_EQ(work().workTitle(), "alpine");
}

TEST_F(WorkHandlers, CreateWithScopeThenANewItemStartsWithNothingOfIt)
{
    const auto shop = project("Shop");
    const auto api = asset(shop, "service", "api");
    const auto store = asset(shop, "domain", "shop.example");
    const auto srv = insert("INSERT INTO server_records(purpose,ip_address,ports,tags,name,position) "
                            "VALUES('app','10.0.0.9','22','web','srv',0)");
    work().refreshWork();
    ASSERT_EQ(ids(work().workAssetChoices()), (std::vector<qint64>{api, store}));
    EXPECT_TRUE(ticked(work().workAssetChoices()).empty());
    // One tick of each sort, made before the item exists. The save below has to store all three
    // with the new item, which then shows them as 1P | 1S | 1A.
    work().toggleWorkProject(shop, true);
    work().toggleWorkServer(srv, true);
    work().toggleWorkAsset(api, true);
    EXPECT_EQ(work().workAssetSelectedCount(), 1);

    save(0, "Move api");
    EXPECT_EQ(status_text(w()), "Work saved");
    const std::int64_t id = work().selectedWorkId();
    ASSERT_GT(id, 0);
    EXPECT_EQ(int_of("SELECT COUNT(*) FROM work_items"), 1);
    EXPECT_EQ(ids(work().workRows()), (std::vector<qint64>{id}));
    EXPECT_EQ(work().workRows().at(0).scope, "1P | 1S | 1A");
    // No step was added here: a new item gets its first three with the save that creates it.
    EXPECT_EQ(checklist().checklistRows().size(), 3);
    EXPECT_EQ(ticked(work().workAssetChoices()), (std::vector<qint64>{api}));
    EXPECT_EQ(work().workAssetChoices().at(0).origin, "direct");
    // The domain one hop away is the item's potential impact.
    EXPECT_EQ(impact().impactRows().size(), 0);
    // Written straight to the database, so the open review does not know of it until the item is
    // selected again.
    relate(api, store);
    work().selectWork(id);
    ASSERT_EQ(ids(impact().impactRows()), (std::vector<qint64>{store}));
    EXPECT_EQ(impact().impactDomainCount(), 1);
    EXPECT_EQ(work().scopeHintLevel(), 2);

    // "+  New work": nothing of the item above is ticked, shown or saved.
    work().refreshWork();
    EXPECT_EQ(work().selectedWorkId(), 0);
    EXPECT_EQ(work().workTitle(), "");
    EXPECT_EQ(work().workPriority(), "P2");
    EXPECT_TRUE(ticked(work().workProjectChoices()).empty());
    EXPECT_TRUE(ticked(work().workServerChoices()).empty());
    EXPECT_TRUE(ticked(work().workAssetChoices()).empty());
    // Both assets are still on offer; only the ticks are gone.
    EXPECT_EQ(work().workAssetChoices().size(), 2);
    EXPECT_EQ(impact().impactRows().size(), 0);
    EXPECT_EQ(impact().impactTotalCount(), 0);
    EXPECT_EQ(checklist().checklistRows().size(), 0);
    EXPECT_EQ(work().scopeHintText(), "Add a project or resource scope");
    save(0, "Second");
    const std::int64_t second = work().selectedWorkId();
    EXPECT_NE(second, id);
    // Ticks left from the first item would be stored here as links of the second one.
    EXPECT_EQ(int_of("SELECT COUNT(*) FROM work_item_assets WHERE work_item_id=?1", second), 0);
    EXPECT_EQ(int_of("SELECT COUNT(*) FROM work_item_projects WHERE work_item_id=?1", second), 0);
}

// Archiving leaves an empty editor with no scope to tick and no impact to
// review; "+  New work" offers the choices again.
TEST_F(WorkHandlers, ASaveWhoseItemCannotBeReadAgainSaysWhatFailed)
{
    const std::int64_t id = item("Patch");
    work().selectWork(id);
    // A table of the steps' name that hides the real one: the update stores,
    // the list and the editor cannot read the item back.
    run("CREATE TEMP TABLE checklist_items(x)");
    save(id, "Patch again");
    const std::string said = status_text(w());
    EXPECT_TRUE(said.starts_with("Work saved, but it could not be read again: ")) << said;
    EXPECT_TRUE(w().status()->statusIsError());
    // Asks the table itself, since the first half of the message, that the work was saved, has to
    // be true.
    EXPECT_EQ(int_of("SELECT COUNT(*) FROM work_items WHERE title='Patch again'"), 1);

    // With the real table back in view, the same kind of save reports plain success and also
    // clears the error mark of the one before.
    run("DROP TABLE temp.checklist_items");
    save(id, "Patch once more");
    EXPECT_EQ(status_text(w()), "Work saved");
    EXPECT_FALSE(w().status()->statusIsError());
}

// An item whose scope cannot be read is never shown with the scope of the
// item shown before: the editor empties and says so, and the next Save
// stores nothing of the other item.
TEST_F(WorkHandlers, AnItemWhoseScopeCannotBeReadShowsNothingOfTheItemBefore)
{
    const auto shop = project("Shop");
    const auto api = asset(shop, "service", "api");
    const auto a = item("A");
    insert("INSERT INTO work_item_projects(work_item_id,project_id) VALUES(?1,?2)", a, shop);
    insert("INSERT INTO work_item_assets(work_item_id,asset_id,origin) VALUES(?1,?2,'direct')", a, api);
    insert("INSERT INTO checklist_items(work_item_id,title,position) VALUES(?1,'Back up',0)", a);
    // This item has no project, asset or step, so anything the editor still showed after failing
    // to load it would be left over from A.
    const auto b = item("B");
    work().selectWork(a);
    ASSERT_EQ(ticked(work().workProjectChoices()), (std::vector<qint64>{shop}));
    ASSERT_EQ(ticked(work().workAssetChoices()), (std::vector<qint64>{api}));

    // The item's own row can still be read, but not the projects of its scope. That is enough to
    // refuse the whole item, not just a part of it.
    run("CREATE TEMP TABLE projects(x)");
    work().selectWork(b);
    const std::string said = status_text(w());
    EXPECT_TRUE(said.starts_with("Work item could not be read: ")) << said;
    EXPECT_TRUE(w().status()->statusIsError());
    EXPECT_EQ(work().selectedWorkId(), 0);
    EXPECT_EQ(work().workTitle(), "");
    EXPECT_EQ(work().workProjectChoices().size(), 0);
    EXPECT_EQ(work().workAssetChoices().size(), 0);
    EXPECT_EQ(work().workProjectSelectedCount(), 0);
    EXPECT_EQ(work().workAssetSelectedCount(), 0);
    EXPECT_EQ(checklist().checklistRows().size(), 0);

    // Save as the page does, with the editor's id.
    run("DROP TABLE temp.projects");
    // The editor's id is 0 after the failed read, so this creates another item titled B and does
    // not write to the one selected above.
    save(work().selectedWorkId(), "B");
    const char* links = "SELECT (SELECT COUNT(*) FROM work_item_projects WHERE work_item_id=?1)"
                        "+(SELECT COUNT(*) FROM work_item_assets WHERE work_item_id=?1)";
    // Counts project and asset links together: none for b, while A still has its one of each.
    EXPECT_EQ(int_of(links, b), 0);
    EXPECT_EQ(int_of(links, a), 2);
}

// A status change or an archive that is stored but whose list cannot be read
// again says so, as a save does; archiving an item that is gone says that.
TEST_F(WorkHandlers, AStatusOrArchiveWhoseListCannotBeReadAgainSaysWhatFailed)
{
    const std::int64_t id = item("Patch");
    work().selectWork(id);
    run("CREATE TEMP TABLE checklist_items(x)");
    work().setWorkStatus(id, "planned");
    std::string said = status_text(w());
    EXPECT_TRUE(said.starts_with("Work marked Planned, but it could not be read again: ")) << said;
    EXPECT_TRUE(w().status()->statusIsError());
    EXPECT_EQ(int_of("SELECT COUNT(*) FROM work_items WHERE status='planned'"), 1);

    // Archiving writes to work_items, which is not hidden, so it is stored like the status change
    // before it, and again only the reading fails.
    work().archiveWork(id);
    said = status_text(w());
    EXPECT_TRUE(said.starts_with("Work archived, but the list could not be read again: ")) << said;
    EXPECT_TRUE(w().status()->statusIsError());
    EXPECT_EQ(int_of("SELECT COUNT(*) FROM work_items WHERE archived_at IS NOT NULL"), 1);

    run("DROP TABLE temp.checklist_items");
    // The first id belongs to the item just archived and the second to no item at all. Both calls
    // answer alike for either, so a caller cannot tell the two apart by the text.
    for (const std::int64_t gone : {id, id + 100}) {
        work().archiveWork(gone);
        EXPECT_EQ(status_text(w()), "Work item is archived already or no longer exists");
        EXPECT_TRUE(w().status()->statusIsError());
        work().setWorkStatus(gone, "blocked");
        EXPECT_EQ(status_text(w()), "Work item is archived already or no longer exists");
        EXPECT_TRUE(w().status()->statusIsError());
    }
    // An ordinary archive after a row of refusals: the error mark must not stay on from them.
    const std::int64_t next = item("Next");
    work().archiveWork(next);
    EXPECT_EQ(status_text(w()), "Work archived");
    EXPECT_FALSE(w().status()->statusIsError());
    EXPECT_EQ(work().workRows().size(), 0);
}

// An item another program deleted since the list was read: archiving it
// says so, and its row leaves both lists.
TEST_F(WorkHandlers, ArchivingAnItemDeletedMeanwhileTakesItsRowOut)
{
    const auto gone = item("Gone");
    const auto kept = item("Kept");
    // Reads both items into the lists, so that there is a row to take out once its item is gone
    // from the database.
    ASSERT_TRUE(work().refreshList());
    work().selectWork(gone);
    ASSERT_EQ(ids(work().workRows()).size(), 2u);
    // The controller is not told, so its lists and its editor still hold the item when the archive
    // call is made.
    run("DELETE FROM work_items WHERE title='Gone'");
    work().archiveWork(gone);
    EXPECT_EQ(status_text(w()), "Work item is archived already or no longer exists");
    EXPECT_TRUE(w().status()->statusIsError());
    // The archive was refused, yet the lists were read again: a refusal of this sort means that
    // what they show is out of date.
    EXPECT_EQ(ids(work().workRows()), (std::vector<qint64>{kept}));
    EXPECT_EQ(ids(work().workGridRows()), (std::vector<qint64>{kept}));
    EXPECT_EQ(work().selectedWorkId(), 0);
}

TEST_F(WorkHandlers, ArchivingEmptiesTheScopeListsAndTheImpact)
{
    const auto shop = project("Shop");
    const auto api = asset(shop, "service", "api");
    const auto store = asset(shop, "domain", "shop.example");
    relate(api, store);
    insert("INSERT INTO server_records(purpose,ip_address,ports,tags,name,position) "
           "VALUES('app','10.0.0.9','22','web','srv',0)");
    work().refreshWork();
    work().toggleWorkProject(shop, true);
    work().toggleWorkAsset(api, true);
    save(0, "Move api");
    const std::int64_t id = work().selectedWorkId();
    ASSERT_GT(id, 0);
    ASSERT_EQ(ids(impact().impactRows()), (std::vector<qint64>{store}));
    // Ignored on purpose, so that the ignored count is 1 and the 0 expected after archiving means
    // something.
    impact().ignoreImpact(store);
    // Loads the item anew, which shows that the count comes from the stored decision and not from
    // the click just made.
    work().selectWork(id);
    ASSERT_EQ(impact().impactIgnoredCount(), 1);

    work().archiveWork(id);
    EXPECT_EQ(status_text(w()), "Work archived");
    EXPECT_EQ(work().selectedWorkId(), 0);
    // The lists themselves are empty here, not just without ticks. That differs from refreshWork,
    // which clears the ticks but offers the choices.
    EXPECT_EQ(work().workProjectChoices().size(), 0);
    EXPECT_EQ(work().workServerChoices().size(), 0);
    EXPECT_EQ(work().workAssetChoices().size(), 0);
    EXPECT_EQ(work().workProjectSelectedCount(), 0);
    EXPECT_EQ(work().workAssetSelectedCount(), 0);
    EXPECT_EQ(impact().impactRows().size(), 0);
    EXPECT_EQ(impact().impactTotalCount(), 0);
    EXPECT_EQ(impact().impactShownCount(), 0);
    EXPECT_EQ(impact().impactDomainCount(), 0);
    EXPECT_EQ(impact().impactIgnoredCount(), 0);
    EXPECT_FALSE(impact().impactTruncated());

    work().refreshWork();
    EXPECT_EQ(ids(work().workProjectChoices()), (std::vector<qint64>{shop}));
    EXPECT_EQ(ids(work().workAssetChoices()), (std::vector<qint64>{api, store}));
    EXPECT_EQ(work().workServerChoices().size(), 1);
    // The item archived above had api ticked; the editor for a new one must not take that over.
    EXPECT_TRUE(ticked(work().workAssetChoices()).empty());
}

TEST_F(WorkHandlers, StatusArchiveAndIdsBeyond32Bits)
{
    const std::int64_t big = 5'000'000'000LL;
    insert("INSERT INTO work_items(id,title,kind,status,position) VALUES(?1,'Big','task','inbox',0)", big);
    // The largest signed 32-bit number. An id of 5,000,000,000 clamped to 32 bits would land on
    // this item, so such a mix-up would act on the wrong row here and be seen, instead of finding
    // nothing.
    const auto clamped = insert("INSERT INTO work_items(id,title,kind,status,position) VALUES(2147483647,'Other','task','inbox',1)");
    ASSERT_TRUE(work().refreshList());
    EXPECT_EQ(ids(work().workRows()), (std::vector<qint64>{big, clamped}));
    EXPECT_EQ(work().workGridRows().at(0).id, big);

    work().selectWork(big);
    EXPECT_EQ(work().selectedWorkId(), big);
    EXPECT_EQ(work().workTitle(), "Big");

    // Only the stored words are accepted, so the form with a blank is refused. The message for
    // in_progress then shows the label, "In progress".
    work().setWorkStatus(big, "in progress");
    EXPECT_EQ(status_text(w()), "Unknown Work status");
    work().setWorkStatus(big, "in_progress");
    EXPECT_EQ(status_text(w()), "Work marked In progress");
    // Counted from 0: inbox, planned, ready, in_progress.
    EXPECT_EQ(work().workStatusIndex(), 3);
    EXPECT_EQ(work().workRows().at(0).status, "In progress");

    work().archiveWork(big);
    EXPECT_EQ(status_text(w()), "Work archived");
    EXPECT_EQ(ids(work().workRows()), (std::vector<qint64>{clamped}));
    EXPECT_EQ(work().selectedWorkId(), 0);
    // The other item is still active, so the archive went to the large id and not to the clamped
    // one.
    EXPECT_EQ(int_of("SELECT COUNT(*) FROM work_items WHERE archived_at IS NULL AND id=2147483647"), 1);

    // An archived item is no longer selected by its id.
    work().selectWork(big);
    EXPECT_EQ(work().selectedWorkId(), 0);
}

// A status change refused because the item was archived elsewhere since the
// list was read: the list drops the item's row, the other rows stay.
TEST_F(WorkHandlers, AStatusChangeOfAnItemArchivedElsewhereTakesItsRowAway)
{
    const std::int64_t kept = item("Kept");
    const std::int64_t gone = item("Gone");
    // Fills the list with both items before one of them is archived, so that it holds an outdated
    // row.
    filter_work(work(), "", 0, 0, 0);
    ASSERT_EQ(work().workRows().size(), 2);
    run("UPDATE work_items SET archived_at=CURRENT_TIMESTAMP WHERE id=" + std::to_string(gone));
    work().setWorkStatus(gone, "planned");
    EXPECT_EQ(status_text(w()), "Work item is archived already or no longer exists");
    EXPECT_TRUE(w().status()->statusIsError());
    // The refused change leads to a fresh read, which leaves out the archived item and keeps the
    // other.
    EXPECT_EQ(ids(work().workRows()), (std::vector<qint64>{kept}));
    // A refusal also means that nothing was stored, not even on the archived row.
    EXPECT_EQ(int_of("SELECT COUNT(*) FROM work_items WHERE status='planned'"), 0);
}
