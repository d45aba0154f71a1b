#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace pelvo::widgets {

// The few small vector glyphs of the widgets (the inputs' cross and eye, the
// check box's mark, the scroll bars' arrows, the menus' chevron, the drop-down's
// up and down chevrons), drawn in the item's own pixels. Each shape keeps the
// geometry it was designed at: the cross and the eye fill 16 x 16, the mark
// 12 x 8.7 (centred in the item's height), the chevron 12 px high, the pair
// 12 x 19 (centred in the item); the arrow fills the item. Drawn without antialiasing unless
// the item asks for it, as the other widgets draw their lines.
// Drawn rather than read from image files: the first image a window reads
// loads every image format plugin there is.
class PathGlyph : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Shape shape MEMBER m_shape NOTIFY shapeChanged)
    Q_PROPERTY(QColor colour MEMBER m_colour NOTIFY colourChanged)
    // The eye crossed out.
    Q_PROPERTY(bool crossed MEMBER m_crossed NOTIFY crossedChanged)
    // The arrow: along a vertical bar (else horizontal), pointing to its end
    // (down or right; else up or left).
    Q_PROPERTY(bool vertical MEMBER m_vertical NOTIFY verticalChanged)
    Q_PROPERTY(bool towardsEnd MEMBER m_towardsEnd NOTIFY towardsEndChanged)

public:
    enum Shape { None, Cross, Eye, Check, Arrow, Chevron, UpDown };
    Q_ENUM(Shape)

    // Any change of a property repaints it.
    explicit PathGlyph(QQuickItem* parent = nullptr);

    void paint(QPainter* painter) override;

signals:
    void shapeChanged();
    void colourChanged();
    void crossedChanged();
    void verticalChanged();
    void towardsEndChanged();

private:
    Shape m_shape = None;
    QColor m_colour = Qt::black;
    bool m_crossed = false;
    bool m_vertical = true;
    bool m_towardsEnd = true;
};

}  // namespace pelvo::widgets
