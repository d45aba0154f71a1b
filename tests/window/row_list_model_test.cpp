/*
 * Checks which signals the window's row list models send for each kind of change, since a view
 * keeps or rebuilds its rows according to them. The tests take a real model from a new window and
 * count its signals with ChangeSpy; an attached QAbstractItemModelTester also checks that signals
 * and contents agree. resetRows replaces the whole list, syncRows compares a new list by id, and
 * pickRows is told by the caller which rows stay. The window owns the model, so it is declared
 * before the model reference, the tester and the spies.
 */
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QPersistentModelIndex>
#include <QSignalSpy>

#include "main/window/app_window.h"

using namespace pelvo;

namespace {

// Each call allocates a new record, so two calls with the same arguments give equal contents at
// different addresses. syncRows therefore has to compare contents to treat such a row as
// unchanged.
SiteRow site(int id, const std::string& name)
{
    return {id, std::make_shared<const SiteRecord>(SiteRecord{.id = id,
                                                              .name = name,
                                                              .url = "https://s" + std::to_string(id) + ".example",
                                                              .environment = "Production",
                                                              .status = "Active"})};
}

// Ids start at 1, so the row at position i has id i + 1. The pick test relies on this when it
// looks a row up as read[id - 1].
QList<SiteRow> sites(int n)
{
    QList<SiteRow> rows;
    for (int i = 1; i <= n; ++i)
        rows.append(site(i, "site " + std::to_string(i)));
    return rows;
}

// Counts the kinds of change a model announced.
struct ChangeSpy {
    explicit ChangeSpy(QAbstractItemModel* m)
        : reset(m, &QAbstractItemModel::modelReset), layout(m, &QAbstractItemModel::layoutChanged),
          data(m, &QAbstractItemModel::dataChanged),
          inserted(m, &QAbstractItemModel::rowsInserted), removed(m, &QAbstractItemModel::rowsRemoved)
    {
    }
    // Each spy entry holds the arguments of one signal. For data, 0 is the top left index, 1 the
    // bottom right and 2 the list of changed roles.
    QSignalSpy reset, layout, data, inserted, removed;
};

}  // namespace

TEST(RowListModel, RebuildReplacesTheRowsWithOneReset)
{
    auto w = new_app_window();
    auto& model = w->sites()->siteRows();
    // Attached before the first reset, so the tester also follows the step from empty to three
    // rows. In Fatal mode a broken model rule ends the whole test program, not only this test.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ChangeSpy spy(&model);
    QSignalSpy count(&model, &RowListModelBase::countChanged);

    model.resetRows(sites(3));
    EXPECT_EQ(spy.reset.count(), 1);
    EXPECT_EQ(count.count(), 1);
    EXPECT_EQ(model.rowCount(), 3);
    const int url = RowListModel<SiteRow>::roleOf("url");
    EXPECT_EQ(model.data(model.index(2), url).toString(), "https://s3.example");

    // Same number of rows: a reset but no count change.
    model.resetRows(sites(3));
    EXPECT_EQ(spy.reset.count(), 2);
    EXPECT_EQ(count.count(), 1);

    model.clear();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(count.count(), 2);
    EXPECT_EQ(spy.data.count() + spy.inserted.count() + spy.removed.count(), 0);
}

TEST(RowListModel, EditsInPlaceAnnounceOnlyTheirRows)
{
    auto w = new_app_window();
    auto& model = w->work()->workProjectChoices();
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.resetRows({{"Alpha", 1, false}, {"Beta", 2, false}, {"Gamma", 3, true}});
    ChangeSpy spy(&model);

    model.setRow(1, {"Beta", 2, true});
    ASSERT_EQ(spy.data.count(), 1);
    EXPECT_EQ(spy.data.at(0).at(0).toModelIndex().row(), 1);
    EXPECT_EQ(spy.data.at(0).at(1).toModelIndex().row(), 1);

    model.append({"Delta", 4, false});
    model.removeAt(0);
    EXPECT_EQ(spy.inserted.count(), 1);
    EXPECT_EQ(spy.removed.count(), 1);
    EXPECT_EQ(spy.reset.count(), 0);
    // Three rows plus Delta minus Alpha leaves Beta, Gamma and Delta. Index 3 is therefore the
    // first one past the end in the calls that follow.
    EXPECT_EQ(model.at(0).label, "Beta");

    // Out-of-range edits are ignored.
    model.setRow(3, {"x", 9, true});
    model.setRow(-1, {"x", 9, true});
    model.removeAt(3);
    EXPECT_EQ(model.size(), 3);
    EXPECT_EQ(spy.data.count(), 1);
}

