#pragma once

#include <QColor>
#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/private/qquicktext_p.h>

#include <limits>
#include <vector>

class QQuickAccessibleAttached;

namespace pelvo {

class TableCells;

// One data cell of the server and bookmark tables: the value on one line,
// elided, as a keyboard-reachable button ("Caption: value"). Space copies it
// and Return asks for the cell editor (the row's keys), a double click edits,
// a click copies where `copyOnClick`. The highlight, focus frame, copy glyph
// and full-text bubble (CellDecoration, made by the row's QML) are made only
// while the pointer rests on the cell or it has the focus. Made by its row's
// TableCells, which sets every value: a long table shows many cells, and a
// cell made by QML costs several times this one (a wheel step of the server
// table misses 60 Hz with them).
class RecordGridBody : public QQuickText {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A table row makes its cells")
    Q_PROPERTY(int columnIndex READ columnIndex NOTIFY columnIndexChanged)
    Q_PROPERTY(int rowId READ rowId NOTIFY rowIdChanged)
    Q_PROPERTY(bool copyOnClick READ copyOnClick NOTIFY copyOnClickChanged)
    Q_PROPERTY(bool showTooltip READ showTooltip NOTIFY showTooltipChanged)
    Q_PROPERTY(qreal fontSize READ fontSize NOTIFY fontSizeChanged)
    // Set by the row: whether the pointer is on the cell, and where.
    Q_PROPERTY(bool hovered READ hovered WRITE setHovered NOTIFY hoveredChanged)
    Q_PROPERTY(QPointF pointer READ pointer WRITE setPointer NOTIFY pointerChanged)
    Q_PROPERTY(bool focused READ hasActiveFocus NOTIFY focusedChanged)
    Q_PROPERTY(bool decorated READ decorated NOTIFY decoratedChanged)
    // Made by the row's QML when the cell asks for it (decorationWanted).
    Q_PROPERTY(QQuickItem* decorationItem READ decorationItem WRITE setDecorationItem NOTIFY decoratedChanged)

public:
    explicit RecordGridBody(TableCells* row);

    int columnIndex() const { return m_slot; }
    int rowId() const { return m_rowId; }
    bool copyOnClick() const { return m_copyOnClick; }
    bool showTooltip() const { return m_showTooltip; }
    qreal fontSize() const { return m_fontSize; }
    bool hovered() const { return m_hovered; }
    void setHovered(bool hovered);
    QPointF pointer() const { return m_pointer; }
    void setPointer(QPointF pointer);
    bool decorated() const { return m_hovered || hasActiveFocus(); }
    QQuickItem* decorationItem() const { return m_decoration; }
    void setDecorationItem(QQuickItem* item);

    // The value's natural width: unelided, on one line, without the padding.
    // Asked for only while the pointer rests on the cell: measuring it lays
    // the text out a second time.
    Q_INVOKABLE qreal naturalWidth();
    Q_INVOKABLE bool cutOff();
    Q_INVOKABLE void copy();
    Q_INVOKABLE void edit();

    // Set by the row.
    void show(const QString& value, const QString& label, int slot, bool copyOnClick, bool showTooltip);
    void setRowId(int rowId);
    void setFontSize(qreal size);
    // A new cell lays its text out once it has its settings, place and value.
    void finishMaking();

signals:
    void columnIndexChanged();
    void rowIdChanged();
    void copyOnClickChanged();
    void showTooltipChanged();
    void fontSizeChanged();
    void hoveredChanged();
    void pointerChanged();
    void focusedChanged();
    void decoratedChanged();
    void copyRequested(const QString& text, const QString& columnLabel);
    void editRequested(int rowId, int columnIndex, const QString& text);

private:
    void followFocus();
    void updateDecoration();
    void updateAccessibleName();

