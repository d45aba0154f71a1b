#pragma once

// How one link of the connection diagram is drawn: its colour, its five
// route segments and chevron in canvas pixels, and whether it shows at all.
// A link is the map's own row: x values are units of the 1220-wide grid,
// y values pixels.

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <array>

#include "main/map/map_rows.h"

namespace pelvo {

inline constexpr double kDiagramGridWidth = 1220.0;
// Links reappear this far before scrolling brings them into view.
inline constexpr double kDiagramCullMargin = 12.0;

struct ConnectorShape {
    std::array<QRectF, 5> segments;  // exit, start lane, channel, end lane, entry
    std::array<QPointF, 3> chevron;
    double width = 1.5;
};

// One link as painted: its shape and colour.
struct DrawnConnector {
    ConnectorShape shape;
    QColor colour;
};

// The legend group's colour of a relation text (exact, case-sensitive), or
// the neutral colour.
QColor relation_colour(const QString& relation, bool dark);
QColor highlight_colour(bool dark);

// The route and arrowhead at scale `k` (canvas width / 1220).
ConnectorShape connector_shape(const MapLinkRow& link, double k, bool highlighted);

// What the user selected: a resource key, the link open in the editor, the
// "all links" switch.
struct LinkSelection {
    QString key;
    int linkId = 0;
    bool showAll = false;
};

bool link_highlighted(const MapLinkRow& link, const LinkSelection& selection);
// A candidate for display that reaches into the visible band; `scrollY` is
// 0 at the top and negative further down.
bool link_visible(const MapLinkRow& link, const LinkSelection& selection, double scrollY, double visibleHeight);

}  // namespace pelvo
