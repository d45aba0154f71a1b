#pragma once

#include <QPointer>
#include <QPointF>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/private/qquickrectangle_p.h>

class QQuickAccessibleAttached;
class QQuickText;

namespace pelvo {

class SortableColumnHeader;

// A hover tooltip that its owner item drives (HoverToolTip without a
// HoverHandler): the owner tells it when the pointer enters, moves and
// leaves; the delay runs on ToolTipClock, which makes the bubble the first
// time it shows. It answers what ToolTipClock and the bubble ask of a
// HoverToolTip: text, delay, parent, showBubble().
class HeaderToolTip : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    Q_PROPERTY(int delay READ delay CONSTANT)
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)
    Q_PROPERTY(bool hovered READ hovered NOTIFY hoveredChanged)
    Q_PROPERTY(QObject* bubble READ bubble NOTIFY bubbleChanged)
    // The item the bubble opens over, as a HoverHandler's parent.
    Q_PROPERTY(QQuickItem* parent READ owner CONSTANT)

public:
    explicit HeaderToolTip(QQuickItem* owner);

    QString text() const { return m_text; }
    void setText(const QString& text);
    int delay() const { return 500; }
    bool shown() const;
    bool hovered() const { return m_hovered; }
    QObject* bubble() const { return m_bubble; }
    QQuickItem* owner() const { return m_owner; }

    // The pointer entered (or left) the owner, at `position` in its
    // coordinates.
    void setHovered(bool hovered, QPointF position = {});
    void moveTo(QPointF position) { m_position = position; }

    // Called by the clock once the pointer has rested long enough.
    Q_INVOKABLE void showBubble();

signals:
    void textChanged();
    void shownChanged();
    void hoveredChanged();
    void bubbleChanged();

private:
    QObject* clock() const;

    QQuickItem* m_owner;
    QString m_text;
    bool m_hovered = false;
    QPointF m_position;
    QPointer<QObject> m_bubble;
};

// A part of a column header that answers the pointer or the keyboard for
// it: the sort click area, the sort key's focus item, the resize drag.
class ColumnHeaderPart : public QQuickItem {
    Q_OBJECT
    Q_PROPERTY(bool containsMouse READ containsMouse NOTIFY containsMouseChanged)
    Q_PROPERTY(bool pressed READ pressed NOTIFY pressedChanged)

public:
    enum Kind { ClickArea, FocusKey, ResizeDrag };
    ColumnHeaderPart(Kind kind, SortableColumnHeader* header, QQuickItem* parent);

    bool containsMouse() const { return m_containsMouse; }
    bool pressed() const { return m_pressed; }
    // The hint tooltip of the click area; null for the other parts.
    HeaderToolTip* toolTip() const { return m_tip; }

signals:
    void containsMouseChanged();
    void pressedChanged();

protected:
    void hoverEnterEvent(QHoverEvent* event) override;
    void hoverMoveEvent(QHoverEvent* event) override;
    void hoverLeaveEvent(QHoverEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseUngrabEvent() override;
    void keyPressEvent(QKeyEvent* event) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    void setContainsMouse(bool contains);
    void setPressed(bool pressed);

    Kind m_kind;
    SortableColumnHeader* m_header;
    HeaderToolTip* m_tip = nullptr;
    bool m_containsMouse = false;
    bool m_pressed = false;
    qreal m_pressX = 0;
};

// The copy icon at the right end of a column header: asks the header to
// copy the displayed rows of its column. Drawn and answering like the QML
// CopyColumnButton (which the data grid keeps): a flat frame, two sheets,
// its own accessible button and hover tooltip.
class ColumnCopyButton : public QQuickRectangle {
    Q_OBJECT
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    Q_PROPERTY(bool pressed READ pressed NOTIFY pressedChanged)
    Q_PROPERTY(bool hovered READ hovered NOTIFY hoveredChanged)
    Q_PROPERTY(bool focused READ hasActiveFocus NOTIFY focusedChanged)
    Q_PROPERTY(QObject* toolTip READ toolTip CONSTANT)

public:
    explicit ColumnCopyButton(SortableColumnHeader* header);

    QString title() const { return m_title; }
    void setTitle(const QString& title);
    bool pressed() const { return m_pressed; }
    bool hovered() const { return m_hovered; }
    QObject* toolTip() const { return m_tip; }

    // Moves keyboard focus to the button.
    Q_INVOKABLE void takeFocus();
    Q_INVOKABLE void activate();

