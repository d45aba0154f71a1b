#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QtQuick/private/qquickaccessibleattached_p.h>

#include "main/tables/table_cells.h"

namespace pelvo {
namespace {

QVariantMap cell(int slot, const QString& label, const QString& value, bool copyOnClick = false)
{
    return {{"slot", slot}, {"label", label}, {"value", value}, {"copyOnClick", copyOnClick}};
}

QQuickAccessibleAttached* accessible(QObject* item)
{
    return qobject_cast<QQuickAccessibleAttached*>(
        qmlAttachedPropertiesObject(item, QQmlPrivate::attachedPropertiesFunc<QQuickAccessibleAttached>(), false));
}

QString accessibleName(QObject* item)
{
    auto* attached = accessible(item);
    return attached ? attached->name() : QStringLiteral("<none>");
}

// What the row shows of each made cell: name, place, value and label.
struct Shown {
    QString name;
    qreal x;
    qreal width;
    QString text;
    QString accessible;
    friend bool operator==(const Shown&, const Shown&) = default;
};

std::vector<Shown> shown(const TableCells& row)
{
    std::vector<Shown> out;
    for (QQuickItem* item : row.childItems()) {
        auto* c = qobject_cast<RecordGridBody*>(item);
        out.push_back({c->objectName(), c->x(), c->width(), c->text(), accessibleName(c)});
    }
    return out;
}

void PrintTo(const Shown& s, std::ostream* os)
{
    *os << s.name.toStdString() << " @" << s.x << " w" << s.width << " '" << s.text.toStdString() << "' '"
        << s.accessible.toStdString() << "'";
}

// Cells sit side by side at their columns' widths (a slot without a width
// is 0 px wide); a row handed another record keeps its cell items and shows
// the new values, names included.
TEST(TableCells, PlacesCellsAndReusesThemForAnotherRecord)
{
    TableCells row;
    row.setColumnWidths({100, 50, QVariant(), 80});
    row.setCells({cell(0, "Name", "web-01"), cell(1, "IP address", "10.0.0.1", true), cell(3, "Tags", ""),
                  cell(7, "Rack", "r1")});
    EXPECT_EQ(row.madeCount(), 4);
    EXPECT_EQ(row.cellsWidth(), 230);
    EXPECT_EQ(row.width(), 230);
    EXPECT_EQ(shown(row), (std::vector<Shown>{{"cell0", 0, 100, "web-01", "Name: web-01"},
                                              {"cell1", 100, 50, "10.0.0.1", "IP address: 10.0.0.1"},
                                              {"cell3", 150, 80, "", "Tags: empty"},
                                              {"cell7", 230, 0, "r1", "Rack: r1"}}));
    const QList<QQuickItem*> before = row.childItems();

    row.setCells({cell(0, "Name", "db-02"), cell(1, "IP address", "10.0.0.2", true), cell(3, "Tags", "db"),
                  cell(7, "Rack", "")});
    EXPECT_EQ(row.childItems(), before);
    EXPECT_EQ(shown(row), (std::vector<Shown>{{"cell0", 0, 100, "db-02", "Name: db-02"},
                                              {"cell1", 100, 50, "10.0.0.2", "IP address: 10.0.0.2"},
                                              {"cell3", 150, 80, "db", "Tags: db"},
                                              {"cell7", 230, 0, "", "Rack: empty"}}));

    // Wider columns move the cells; the items stay.
    row.setColumnWidths({120, 50, 0, 80, 0, 0, 0, 40});
    EXPECT_EQ(row.childItems(), before);
    EXPECT_EQ(row.cellsWidth(), 290);
    EXPECT_EQ(shown(row)[3], (Shown{"cell7", 250, 40, "", "Rack: empty"}));
    EXPECT_EQ(row.cellLeft(2), 170);
    EXPECT_EQ(row.cellAt({260, 5}), before[3]);
    EXPECT_EQ(row.cellAt({0, 5}), before[0]);
    EXPECT_EQ(row.cellAt({300, 5}), nullptr);
}

// A view makes the cells it shows and one more; the width of all of them
// stays, and a view that moves back unmakes the rest at once.
TEST(TableCells, MakesTheCellsTheViewShows)
{
    TableCells row;
    QSignalSpy made(&row, &TableCells::madeCountChanged);
    row.setColumnWidths({100, 100, 100, 100, 100});
    row.setViewWidth(150);
    row.setCells({cell(0, "a", "1"), cell(1, "b", "2"), cell(2, "c", "3"), cell(3, "d", "4"), cell(4, "e", "5")});
    EXPECT_EQ(row.madeCount(), 3);
    EXPECT_EQ(row.cellsWidth(), 500);
    const QList<QQuickItem*> first = row.childItems();

    row.setViewLeft(250);
    EXPECT_EQ(row.madeCount(), 5);
    EXPECT_EQ(row.childItems().mid(0, 3), first);
    row.setViewLeft(0);
    EXPECT_EQ(row.madeCount(), 3);
    EXPECT_EQ(row.childItems(), first);
    EXPECT_EQ(row.findChildren<RecordGridBody*>().size(), 3);
    EXPECT_EQ(made.count(), 3);
}

// The row's settings reach every cell: font size, colour, record id (the
// editor request), the Name cell's tooltip switch; copy and edit requests
// come out of the row, and the accessible press copies or edits.
TEST(TableCells, CellsFollowTheRowAndRaiseItsRequests)
{
    TableCells row;
    row.setColumnWidths({100, 100});
    row.setCells({cell(0, "Name", "web"), cell(1, "URL", "https://a.example", true)});
    row.setRowId(7);
    row.setFontSize(15.7);
    row.setTextColour(QColor("#123456"));
    row.setNameTooltips(false);
    QSignalSpy copied(&row, &TableCells::copyCell);
    QSignalSpy edited(&row, &TableCells::editCell);

    const auto cells = row.findChildren<RecordGridBody*>();
    ASSERT_EQ(cells.size(), 2);
    for (RecordGridBody* c : cells) {
        EXPECT_EQ(c->font().pixelSize(), 15);
        EXPECT_EQ(c->color(), QColor("#123456"));
        EXPECT_EQ(c->rowId(), 7);
        EXPECT_EQ(c->textFormat(), QQuickText::PlainText);
        EXPECT_EQ(c->elideMode(), QQuickText::ElideRight);
        EXPECT_TRUE(c->activeFocusOnTab());
    }
    EXPECT_FALSE(cells[0]->showTooltip());
    EXPECT_TRUE(cells[1]->showTooltip());

    auto* name = accessible(cells[0]);
    auto* url = accessible(cells[1]);
    ASSERT_TRUE(name && url);
    EXPECT_EQ(name->role(), QAccessible::Button);
    EXPECT_EQ(name->description(), "Press Space to copy. Press Enter to edit.");
    emit name->pressAction();
    emit url->pressAction();
    ASSERT_EQ(edited.count(), 1);
    EXPECT_EQ(edited[0], (QVariantList{7, 0, "web"}));
    ASSERT_EQ(copied.count(), 1);
    EXPECT_EQ(copied[0], (QVariantList{"https://a.example", "URL"}));
}

}  // namespace
}  // namespace pelvo
