/*
 * Computes the geometry, colour and visibility of a diagram link from its row and the current
 * selection, without keeping any state. Only x values are scaled by k; y values are already pixels
 * and pass through unchanged. link_visible builds on link_highlighted, so a selected link is a
 * candidate even when the "all links" switch is off.
 */
#include "main/map/diagram_connector.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace pelvo {

namespace {

struct RelationColour {
    std::initializer_list<const char*> relations;
    const char* light;
    const char* dark;
};

const std::array<RelationColour, 4> kRelationColours{{
    {{"owns", "contains"}, "#315fb2", "#9ebaff"},
    {{"resolves to", "origin on"}, "#137b68", "#78d5c0"},
    {{"hosts", "hosted on"}, "#7950a0", "#d1a8f1"},
    {{"depends on", "replicates to", "fails over to", "balances to"}, "#b6531d", "#ffb27f"},
}};

// `y` is the top edge of the stroke, not its centre. The minimum length of 1 keeps a run with x1
// equal to x2 from vanishing.
QRectF horizontal(double x1, double x2, double y, double w)
{
    return {std::min(x1, x2), y, std::max(std::abs(x2 - x1), 1.0), w};
}

QRectF vertical(double x, double y1, double y2, double w)
{
    return {x, std::min(y1, y2), w, std::max(std::abs(y2 - y1), 1.0)};
}

}  // namespace

QColor relation_colour(const QString& relation, bool dark)
{
    for (const auto& group : kRelationColours)
        for (const char* r : group.relations)
            if (relation == QLatin1String(r))
                return QColor(QString::fromLatin1(dark ? group.dark : group.light));
    return QColor(QString::fromLatin1(dark ? "#8b9baa" : "#718079"));
}

QColor highlight_colour(bool dark) { return QColor(QString::fromLatin1(dark ? "#ffd166" : "#b45309")); }

ConnectorShape connector_shape(const MapLinkRow& link, double k, bool highlighted)
{
    ConnectorShape s;
    s.width = highlighted ? 2.5 : 1.5;
    const double fromX = k * link.startX;
    const double fromLane = k * link.laneAX;
    const double toLane = k * link.laneBX;
    const double toX = k * link.endX;
    // Neighbouring segments share a corner: (fromLane, startY), (fromLane, midY), (toLane, midY)
    // and (toLane, endY). Moving one coordinate has to move both segments that use it.
    s.segments = {
        horizontal(fromX, fromLane, link.startY, s.width),
        vertical(fromLane, link.midY, link.startY, s.width),
        horizontal(fromLane, toLane, link.midY, s.width),
        vertical(toLane, link.midY, link.endY, s.width),
        horizontal(toLane, toX, link.endY, s.width),
    };
    // A 12 px box centred on the end point; the 5 x 10 polyline is scaled to
    // fit the box less the stroke and centred in it.
    const double scale = (12.0 - s.width) / 10.0;
    // A 1.5 stroke gives scale 1.05, a chevron 5.25 wide and 10.5 high; a 2.5 stroke gives 0.95.
    // With endOnRight the tip lies left of the centre, so the arrow points left.
    const double tip = link.endOnRight ? -2.5 : 2.5;
    const double back = -tip;
    s.chevron = {
        QPointF(toX + back * scale, link.endY - 5 * scale),
        QPointF(toX + tip * scale, link.endY),
        QPointF(toX + back * scale, link.endY + 5 * scale),
    };
    return s;
}

bool link_highlighted(const MapLinkRow& link, const LinkSelection& selection)
{
    // A linkId of 0 means no link is selected, so it never matches a row.
    if (link.id == selection.linkId && selection.linkId != 0)
        return true;
    // Either end matches. Without the empty check, no selection would light up rows with an empty
    // key.
    return !selection.key.isEmpty() && (link.sourceKey == selection.key || link.targetKey == selection.key);
}

bool link_visible(const MapLinkRow& link, const LinkSelection& selection, double scrollY, double visibleHeight)
{
    const bool candidate = selection.showAll || link.structural || link_highlighted(link, selection);
    if (!candidate)
        return false;
    const double top = std::min({link.midY, link.startY, link.endY});
    const double bottom = std::max({link.midY, link.startY, link.endY});
    // With scrollY -500, a link whose bottom is at 490 gives -10 and is kept; one ending at 480
    // gives -20 and is dropped.
    return bottom + scrollY >= -kDiagramCullMargin && top + scrollY <= visibleHeight + kDiagramCullMargin;
}

}  // namespace pelvo
