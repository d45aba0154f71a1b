/*
 * Paints one small glyph, picked by the shape property, straight into the item with QPainter.
 * Property changes only schedule a repaint; paint then reads the current members and sets the pen
 * and brush that its shape needs. Most shapes use fixed coordinates, whereas the arrow is built
 * from the item's size.
 */
#include "main/widgets/path_glyph.h"

#include <QPainter>
#include <QPainterPath>

namespace pelvo::widgets {

namespace {

// Cap and join are both set because QPen's own defaults are a square cap and a bevel join.
QPen stroke(const QColor& colour, qreal width, Qt::PenCapStyle cap, Qt::PenJoinStyle join = Qt::MiterJoin)
{
    QPen pen(colour, width);
    pen.setCapStyle(cap);
    pen.setJoinStyle(join);
    return pen;
}

}  // namespace

PathGlyph::PathGlyph(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    // The signals share one member pointer type, which lets a single loop connect them all.
    for (auto changed : {&PathGlyph::shapeChanged, &PathGlyph::colourChanged, &PathGlyph::crossedChanged,
                         &PathGlyph::verticalChanged, &PathGlyph::towardsEndChanged})
        connect(this, changed, this, [this] { update(); });
}

void PathGlyph::paint(QPainter* painter)
{
    painter->setRenderHint(QPainter::Antialiasing, antialiasing());
    painter->setBrush(Qt::NoBrush);
    switch (m_shape) {
    case None:
        return;
    case Cross: {
        painter->setPen(stroke(m_colour, 1.5, Qt::RoundCap));
        painter->drawLine(QPointF(4, 4), QPointF(12, 12));
        painter->drawLine(QPointF(12, 4), QPointF(4, 12));
        return;
    }
    case Eye: {
        // A quadratic curve reaches only halfway to its control point, so controls at y 0 and 16
        // put the lids at y 4 and 12, clear of the pupil's 5.5 to 10.5.
        QPainterPath lids(QPointF(1, 8));
        lids.quadTo(QPointF(8, 0), QPointF(15, 8));
        lids.quadTo(QPointF(8, 16), QPointF(1, 8));
        painter->setPen(stroke(m_colour, 1.3, Qt::SquareCap));
        painter->drawPath(lids);
        painter->drawEllipse(QPointF(8, 8), 2.5, 2.5);
        if (m_crossed) {
            // The slash comes last so that it lies over the eye.
            painter->setPen(stroke(m_colour, 1.5, Qt::RoundCap));
            painter->drawLine(QPointF(2, 14), QPointF(14, 2));
        }
        return;
    }
    case Check: {
        // Centred in the item's height: the item can then sit on whole
        // pixels and the mark between them.
        painter->translate(0, (height() - 8.7) / 2);
        // In an item 16 px high the shift is (16 - 8.7) / 2 = 3.65 px down.
        painter->setPen(stroke(m_colour, 2, Qt::RoundCap, Qt::RoundJoin));
        const QPointF points[] = {{1, 4.5}, {4.5, 7.7}, {11, 1}};
        painter->drawPolyline(points, 3);
        return;
    }
    case Arrow: {
        // The apex points along the bar; the base lies on the opposite edge.
        const qreal w = width(), h = height();
        // A vertical arrow towards the end in a 10 x 6 item has its apex at (5, 6) and its base
        // from (0, 0) to (10, 0).
        QPolygonF triangle;
        if (m_vertical)
            triangle << QPointF(w / 2, m_towardsEnd ? h : 0) << QPointF(0, m_towardsEnd ? 0 : h)
                     << QPointF(w, m_towardsEnd ? 0 : h);
        else
            triangle << QPointF(m_towardsEnd ? w : 0, h / 2) << QPointF(m_towardsEnd ? 0 : w, 0)
                     << QPointF(m_towardsEnd ? 0 : w, h);
        painter->setPen(Qt::NoPen);
        painter->setBrush(m_colour);
        painter->drawPolygon(triangle);
        return;
    }
    case Chevron: {
        // The outline runs around the outer tip at x 10 and back through the inner tip at x 8, so
        // filling it leaves a thin chevron pointing right.
        const QPointF points[] = {{3.5, 1}, {5, 0}, {10, 6}, {5, 12}, {3.5, 11}, {8, 6}};
        painter->setPen(Qt::NoPen);
        painter->setBrush(m_colour);
        painter->drawPolygon(points, 6);
        return;
    }
    case UpDown: {
        // Smooth like the style's own picture it stands in for.
        painter->setRenderHint(QPainter::Antialiasing);
        painter->translate((width() - 12) / 2, (height() - 20) / 2);
        painter->setPen(stroke(m_colour, 2.2, Qt::FlatCap));
        // The two chevrons mirror each other about y 10, the middle of the 20 px box that the
        // translation centres.
        const QPointF up[] = {{0.8, 7.4}, {6, 1.6}, {11.2, 7.4}};
        const QPointF down[] = {{0.8, 12.6}, {6, 18.4}, {11.2, 12.6}};
        painter->drawPolyline(up, 3);
        painter->drawPolyline(down, 3);
        return;
    }
    }
}

}  // namespace pelvo::widgets
