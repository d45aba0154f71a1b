// The records page's rows share one prepared block: the window reads each
// role as the text it stands for, and a row moved to another block with the
// same texts reports nothing changed, with one shown text changed that row.

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <memory>
#include <string>
#include <vector>

#include "main/records/record_rows.h"

using namespace pelvo;

namespace {

std::shared_ptr<const InventoryRows> block(const std::vector<std::vector<std::string>>& records)
{
    auto rows = std::make_shared<InventoryRows>();
    std::int64_t id = 1;
    for (const auto& texts : records) {
        InventoryRows::Entry e;
        e.id = id++;
        e.kind = 1;
        e.verified = true;
        e.checked_once = true;
        rows->append(e, texts);
    }
    return rows;
}

std::vector<std::string> texts(const std::string& name, const std::string& notes = "n")
{
    // Cells, detail head, address, notes, updated, checked, then a host.
    std::vector<std::string> t{name,         "host (10.0.0.1)", "443",        "HTTPS",     "1.0",
                               "cdn",        "prod",            "detail | ", "",          notes,
                               "2025-01-01", "2025-02-02",      "host \xC2\xB7 ip"};
    return t;
}

template <class Row>
QVariant role(const RowListModel<Row>& model, int row, const char* name)
{
    return model.data(model.index(row), RowListModel<Row>::roleOf(name));
}

TEST(RecordRows, RolesReadTheirTexts)
{
    const auto rows = block({texts("api"), texts("\xC3\xA9t\xC3\xA9")});
    RowListModel<RecordTableRow> grid(nullptr);
    grid.resetRows({{1, {rows, 0}}, {2, {rows, 1}}});

    EXPECT_EQ(role(grid, 1, "rowId").toLongLong(), 2);
    EXPECT_EQ(role(grid, 1, "cells").toStringList(),
              (QStringList{QStringLiteral("\u00e9t\u00e9"), "host (10.0.0.1)", "443", "HTTPS", "1.0", "cdn", "prod"}));
    EXPECT_EQ(grid.at(0).cells.value(0), QStringLiteral("api"));
    EXPECT_EQ(grid.at(0).cells.value(7), QString());
    EXPECT_EQ(QStringList(grid.at(0).cells).size(), 7);
}

TEST(RecordRows, ANewBlockReportsOnlyWhatChanged)
{
    RowListModel<RecordTableRow> grid(nullptr);
    const auto before = block({texts("api"), texts("cache")});
    grid.resetRows({{1, {before, 0}}, {2, {before, 1}}});
    QSignalSpy gridChanges(&grid, &QAbstractItemModel::dataChanged);

    // The same texts in a new block: nothing to tell the view.
    const auto same = block({texts("api"), texts("cache")});
    grid.syncRows({{1, {same, 0}}, {2, {same, 1}}});
    EXPECT_EQ(gridChanges.count(), 0);

    // The second record's notes moved: the grid does not show notes.
    const auto changed = block({texts("api"), texts("cache", "new notes")});
    grid.syncRows({{1, {changed, 0}}, {2, {changed, 1}}});
    EXPECT_EQ(gridChanges.count(), 0);

    // Its name changed: that row's cells, nothing else.
    const auto renamed = block({texts("api"), texts("cache-2", "new notes")});
    grid.syncRows({{1, {renamed, 0}}, {2, {renamed, 1}}});
    ASSERT_EQ(gridChanges.count(), 1);
    EXPECT_EQ(gridChanges.at(0).at(0).value<QModelIndex>().row(), 1);
    EXPECT_EQ(role(grid, 1, "cells").toStringList().value(0), QStringLiteral("cache-2"));
}

}  // namespace
