/*
 * Lays out the cells of one table row and keeps them in step with the row's settings. Setters on
 * the row store their value and call relayout(), which does nothing until the row is complete,
 * then adds or drops cells at the end of m_made, places them and hands each its values through
 * show(). Going the other way, a cell's copy and edit requests are passed on as the row's own
 * signals, and a cell that takes the focus reports to cellTookFocus(), which may change how many
 * cells exist. A hovered or focused cell asks through the row for a decoration, and QML returns it
 * with setDecorationItem().
 */
#include "main/tables/table_cells.h"

#include <QQmlEngine>
#include <QtQuick/private/qquickaccessibleattached_p.h>

#include <cmath>

#include "main/servers/server_list_rules.h"
#include "main/servers/table_rules.h"
#include "main/window/property.h"

namespace pelvo {

RecordGridBody::RecordGridBody(TableCells* row) : QQuickText(row)
{
    // Made as QML makes an item: its settings, place and value first, its
    // text laid out once they are all there (finishMaking).
    classBegin();
    setTextFormat(QQuickText::PlainText);
    setElideMode(QQuickText::ElideRight);
    setVAlign(QQuickText::AlignVCenter);
    // The two paddings add up to the 38 that cutOff() subtracts; change them together.
    setLeftPadding(10);
    setRightPadding(28);
    setActiveFocusOnTab(true);

    // By its function, not its type: the type lookup answers (and caches)
    // nothing before an engine has read Qt Quick's types.
    m_accessible = qobject_cast<QQuickAccessibleAttached*>(
        qmlAttachedPropertiesObject(this, QQmlPrivate::attachedPropertiesFunc<QQuickAccessibleAttached>(), true));
    if (m_accessible) {
        m_accessible->setRole(QAccessible::Button);
        m_accessible->setDescription(QStringLiteral("Press Space to copy. Press Enter to edit."));
        m_accessible->set_focusable(true);
        // m_copyOnClick is read at the press, not here, because show() sets it after this
        // connection is made and may change it later.
        connect(m_accessible, &QQuickAccessibleAttached::pressAction, this,
                [this] { m_copyOnClick ? copy() : edit(); });
    }
    connect(this, &QQuickItem::activeFocusChanged, this, &RecordGridBody::followFocus);
}

void RecordGridBody::show(const QString& value, const QString& label, int slot, bool copyOnClick, bool showTooltip)
{
    // Compared before setText() and the label's assignment overwrite the old values; the
    // accessible name is built from both.
    bool named = value != text();
    setText(value);
    named |= label != m_label;
    m_label = label;
    // m_slot starts at 0, so a new cell given slot 0 sees no change; the empty object name is what
    // gets it called "cell0".
    if (assign_property(this, m_slot, slot, &RecordGridBody::columnIndexChanged) || objectName().isEmpty())
        setObjectName(QStringLiteral("cell%1").arg(slot));
    assign_property(this, m_copyOnClick, copyOnClick, &RecordGridBody::copyOnClickChanged);
    assign_property(this, m_showTooltip, showTooltip, &RecordGridBody::showTooltipChanged);
    if (m_accessible && (named || m_accessible->name().isEmpty()))
        updateAccessibleName();
}

void RecordGridBody::finishMaking()
{
    // relayout() calls this for every made cell each time, so the check lets only the first call
    // complete the item.
    if (!isComponentComplete())
        componentComplete();
}

void RecordGridBody::setRowId(int rowId)
{
    assign_property(this, m_rowId, rowId, &RecordGridBody::rowIdChanged);
}

void RecordGridBody::setFontSize(qreal size)
{
    // m_fontSize starts at 0, so a new cell's first real size gets past this check.
    if (size == m_fontSize)
        return;
    QFont f = font();
    // As a QML binding of a number to the integer pixel size.
    f.setPixelSize(static_cast<int>(size));
    setFont(f);
    assign_property(this, m_fontSize, size, &RecordGridBody::fontSizeChanged);
}

void RecordGridBody::setHovered(bool hovered)
{
    // The new value has to be stored first: updateDecoration() works out decorated() from
    // m_hovered.
    if (assign_property(this, m_hovered, hovered, &RecordGridBody::hoveredChanged))
        updateDecoration();
}

void RecordGridBody::setPointer(QPointF pointer)
{
    assign_property(this, m_pointer, pointer, &RecordGridBody::pointerChanged);
}

qreal RecordGridBody::naturalWidth()
{
    return implicitWidth() - leftPadding() - rightPadding();
}

bool RecordGridBody::cutOff()
{
    // With tooltips off, the text is not measured at all. Otherwise a cell 120 wide has 82 left
    // for text: a value of 90 is cut off, one of exactly 82 is not.
    return m_showTooltip && naturalWidth() > width() - 38;
}

void RecordGridBody::copy()
{
    emit copyRequested(text(), m_label);
}

void RecordGridBody::edit()
{
    // text() is the whole value, even where the cell shows it elided.
    emit editRequested(m_rowId, m_slot, text());
}

void RecordGridBody::followFocus()
{
    const bool focused = hasActiveFocus();
    emit focusedChanged();
    if (m_accessible)
        m_accessible->set_focused(focused);
    updateDecoration();
    // Runs for a lost focus too, but only a gained one is reported to the row. A cell that
    // relayout() has detached has no parent item, so the cast gives null.
    if (focused) {
        if (auto* row = qobject_cast<TableCells*>(parentItem()))
            row->cellTookFocus(this);
    }
}

void RecordGridBody::updateDecoration()
{
    // decorated() is the state now, m_decorated the one last acted on. When the pointer leaves a
    // cell that keeps the focus, both stay true and the decoration is kept.
    const bool decorate = decorated();
    if (decorate == m_decorated)
        return;
    // Stored before the signals: a handler of decorationWanted may call setDecorationItem() at
    // once, which throws the item away while m_decorated is false.
    m_decorated = decorate;
    if (!decorate && m_decoration) {
        m_decoration->deleteLater();
        m_decoration = nullptr;
    }
    emit decoratedChanged();
    // The row's QML makes the decoration and hands it back.
    if (decorate && !m_decoration) {
        if (auto* row = qobject_cast<TableCells*>(parentItem()))
            emit row->decorationWanted(this);
    }
}

void RecordGridBody::setDecorationItem(QQuickItem* item)
{
    if (item == m_decoration)
        return;
    if (m_decoration)
        m_decoration->deleteLater();
    m_decoration = item;
    if (item) {
        // The QObject parent makes the decoration die with the cell; the parent item makes it draw
        // and move with it.
        item->setParent(this);
        item->setParentItem(this);
        // Not wanted any more by the time it came.
        if (!m_decorated) {
            item->deleteLater();
            m_decoration = nullptr;
        }
    }
    emit decoratedChanged();
}

void RecordGridBody::updateAccessibleName()
{
    if (m_accessible)
        m_accessible->setName(TableRules::cellLabel(m_label, text()));
}

TableCells::TableCells(QQuickItem* parent) : QQuickItem(parent)
{
    // Gives the row its default height before relayout() first runs.
    setHeight(m_rowHeight);
}

void TableCells::setCells(const QVariantList& cells)
{
    m_cells = cells;
    m_layouts.clear();
    m_layouts.reserve(cells.size());
    for (const QVariant& cell : cells) {
        const QVariantMap map = cell.toMap();
        // A missing key reads as an empty string, 0 or false, so a cell without a slot takes the
        // width of slot 0.
        m_layouts.push_back({.value = map.value(QStringLiteral("value")).toString(),
                           .label = map.value(QStringLiteral("label")).toString(),
                           .slot = map.value(QStringLiteral("slot")).toInt(),
                           .copyOnClick = map.value(QStringLiteral("copyOnClick")).toBool()});
    }
    relayout();
    emit cellsChanged();
}

void TableCells::setColumnWidths(const QVariantList& widths)
{
    m_columnWidths = widths;
    m_widths.clear();
    m_widths.reserve(widths.size());
    for (const QVariant& w : widths) {
        bool ok = false;
        const double value = w.toDouble(&ok);
        // A bad width becomes 0 rather than being skipped, so later widths keep their slots: 100,
        // "x", 50 gives 100, 0, 50. An infinite or NaN width would spoil the position of every
        // cell after it.
        m_widths.push_back(ok && std::isfinite(value) ? value : 0);
    }
    relayout();
    emit columnWidthsChanged();
}

// The row's settings reach the cells it has through relayout(), which gives
// every made cell the row's values.
void TableCells::setRowId(int rowId)
{
    if (assign_property(this, m_rowId, rowId, &TableCells::rowIdChanged))
        relayout();
}

void TableCells::setRowHeight(qreal height)
{
    if (assign_property(this, m_rowHeight, height, &TableCells::rowHeightChanged))
        relayout();
}

void TableCells::setFontSize(qreal size)
{
    if (assign_property(this, m_fontSize, size, &TableCells::fontSizeChanged))
        relayout();
}

void TableCells::setTextColour(const QColor& colour)
{
    if (assign_property(this, m_textColour, colour, &TableCells::textColourChanged))
        relayout();
}

void TableCells::setNameTooltips(bool on)
{
    if (assign_property(this, m_nameTooltips, on, &TableCells::nameTooltipsChanged))
        relayout();
}

void TableCells::setViewLeft(qreal left)
{
    if (assign_property(this, m_viewLeft, left, &TableCells::viewChanged))
        relayout();
}

void TableCells::setViewWidth(qreal width)
{
    if (assign_property(this, m_viewWidth, width, &TableCells::viewChanged))
        relayout();
}

RecordGridBody* TableCells::cellAt(QPointF position) const
{
    for (RecordGridBody* cell : m_made) {
        // The right edge belongs to the next cell: with widths 100 and 60, x 100 is the second
        // one. A cell of width 0 is never hit.
        if (position.x() >= cell->x() && position.x() < cell->x() + cell->width() && position.y() >= 0
            && position.y() < height())
            return cell;
    }
    return nullptr;
}

RecordGridBody* TableCells::focusedCell() const
{
    for (RecordGridBody* cell : m_made) {
        if (cell->hasActiveFocus())
            return cell;
    }
    return nullptr;
}

qreal TableCells::cellLeft(int index) const
{
    qreal left = 0;
    // Widths 100, 60 and 80 put index 2 at 160. An index past the end gives the full 240, a
    // negative one 0.
    for (int i = 0; i < index && i < static_cast<int>(m_layouts.size()); ++i)
        left += widthAt(m_layouts[i].slot);
    return left;
}

void TableCells::cellTookFocus(RecordGridBody* cell)
{
    for (std::size_t i = 0; i < m_made.size(); ++i) {
        if (m_made[i] != cell)
            continue;
        // Kept when the focus leaves: a cell losing it must not unmake the
        // one taking it.
        m_lastFocused = static_cast<int>(i);
        // Before the signal, so that the table hears of the focus when the row already has the
        // cells that m_lastFocused calls for. Cells come and go at the end only, so index i still
        // fits.
        relayout();
        emit cellFocused(cellLeft(static_cast<int>(i)), cell->width());
        return;
    }
}

qreal TableCells::widthAt(int slot) const
{
    // A slot is an index into columnWidths, not a display position. Cells that arrive before their
    // widths take no room.
    return slot >= 0 && slot < static_cast<int>(m_widths.size()) ? m_widths[slot] : 0;
}

void TableCells::showCell(RecordGridBody* cell, std::size_t index) const
{
    const CellLayout& layout = m_layouts[index];
    cell->setRowId(m_rowId);
    cell->setFontSize(m_fontSize);
    cell->setColor(m_textColour);
    cell->show(layout.value, layout.label, layout.slot, layout.copyOnClick, layout.slot == 0 ? m_nameTooltips : true);
}

void TableCells::componentComplete()
{
    // The base call comes first: until it has run, isComponentComplete() is false and relayout()
    // would return at once.
    QQuickItem::componentComplete();
    relayout();
}

void TableCells::relayout()
{
    // QML sets the properties one by one: cells made for the first of them
    // (every cell, before the view is known) would be unmade by the last.
    if (!isComponentComplete())
        return;
    std::vector<double> widths;
    widths.reserve(m_layouts.size());
    for (const CellLayout& layout : m_layouts)
        widths.push_back(widthAt(layout.slot));
    // m_made holds the first cells in display order, so m_made[i] shows m_layouts[i] and a count
    // is enough. Only the view's right edge goes in, as 340 for a left of 40 and a width of 300;
    // cells scrolled off to the left stay made.
    const std::size_t made = std::isinf(m_viewWidth)
                                 ? m_layouts.size()
                                 : static_cast<std::size_t>(servers::made_cell_count(
                                       widths, m_viewLeft + m_viewWidth, m_lastFocused));
    const std::size_t before = m_made.size();
    while (m_made.size() > made) {
        RecordGridBody* cell = m_made.back();
        m_made.pop_back();
        // Detached now so that it leaves the row at once, but deleted later: relayout() can be
        // running inside a cell's own focus handler.
        cell->setParentItem(nullptr);
        cell->setParent(nullptr);
        cell->deleteLater();
    }
    while (m_made.size() < made) {
        auto* cell = new RecordGridBody(this);
        // Ours whatever QML does with it: a cell handed to QML by cellAt()
        // would otherwise be the garbage collector's once unparented.
        QQmlEngine::setObjectOwnership(cell, QQmlEngine::CppOwnership);
        connect(cell, &RecordGridBody::copyRequested, this, &TableCells::copyCell);
        connect(cell, &RecordGridBody::editRequested, this, &TableCells::editCell);
        m_made.push_back(cell);
    }
    qreal x = 0;
    // Goes through all the layouts, not just the made cells: with widths 100, 60 and 80 and two
    // cells made, x still ends at 240, so scrolling does not change the row's width.
    for (std::size_t i = 0; i < m_layouts.size(); ++i) {
        if (i < m_made.size()) {
            RecordGridBody* cell = m_made[i];
            // Placed before it takes its value: a new cell lays its text out
            // once, at the width it elides to.
            cell->setX(x);
            cell->setSize({widths[i], m_rowHeight});
            showCell(cell, i);
            cell->finishMaking();
        }
        x += widths[i];
    }
    setSize({x, m_rowHeight});
    // Both signals wait until the cells are placed and filled, so a handler reads a finished row.
    if (m_made.size() != before)
        emit madeCountChanged();
    if (x != m_cellsWidth) {
        m_cellsWidth = x;
        emit cellsWidthChanged();
    }
}

}  // namespace pelvo
