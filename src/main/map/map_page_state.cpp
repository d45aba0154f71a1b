#include "main/map/map_page_state.h"

#include <algorithm>
#include <cmath>

#include "main/map/map_controller.h"
#include "main/widgets/grid_geometry.h"
#include "main/window/property.h"

namespace pelvo {

MapPageState::MapPageState(MapController& map) : QObject(&map), m_map(map)
{
    // Another choice of shown resources starts at the top of the diagram.
    for (auto changed : {&MapController::mapGroupIndexChanged, &MapController::mapFocusKeyChanged,
                         &MapController::mapKindFilterChanged, &MapController::mapOverviewModeChanged,
                         &MapController::mapPageIndexChanged})
        connect(&map, changed, this, &MapPageState::scrollToTop);
    // A shorter diagram never stays scrolled past its end.
    connect(&map, &MapController::mapHeightChanged, this, [this] {
        emit contentHeightChanged();
        keepInsideContent();
    });
    connect(this, &MapPageState::visibleHeightChanged, this, &MapPageState::contentHeightChanged);
}

double MapPageState::contentHeight() const { return std::max(m_visibleHeight, m_map.mapHeight()); }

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
    setViewportY(std::max(m_viewportY, lowest));
}

void MapPageState::scrollPage(int direction)
{
    setViewportY(widgets::page_offset(static_cast<float>(m_viewportY), static_cast<float>(m_visibleHeight),
                                      static_cast<float>(contentHeight()), direction));
}

void MapPageState::scrollToShow(double top, double height)
{
    constexpr double kMargin = 12.0;
    if (!(m_visibleHeight > 0.0) || !std::isfinite(top) || !std::isfinite(height))
        return;
    const double shownTop = -m_viewportY;
    double wanted = shownTop;
    if (top < shownTop)
        wanted = top - kMargin;
    else if (top + height > shownTop + m_visibleHeight)
        wanted = std::min(top - kMargin, top + height + kMargin - m_visibleHeight);
    else
        return;
    const double lowest = std::max(contentHeight() - m_visibleHeight, 0.0);
    setViewportY(-std::clamp(wanted, 0.0, lowest));
}

void MapPageState::mapRebuilt()
{
    setSelectedMapKey({});
    setResourceSearchIndex(0);
}

void MapPageState::reset()
{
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