    QString m_label;
    int m_slot = 0;
    int m_rowId = 0;
    bool m_copyOnClick = false;
    bool m_showTooltip = true;
    qreal m_fontSize = 0;
    bool m_hovered = false;
    bool m_decorated = false;
    QPointF m_pointer;
    QPointer<QQuickItem> m_decoration;
    QQuickAccessibleAttached* m_accessible = nullptr;
};

// The cells of one table row, side by side from x 0, each as wide as its
// column. Only the cells the view shows (`viewLeft`, `viewWidth`, in row
// coordinates) and one more are made, or one past the cell that last had
// the focus, so Tab walks every cell; `cellsWidth` is what all of them take,
// made or not, so whatever follows stays in place. A row handed another
// record (a sort moves every row) gives its cells the new values; a wider
// view adds cells after them. By default every cell is made. Not final: QML
// makes it.
class TableCells : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    // [{ slot, label, value, copyOnClick }] in display order; the slot is the
    // width slot and the column number the cell editor gets.
    Q_PROPERTY(QVariantList cells READ cells WRITE setCells NOTIFY cellsChanged)
    Q_PROPERTY(QVariantList columnWidths READ columnWidths WRITE setColumnWidths NOTIFY columnWidthsChanged)
    Q_PROPERTY(int rowId READ rowId WRITE setRowId NOTIFY rowIdChanged)
    Q_PROPERTY(qreal rowHeight READ rowHeight WRITE setRowHeight NOTIFY rowHeightChanged)
    Q_PROPERTY(qreal fontSize READ fontSize WRITE setFontSize NOTIFY fontSizeChanged)
    Q_PROPERTY(QColor textColour READ textColour WRITE setTextColour NOTIFY textColourChanged)
    // Whether the Name cell (slot 0) offers its full text; the others always do.
    Q_PROPERTY(bool nameTooltips READ nameTooltips WRITE setNameTooltips NOTIFY nameTooltipsChanged)
    Q_PROPERTY(qreal viewLeft READ viewLeft WRITE setViewLeft NOTIFY viewChanged)
    Q_PROPERTY(qreal viewWidth READ viewWidth WRITE setViewWidth NOTIFY viewChanged)
    Q_PROPERTY(int madeCount READ madeCount NOTIFY madeCountChanged)
    Q_PROPERTY(qreal cellsWidth READ cellsWidth NOTIFY cellsWidthChanged)

public:
    explicit TableCells(QQuickItem* parent = nullptr);

    QVariantList cells() const { return m_cells; }
    void setCells(const QVariantList& cells);
    QVariantList columnWidths() const { return m_columnWidths; }
    void setColumnWidths(const QVariantList& widths);
    int rowId() const { return m_rowId; }
    void setRowId(int rowId);
    qreal rowHeight() const { return m_rowHeight; }
    void setRowHeight(qreal height);
    qreal fontSize() const { return m_fontSize; }
    void setFontSize(qreal size);
    QColor textColour() const { return m_textColour; }
    void setTextColour(const QColor& colour);
    bool nameTooltips() const { return m_nameTooltips; }
    void setNameTooltips(bool on);
    qreal viewLeft() const { return m_viewLeft; }
    void setViewLeft(qreal left);
    qreal viewWidth() const { return m_viewWidth; }
    void setViewWidth(qreal width);
    int madeCount() const { return static_cast<int>(m_made.size()); }
    qreal cellsWidth() const { return m_cellsWidth; }

    // The cell at a point of this item, or null.
    Q_INVOKABLE pelvo::RecordGridBody* cellAt(QPointF position) const;
    // The cell with the keyboard focus, or null.
    Q_INVOKABLE pelvo::RecordGridBody* focusedCell() const;
    // Where the cell at `index` starts, made or not.
    Q_INVOKABLE qreal cellLeft(int index) const;

    // A cell took the focus.
    void cellTookFocus(RecordGridBody* cell);

protected:
    void componentComplete() override;

signals:
    void cellsChanged();
    void columnWidthsChanged();
    void rowIdChanged();
    void rowHeightChanged();
    void fontSizeChanged();
    void textColourChanged();
    void nameTooltipsChanged();
    void viewChanged();
    void madeCountChanged();
    void cellsWidthChanged();
    void copyCell(const QString& text, const QString& label);
    void editCell(int recordId, int column, const QString& value);
    // A cell took the focus: where it lies in the row, for the table to
    // bring it into view.
    void cellFocused(qreal left, qreal width);
    // A cell the pointer rests on or the focus reached wants its decoration.
    void decorationWanted(pelvo::RecordGridBody* cell);

private:
    struct CellLayout {
        QString value;
        QString label;
        int slot = 0;
        bool copyOnClick = false;
    };

    qreal widthAt(int slot) const;
    // Makes or unmakes cells to the rule and gives every made cell its
    // place and values.
    void relayout();
    void showCell(RecordGridBody* cell, std::size_t index) const;

    QVariantList m_cells;
    std::vector<CellLayout> m_layouts;
    QVariantList m_columnWidths;
    std::vector<qreal> m_widths;
    int m_rowId = 0;
    qreal m_rowHeight = 42;
    qreal m_fontSize = 13;
    QColor m_textColour = Qt::black;
    bool m_nameTooltips = true;
    qreal m_viewLeft = 0;
    qreal m_viewWidth = std::numeric_limits<qreal>::infinity();
    int m_lastFocused = -1;
    qreal m_cellsWidth = 0;
    std::vector<RecordGridBody*> m_made;
};

}  // namespace pelvo
