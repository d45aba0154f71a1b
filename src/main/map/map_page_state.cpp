/*
 * Turns scroll requests and changes of the map into offsets for the diagram, and clears the page's
 * shared state when it starts again or the map is rebuilt. Offsets run from 0 down to visible size
 * minus content size. The map's signals drive scrolling to the top and the clamp after a height
 * change; the scroll methods compute a new offset and pass it through the setters, which do not
 * clamp.
 */
#include "main/map/map_page_state.h"

#include <algorithm>
#include <cmath>

#include "main/map/map_controller.h"
#include "main/widgets/grid_geometry.h"
#include "main/window/property.h"

namespace pelvo {

// The map holds this object as a member and is also its QObject parent; the member is destroyed
// first and leaves the parent's child list, so it is not deleted twice.
MapPageState::MapPageState(MapController& map) : QObject(&map), m_map(map)
{
    // Another choice of shown resources starts at the top of the diagram.
    for (auto changed : {&MapController::mapGroupIndexChanged, &MapController::mapFocusKeyChanged,
                         &MapController::mapKindFilterChanged, &MapController::mapOverviewModeChanged,
                         &MapController::mapPageIndexChanged})
        connect(&map, changed, this, &MapPageState::scrollToTop);
    // A shorter diagram never stays scrolled past its end.
    connect(&map, &MapController::mapHeightChanged, this, [this] {
        // Announced before the clamp, so that bindings know the new height when the offset moves.
        emit contentHeightChanged();
        keepInsideContent();
    });
    // QML writes this MEMBER property past the setter, so the dependency hangs on the signal.
    connect(this, &MapPageState::visibleHeightChanged, this, &MapPageState::contentHeightChanged);
}

double MapPageState::contentHeight() const { return std::max(m_visibleHeight, m_map.mapHeight()); }

void MapPageState::setViewportX(double v)
{
    assign_property(this, m_viewportX, v, &MapPageState::viewportXChanged);
}

void MapPageState::setViewportY(double v)
{
    assign_property(this, m_viewportY, v, &MapPageState::viewportYChanged);
}

void MapPageState::setVisibleHeight(double v)
{
    assign_property(this, m_visibleHeight, v, &MapPageState::visibleHeightChanged);
}

void MapPageState::setSelectedMapKey(const QString& v)
{
    assign_property(this, m_selectedMapKey, v, &MapPageState::selectedMapKeyChanged);
}

void MapPageState::setResourceSearchIndex(int v)
{
    assign_property(this, m_resourceSearchIndex, v, &MapPageState::resourceSearchIndexChanged);
}

void MapPageState::keepInsideContent()
{
    // Only ever towards the top: a position inside the content stays.
    const double lowest = std::min(m_visibleHeight - contentHeight(), 0.0);
    // With 300 visible, a map shrinking from 1000 to 400 raises an offset of -700 to -100.
    setViewportY(std::max(m_viewportY, lowest));
}

void MapPageState::scrollPage(int direction)
{
    setViewportY(widgets::page_offset(static_cast<float>(m_viewportY), static_cast<float>(m_visibleHeight),
                                      static_cast<float>(contentHeight()), direction));
}

namespace {

// The new offset (0 or negative) that shows the band [start, start + size)
// in a view of `shown` over `content`; the offset itself when it shows.
double offset_showing(double offset, double start, double size, double shown, double content)
{
    constexpr double kMargin = 12.0;
    const double first = -offset;
    double wanted = first;
    // With offset -100 and 300 shown, a band at 500 of size 50 ends past 400: min(488, 262) gives
    // offset -262. A band too large to fit takes the first value, so its start shows.
    if (start < first)
        wanted = start - kMargin;
    else if (start + size > first + shown)
        wanted = std::min(start - kMargin, start + size + kMargin - shown);
    else
        return offset;
    // The upper bound is kept at 0 or more because std::clamp needs ordered bounds.
    return -std::clamp(wanted, 0.0, std::max(content - shown, 0.0));
}

}  // namespace

void MapPageState::scrollToShow(double top, double height)
{
    // The negated test also refuses NaN, and a height still at its initial 0.
    if (!(m_visibleHeight > 0.0) || !std::isfinite(top) || !std::isfinite(height))
        return;
    setViewportY(offset_showing(m_viewportY, top, height, m_visibleHeight, contentHeight()));
}

void MapPageState::scrollAcrossToShow(double left, double width, double visibleWidth, double contentWidth)
{
    // The caller passes both widths, since only the height is kept here.
    if (!(visibleWidth > 0.0) || !std::isfinite(left) || !std::isfinite(width) || !std::isfinite(contentWidth))
        return;
    setViewportX(offset_showing(m_viewportX, left, width, visibleWidth, contentWidth));
}

void MapPageState::mapRebuilt()
{
    // Only the key is emptied; the scroll position is left alone.
    setSelectedMapKey({});
    setResourceSearchIndex(0);
}

void MapPageState::reset()
{
    // The visible height is not reset, as it belongs to the diagram that writes it.
    assign_property(this, m_moreOptionsOpen, false, &MapPageState::moreOptionsOpenChanged);
    assign_property(this, m_showAllLinks, false, &MapPageState::showAllLinksChanged);
    setResourceSearchIndex(0);
    assign_property(this, m_linkEditorOpen, false, &MapPageState::linkEditorOpenChanged);
    assign_property(this, m_relationshipsOpen, false, &MapPageState::relationshipsOpenChanged);
    setSelectedMapKey({});
    assign_property(this, m_selectedMapKind, QString(), &MapPageState::selectedMapKindChanged);
    assign_property(this, m_selectedMapId, 0, &MapPageState::selectedMapIdChanged);
    assign_property(this, m_selectedMapLabel, QString(), &MapPageState::selectedMapLabelChanged);
    assign_property(this, m_selectedMapDetail, QString(), &MapPageState::selectedMapDetailChanged);
    assign_property(this, m_viewportX, 0.0, &MapPageState::viewportXChanged);
    setViewportY(0.0);
}

}  // namespace pelvo