    // Called by the header once QML has made it, and at each theme change.
    void makeAccessible();
    void restyle();

signals:
    void titleChanged();
    void pressedChanged();
    void hoveredChanged();
    void focusedChanged();
    void clicked();

protected:
    void hoverEnterEvent(QHoverEvent* event) override;
    void hoverMoveEvent(QHoverEvent* event) override;
    void hoverLeaveEvent(QHoverEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseUngrabEvent() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setPressed(bool pressed);
    void setHovered(bool hovered);
    // The tooltip and the accessible name tell the title.
    void nameTitle();

    SortableColumnHeader* m_header;
    QString m_title;
    bool m_pressed = false;
    bool m_hovered = false;
    QQuickRectangle* m_focusRing = nullptr;
    QQuickRectangle* m_sheets[2] = {};
    HeaderToolTip* m_tip;
    QQuickAccessibleAttached* m_accessible = nullptr;
};

// One column header of the server and bookmark tables: shows the caption
// and the sort state, asks its host to sort (click, Space, Return), to
// resize the column (drag the right edge) and to copy the column. A table
// makes one per column at start-up, so it is one item that makes its parts
// itself and follows the theme itself rather than through bindings; the
// parts keep the names the QML header gave them ("divider", "caption",
// "sortIndicator", "clickArea", "copyColumn", "focusScope",
// "resizeHandle", "resizeDrag"). The actions column is an
// ActionsColumnHeader. Not final: QML makes it.
class SortableColumnHeader : public QQuickRectangle {
    Q_OBJECT
    QML_NAMED_ELEMENT(SortableColumnHeader)
    Q_PROPERTY(QString caption READ caption WRITE setCaption NOTIFY captionChanged)
    Q_PROPERTY(int ascendingSort READ ascendingSort WRITE setAscendingSort NOTIFY ascendingSortChanged)
    Q_PROPERTY(int descendingSort READ descendingSort WRITE setDescendingSort NOTIFY descendingSortChanged)
    Q_PROPERTY(int currentSort READ currentSort WRITE setCurrentSort NOTIFY currentSortChanged)
    Q_PROPERTY(bool copyable READ copyable WRITE setCopyable NOTIFY copyableChanged)
    // Three below the theme's base size unless set.
    Q_PROPERTY(qreal fontSize READ fontSize WRITE setFontSize NOTIFY fontSizeChanged)
    Q_PROPERTY(bool sortable READ sortable NOTIFY sortChanged)
    Q_PROPERTY(int sortState READ sortState NOTIFY sortChanged)
    Q_PROPERTY(bool sorted READ sorted NOTIFY sortChanged)
    Q_PROPERTY(QString hint READ hint NOTIFY sortChanged)
    Q_PROPERTY(qreal clickAreaWidth READ clickAreaWidth NOTIFY clickAreaWidthChanged)
    Q_PROPERTY(bool focused READ focused NOTIFY focusedChanged)
    // The sort key or the copy button has the focus.
    Q_PROPERTY(bool holdsFocus READ holdsFocus NOTIFY holdsFocusChanged)

public:
    explicit SortableColumnHeader(QQuickItem* parent = nullptr);

    QString caption() const { return m_caption; }
    void setCaption(const QString& caption);
    int ascendingSort() const { return m_ascending; }
    void setAscendingSort(int sort);
    int descendingSort() const { return m_descending; }
    void setDescendingSort(int sort);
    int currentSort() const { return m_current; }
    void setCurrentSort(int sort);
    bool copyable() const { return m_copyable; }
    void setCopyable(bool copyable);
    qreal fontSize() const { return m_fontSize; }
    void setFontSize(qreal size);

    bool sortable() const { return m_ascending >= 0; }
    int sortState() const;
    bool sorted() const;
    QString hint() const;
    qreal clickAreaWidth() const { return m_copyable ? width() - 50 : width() - 14; }
    bool focused() const;
    bool holdsFocus() const;

    Q_INVOKABLE void activate();

    // For the parts: the theme's value of `name`, or `fallback` (the first
    // theme's) without a theme.
    QColor themeColour(const char* name, const char* fallback) const;
    qreal baseFontSize() const;
    // A part's pointer or focus changed: the look follows.
    void partChanged();
    void requestResize(qreal width) { emit resizeRequested(width); }

signals:
    void captionChanged();
    void ascendingSortChanged();
    void descendingSortChanged();
    void currentSortChanged();
    void copyableChanged();
    void fontSizeChanged();
    void sortChanged();
    void clickAreaWidthChanged();
    void focusedChanged();
    void holdsFocusChanged();
    void sortRequested(int sort);
    void resizeRequested(qreal width);
    void copyColumnRequested();

protected:
    void classBegin() override;
    void componentComplete() override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void connectTheme();
    Q_INVOKABLE void restyle();
    // The sort codes or current sort changed.
    void sortCodesChanged();
    void layout();
    void nameAccessible();
    void updateFocus();

    QString m_caption;
    int m_ascending = -1;
    int m_descending = -1;
    int m_current = -1;
    bool m_copyable = false;
    qreal m_fontSize = -1;
    bool m_fontSizeSet = false;
    bool m_holdsFocus = false;
    bool m_focused = false;

    QQuickRectangle* m_divider;
    QQuickText* m_captionText;
    QQuickText* m_sortIndicator;
    ColumnHeaderPart* m_clickArea;
    ColumnCopyButton* m_copyButton;
    ColumnHeaderPart* m_focusScope;
    QQuickRectangle* m_resizeHandle;
    QQuickRectangle* m_resizeLine;
    ColumnHeaderPart* m_resizeDrag;
    QQuickAccessibleAttached* m_accessible = nullptr;
    QQuickAccessibleAttached* m_captionAccessible = nullptr;
    QPointer<QObject> m_theme;
};

}  // namespace pelvo
