/*
 * Keeps the diagram's selection, scroll offset and options in step with the map controller and the
 * current page. Signals from either one reset or clamp this state, and the setters notify only on
 * a real change. The canvas height is derived from two inputs, so its last announced value is
 * remembered and compared whenever one of them changes.
 */
#include "main/map/diagram_state.h"

#include <algorithm>

#include "main/map/map_controller.h"
#include "main/navigation/navigation_controller.h"
#include "main/navigation/pages.h"

namespace pelvo {

MapDiagramState::MapDiagramState(MapController& map, NavigationController& navigation)
    : QObject(&map), m_map(map), m_lastCanvasHeight(canvasHeight())
{
    // Each of the five changes below sends the view back to the top, as the old offset belonged to
    // other content.
    auto toTop = [this] { setCanvasScrollY(0); };
    connect(&map, &MapController::mapFocusKeyChanged, this, toTop);
    connect(&map, &MapController::mapKindFilterChanged, this, toTop);
    connect(&map, &MapController::mapOverviewModeChanged, this, toTop);
    connect(&map, &MapController::mapPageIndexChanged, this, toTop);
    connect(&map, &MapController::mapGroupIndexChanged, this, toTop);
    connect(&map, &MapController::mapHeightChanged, this, [this] {
        // Clamped first, so listeners to canvasHeightChanged find an offset that already fits a
        // shorter map.
        clampScroll();
        if (canvasHeight() != m_lastCanvasHeight) {
            m_lastCanvasHeight = canvasHeight();
            emit canvasHeightChanged();
        }
    });
    // Every rebuild delivers a new diagram, whose resources may not include
    // the one selected.
    connect(&map, &MapController::mapDiagramPublished, this, [this] { setSelectedMapKey({}); });
    connect(&navigation, &NavigationController::currentPageChanged, this, [this, &navigation] {
        const int page = navigation.currentPage();
        // Moving between these two pages keeps the state; going to any other page resets it.
        if (page != Pages::Businesses && page != Pages::AssetMap)
            resetPageState();
    });
}

// Empty arguments with id 0 clear the selection, which is how resetPageState uses it.
void MapDiagramState::selectResource(const QString& key, const QString& kind, int id, const QString& title,
                                     const QString& subtitle)
{
    setSelectedMapKey(key);
    assign_property(this, m_selectedMapKind, kind, &MapDiagramState::selectedMapKindChanged);
    assign_property(this, m_selectedMapId, id, &MapDiagramState::selectedMapIdChanged);
    assign_property(this, m_selectedMapTitle, title, &MapDiagramState::selectedMapTitleChanged);
    assign_property(this, m_selectedMapSubtitle, subtitle, &MapDiagramState::selectedMapSubtitleChanged);
}

void MapDiagramState::resetPageState()
{
    selectResource({}, {}, 0, {}, {});
    setMoreOptionsOpen(false);
    assign_property(this, m_showAllLinks, false, &MapDiagramState::showAllLinksChanged);
    assign_property(this, m_canvasScrollX, 0.0, &MapDiagramState::canvasScrollXChanged);
    setCanvasScrollY(0);
}

// Never less than the visible height: with 600 visible, a map growing from 400 to 500 leaves the
// canvas at 600 and sends no signal.
double MapDiagramState::canvasHeight() const { return std::max(m_canvasVisibleHeight, m_map.mapHeight()); }

void MapDiagramState::setCanvasVisibleHeight(double v)
{
    if (!assign_property(this, m_canvasVisibleHeight, v, &MapDiagramState::canvasVisibleHeightChanged))
        return;
    if (canvasHeight() != m_lastCanvasHeight) {
        m_lastCanvasHeight = canvasHeight();
        emit canvasHeightChanged();
    }
}

void MapDiagramState::clampScroll()
{
    // Offsets run from 0 down to visible minus canvas height: with 600 visible and a canvas of
    // 1000 the limit is -400, so -700 becomes -400.
    setCanvasScrollY(std::max(m_canvasScrollY, std::min(0.0, m_canvasVisibleHeight - canvasHeight())));
}

}  // namespace pelvo
