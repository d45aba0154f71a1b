#pragma once

#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/private/qquickrectangle_p.h>

class QQuickAccessibleAttached;
class QQuickText;

namespace pelvo {

class HeaderToolTip;

// A push button of a table row ("Edit", "Hide", "Restore", "Copy row"),
// drawn and answering like ThemedButton: a click, Space or Return (once
// per press, not on key repeat) or the accessible press raise `clicked`.
// The caption is one line; one too long for the button ends in "…" and
// shows whole in a hover tooltip (the accessible name is always whole).
// A long table repeats it on every row it shows, so it is one item with its
// caption, and follows the theme itself rather than through bindings. Not
// final: QML makes it.
class RowButton : public QQuickRectangle {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    // What a screen reader says; the caption when empty.
    Q_PROPERTY(QString accessibleLabel READ accessibleLabel WRITE setAccessibleLabel NOTIFY accessibleLabelChanged)
    Q_PROPERTY(bool flat READ flat WRITE setFlat NOTIFY flatChanged)
    // The theme's base size unless set.
    Q_PROPERTY(qreal fontSize READ fontSize WRITE setFontSize NOTIFY fontSizeChanged)
    Q_PROPERTY(bool pressed READ pressed NOTIFY pressedChanged)
    Q_PROPERTY(bool hovered READ hovered NOTIFY hoveredChanged)
    Q_PROPERTY(bool focused READ hasActiveFocus NOTIFY focusedChanged)

public:
    explicit RowButton(QQuickItem* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    QString accessibleLabel() const { return m_accessibleLabel; }
    void setAccessibleLabel(const QString& label);
    bool flat() const { return m_flat; }
    void setFlat(bool flat);
    qreal fontSize() const { return m_fontSize; }
    void setFontSize(qreal size);
    bool pressed() const { return m_pressed; }
    bool hovered() const { return m_hovered; }

    // Moves keyboard focus to the button.
    Q_INVOKABLE void takeFocus();
    Q_INVOKABLE void activate();

signals:
    void textChanged();
    void accessibleLabelChanged();
    void flatChanged();
    void fontSizeChanged();
    void pressedChanged();
    void hoveredChanged();
    void focusedChanged();
    void clicked();

protected:
    void classBegin() override;
    void componentComplete() override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void hoverEnterEvent(QHoverEvent* event) override;
    void hoverMoveEvent(QHoverEvent* event) override;
    void hoverLeaveEvent(QHoverEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseUngrabEvent() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The theme's changes restyle the button, once QML has made it.
    void connectTheme();
    Q_INVOKABLE void restyle();
    void setPressed(bool pressed);
    void setHovered(bool hovered);
    void placeCaption();
    void nameAccessible();
    QVariant theme(const char* name) const;

    QString m_text;
    QString m_accessibleLabel;
    bool m_flat = false;
    qreal m_fontSize = -1;
    bool m_fontSizeSet = false;
    bool m_pressed = false;
    bool m_hovered = false;
    QQuickText* m_caption = nullptr;
    QQuickAccessibleAttached* m_accessible = nullptr;
    // Made the first time the pointer rests on a cut caption.
    HeaderToolTip* m_tip = nullptr;
    QPointer<QObject> m_theme;
};

}  // namespace pelvo