TEST(RowListModel, DelegatesWriteTickedChoicesThroughSetData)
{
    auto w = new_app_window();
    auto& model = w->records()->recordHostChoices();
    model.resetRows({{10, "web-1", false}, {11, "web-2", false}});
    ChangeSpy spy(&model);
    const int selected = RowListModel<RecordChoiceRow>::roleOf("selected");

    // setData returns true for a real change and names the one role it touched, so a delegate that
    // shows another field has no reason to update.
    EXPECT_TRUE(model.setData(model.index(1), true, selected));
    EXPECT_TRUE(model.rows().at(1).selected);
    ASSERT_EQ(spy.data.count(), 1);
    EXPECT_EQ(spy.data.at(0).at(2).value<QList<int>>(), QList<int>{selected});

    // The same value again, an unknown role or a bad row change nothing.
    EXPECT_FALSE(model.setData(model.index(1), true, selected));
    EXPECT_FALSE(model.setData(model.index(1), true, Qt::UserRole + 99));
    EXPECT_FALSE(model.setData(model.index(5), true, selected));
    EXPECT_EQ(spy.data.count(), 1);
}

TEST(RowListModel, RolesAreTheFieldNamesWithTheIdAsRowId)
{
    auto w = new_app_window();
    const auto roles = w->servers()->serverRows().roleNames().values();
    for (const char* name : {"rowId", "name", "ipAddress", "customValues", "extraValues"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(roles.contains(QByteArray(name)));
    }
    // QML reserves the word id for object ids, so a delegate could not read a role of that name as
    // a plain property.
    EXPECT_FALSE(roles.contains(QByteArray("id")));
}

TEST(RowListModel, SyncByIdChangesOnlyWhatChanged)
{
    struct Case {
        const char* name;
        std::vector<int> ids;    // the new list, by id; 0 = keep the old order
        int renamed;             // id whose name changes, or 0
        // These count signals, not rows: a run of neighbouring rows counts once. Taking 2 and 3
        // out of 1, 2, 3, 4 is one removal, taking out 1 and 3 is two.
        int resets, inserted, removed, changed;
        int layouts = 0;
    };
    // Every case starts from ids 1, 2, 3, 4. For example {3, 9, 1} drops 2 and 4 as two ranges,
    // adds 9 as one, and needs a layout change because 3 now stands before 1. A repeated id cannot
    // tell its rows apart, so that case ends in one full reset.
    const Case cases[] = {
        {"nothing changed", {1, 2, 3, 4}, 0, 0, 0, 0, 0},
        {"one row edited", {1, 2, 3, 4}, 3, 0, 0, 0, 1},
        {"one row added in the middle", {1, 2, 9, 3, 4}, 0, 0, 1, 0, 0},
        {"two rows added at both ends", {8, 1, 2, 3, 4, 9}, 0, 0, 2, 0, 0},
        {"one row hidden", {1, 3, 4}, 0, 0, 0, 1, 0},
        {"a run of rows gone", {1, 4}, 0, 0, 0, 1, 0},
        {"every other row gone", {2, 4}, 0, 0, 0, 2, 0},
        {"all gone, others added", {7, 8}, 0, 0, 1, 1, 0},
        {"gone, added and edited at once", {9, 2, 4}, 4, 0, 1, 2, 1},
        {"another order", {4, 3, 2, 1}, 0, 0, 0, 0, 0, 1},
        {"another order, edited", {2, 1, 3, 4}, 1, 0, 0, 0, 1, 1},
        {"another order with rows gone and added", {3, 9, 1}, 0, 0, 1, 2, 0, 1},
        {"a repeated id", {1, 1, 2}, 0, 1, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto w = new_app_window();
        auto& model = w->sites()->siteRows();
        model.resetRows(sites(4));
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        ChangeSpy spy(&model);
        QList<SiteRow> next;
        for (int id : c.ids) {
            next.append(site(id, id == c.renamed ? "renamed" : "site " + std::to_string(id)));
        }
        model.syncRows(next);
        EXPECT_EQ(spy.reset.count(), c.resets);
        EXPECT_EQ(spy.inserted.count(), c.inserted);
        EXPECT_EQ(spy.removed.count(), c.removed);
        EXPECT_EQ(spy.data.count(), c.changed);
        EXPECT_EQ(spy.layout.count(), c.layouts);
        ASSERT_EQ(model.size(), static_cast<int>(c.ids.size()));
        for (int i = 0; i < model.size(); ++i) {
            EXPECT_EQ(model.at(i).id, c.ids[static_cast<std::size_t>(i)]);
            EXPECT_EQ(model.at(i).record->name, next[i].record->name);
        }
        if (c.changed == 1) {
            // Only the name role is reported.
            const auto roles = spy.data.at(0).at(2).value<QList<int>>();
            EXPECT_EQ(roles, QList<int>{RowListModel<SiteRow>::roleOf("name")});
        }
    }
}

// A filter over one read picks rows in and out in ranges; the rows that
// stay keep their place in the views (their persistent indexes) and are
// not announced as changed.
TEST(RowListModel, APickTakesOutAndPutsInRangesAndLeavesTheRowsThatStay)
{
    struct Case {
        const char* name;
        std::vector<int> shown;  // ids shown before and after, out of 1..8 in that order
        std::vector<int> next;
        int inserted, removed;
    };
    const Case cases[] = {
        {"narrowed to a run", {1, 2, 3, 4, 5, 6, 7, 8}, {3, 4, 5}, 0, 2},
        {"every other row gone", {1, 2, 3, 4, 5, 6, 7, 8}, {2, 4, 6, 8}, 0, 4},
        {"widened around the rows", {3, 5}, {1, 2, 3, 4, 5, 6, 7, 8}, 3, 0},
        {"some out, some in", {1, 2, 5, 6}, {2, 3, 4, 6, 8}, 2, 2},
        {"all out, others in", {1, 2}, {7, 8}, 1, 1},
        {"from nothing", {}, {4, 5}, 1, 0},
        {"to nothing", {4, 5}, {}, 0, 1},
        {"the same", {2, 7}, {2, 7}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto w = new_app_window();
        auto& model = w->sites()->siteRows();
        const QList<SiteRow> read = sites(8);
        QList<SiteRow> before;
        for (int id : c.shown)
            before.append(read[id - 1]);
        model.resetRows(before);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        // Persistent indexes follow their rows through insertions and removals, and turn invalid
        // when the row is removed or the model is reset. They show whether a row that stays is
        // still the same row to a view.
        std::vector<QPersistentModelIndex> held;
        for (int i = 0; i < model.size(); ++i)
            held.emplace_back(model.index(i));
        ChangeSpy spy(&model);

        const auto has = [](const std::vector<int>& ids, int id) { return std::ranges::count(ids, id) > 0; };
        // keep has a flag for each current row, stays one for each new row. From {1, 2, 5, 6} to
        // {2, 3, 4, 6, 8}, keep is 0, 1, 0, 1 and stays is 1, 0, 0, 1, 0. Rows 1 and 5 leave as
        // two ranges; 3 with 4, and then 8, arrive as two.
        std::vector<bool> keep, stays;
        QList<SiteRow> next;
        for (int id : c.shown)
            keep.push_back(has(c.next, id));
        for (int id : c.next) {
            stays.push_back(has(c.shown, id));
            // A row that stays is passed as an empty placeholder, because the model must go on
            // using the row it already holds. If the placeholder were copied in, the id check
            // below would fail and the record would be null.
            next.append(has(c.shown, id) ? SiteRow{} : read[id - 1]);
        }
        ASSERT_TRUE(model.pickRows(keep, next, stays));
        EXPECT_EQ(spy.inserted.count(), c.inserted);
        EXPECT_EQ(spy.removed.count(), c.removed);
        EXPECT_EQ(spy.data.count() + spy.reset.count() + spy.layout.count(), 0);
        ASSERT_EQ(model.size(), static_cast<int>(c.next.size()));
        for (int i = 0; i < model.size(); ++i) {
            EXPECT_EQ(model.at(i).id, c.next[static_cast<std::size_t>(i)]);
            EXPECT_EQ(model.at(i).record->name, read[c.next[static_cast<std::size_t>(i)] - 1].record->name);
        }
        for (std::size_t k = 0; k < held.size(); ++k) {
            const bool kept = has(c.next, c.shown[k]);
            ASSERT_EQ(held[k].isValid(), kept);
            if (kept) {
                EXPECT_EQ(model.at(held[k].row()).id, c.shown[k]);
            }
        }
    }

    // Lengths that do not fit the list change nothing.
    auto w = new_app_window();
    auto& model = w->sites()->siteRows();
    model.resetRows(sites(3));
    ChangeSpy spy(&model);
    // Three rows are shown. The first call has only two keep flags, the second keeps two rows but
    // marks one as staying, and the third gives two new rows with one stays flag.
    EXPECT_FALSE(model.pickRows({true, true}, {SiteRow{}, SiteRow{}}, {true, true}));
    EXPECT_FALSE(model.pickRows({true, false, true}, {SiteRow{}}, {true}));
    EXPECT_FALSE(model.pickRows({true, false, true}, {SiteRow{}, SiteRow{}}, {true}));
    EXPECT_EQ(model.size(), 3);
    EXPECT_EQ(spy.inserted.count() + spy.removed.count() + spy.reset.count(), 0);
}

// A row moved by a save and a new order of every row (a sort) both keep the
// view's rows: one layout change, never a reset.
TEST(RowListModel, RowsInANewOrderMoveWithOneLayoutChange)
{
    struct Case {
        const char* name;
        std::function<void(QList<SiteRow>&)> change;
        int resets, layouts;
    };
    const Case cases[] = {
        {"the first row moves to the end", [](QList<SiteRow>& r) { r.move(0, r.size() - 1); }, 0, 1},
        {"the last row moves to the top", [](QList<SiteRow>& r) { r.move(r.size() - 1, 0); }, 0, 1},
        {"reversed", [](QList<SiteRow>& r) { std::reverse(r.begin(), r.end()); }, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto w = new_app_window();
        auto& model = w->sites()->siteRows();
        model.resetRows(sites(200));
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        ChangeSpy spy(&model);
        // A second list with the same ids and contents, so that after change() the order is the
        // only difference syncRows can find.
        QList<SiteRow> next = sites(200);
        c.change(next);
        model.syncRows(next);
        EXPECT_EQ(spy.reset.count(), c.resets);
        EXPECT_EQ(spy.layout.count(), c.layouts);
        ASSERT_EQ(model.size(), 200);
        for (int i = 0; i < model.size(); ++i)
            EXPECT_EQ(model.at(i).id, next[i].id);
    }
}
