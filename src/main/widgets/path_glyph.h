#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace pelvo::widgets {

// The few small vector glyphs of the widgets (the inputs' cross and eye, the
// check box's mark, the scroll bars' arrows, the menus' chevron), drawn
// in the item's own pixels. Each shape keeps the geometry it was designed
// at: the cross and the eye fill 16 x 16, the mark 12 x 8.7 (centred in the
// item's height), the chevron 12 px high; the arrow fills the item. Drawn without antialiasing unless
// the item asks for it, as the other widgets draw their lines.
class PathGlyph : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Shape shape READ shape WRITE setShape NOTIFY shapeChanged)
    Q_PROPERTY(QColor colour READ colour WRITE setColour NOTIFY colourChanged)
    // The eye crossed out.
    Q_PROPERTY(bool crossed READ crossed WRITE setCrossed NOTIFY crossedChanged)
    // The arrow: along a vertical bar (else horizontal), pointing to its end
    // (down or right; else up or left).
    Q_PROPERTY(bool vertical READ vertical WRITE setVertical NOTIFY verticalChanged)
    Q_PROPERTY(bool towardsEnd READ towardsEnd WRITE setTowardsEnd NOTIFY towardsEndChanged)

public:
    enum Shape { None, Cross, Eye, Check, Arrow, Chevron };
    Q_ENUM(Shape)

    explicit PathGlyph(QQuickItem* parent = nullptr);

    Shape shape() const { return m_shape; }
    void setShape(Shape shape);
    QColor colour() const { return m_colour; }
    void setColour(const QColor& colour);
    bool crossed() const { return m_crossed; }
    void setCrossed(bool crossed);
    bool vertical() const { return m_vertical; }
    void setVertical(bool vertical);
    bool towardsEnd() const { return m_towardsEnd; }
    void setTowardsEnd(bool towardsEnd);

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
