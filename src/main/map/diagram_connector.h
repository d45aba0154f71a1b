#pragma once

// How one link of the connection diagram is drawn: its colour, its five
// route segments and chevron in canvas pixels, and whether it shows at all.
// x values of a link are units of the 1220-wide grid, y values pixels.

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <array>

namespace pelvo {

inline constexpr double kDiagramGridWidth = 1220.0;
// Links reappear this far before scrolling brings them into view.
inline constexpr double kDiagramCullMargin = 12.0;

struct DiagramLink {
    int id = 0;
    QString relation;
    QString fromKey;
    QString toKey;
    double fromX = 0;
    double fromY = 0;
    double fromLaneX = 0;
    double channelY = 0;
    double toLaneX = 0;
    double toX = 0;
    double toY = 0;
    bool entersFromRight = false;
    bool alwaysShown = false;
};

struct ConnectorShape {
    std::array<QRectF, 5> segments;  // exit, start lane, channel, end lane, entry
    std::array<QPointF, 3> chevron;
    double width = 1.5;
};

// The legend group's colour of a relation text (exact, case-sensitive), or
// the neutral colour.
QColor relation_colour(const QString& relation, bool dark);
QColor highlight_colour(bool dark);

// The route and arrowhead at scale `k` (canvas width / 1220).
ConnectorShape connector_shape(const DiagramLink& link, double k, bool highlighted);

// What the user selected: a resource key, the link open in the editor, the
// "all links" switch.
struct LinkSelection {
    QString key;
    int linkId = 0;
    bool showAll = false;
};

bool link_highlighted(const DiagramLink& link, const LinkSelection& selection);
// A candidate for display that reaches into the visible band; `scrollY` is
// 0 at the top and negative further down.
bool link_visible(const DiagramLink& link, const LinkSelection& selection, double scrollY, double visibleHeight);

}  // namespace pelvo
