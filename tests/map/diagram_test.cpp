// The connection diagram's drawing rules (link colours, routes, which links
// show) and its rows across view actions.

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "main/map/diagram_connector.h"
#include "main/map/map_controller.h"
#include "main/window/app_window.h"
#include "storage/workspace.h"
#include "topology/demo_seed.h"
#include "workspace/calendar_clock.h"

using namespace pelvo;

namespace {

// Feeds hand-built link rows to the free drawing functions, then runs the real map controller over
// a seeded demo workspace. The first group needs no window: route() fills in a path from start
// through lane, channel and second lane to the end, and the tests compare the colours, rectangles
// and flags computed from it. The fixture at the end attaches a workspace to a window's map
// controller and watches the node and link models while view actions run.
MapLinkRow route(double fromX, double fromY, double fromLane, double channel, double toLane, double toX, double toY)
{
    MapLinkRow l;
    l.id = 7;
    // The selection cases match on these two keys and on id 7, so changing them here changes which
    // links count as selected or open.
    l.sourceKey = "server:1";
    l.targetKey = "service:2";
    l.startX = fromX;
    l.startY = fromY;
    l.laneAX = fromLane;
    l.midY = channel;
    l.laneBX = toLane;
    l.endX = toX;
    l.endY = toY;
    return l;
}

}  // namespace

// Relations are matched by their exact display text: "Owns" with a capital and the stored form
// "hosted_on" both fall back to the neutral pair, as the empty relation does.
TEST(DiagramConnector, RelationColoursFollowTheLegendGroups)
{
    struct Case {
        const char* relation;
        const char* light;
        const char* dark;
    };
    const Case cases[] = {
        {"owns", "#315fb2", "#9ebaff"},         {"contains", "#315fb2", "#9ebaff"},
        {"resolves to", "#137b68", "#78d5c0"},  {"origin on", "#137b68", "#78d5c0"},
        {"hosted on", "#7950a0", "#d1a8f1"},    {"hosts", "#7950a0", "#d1a8f1"},
        {"replicates to", "#b6531d", "#ffb27f"}, {"balances to", "#b6531d", "#ffb27f"},
        {"related to", "#718079", "#8b9baa"},   {"", "#718079", "#8b9baa"},
        {"Owns", "#718079", "#8b9baa"},         {"hosted_on", "#718079", "#8b9baa"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.relation);
        EXPECT_EQ(relation_colour(c.relation, false).name().toStdString(), c.light);
        EXPECT_EQ(relation_colour(c.relation, true).name().toStdString(), c.dark);
    }
    EXPECT_EQ(highlight_colour(false).name().toStdString(), "#b45309");
    EXPECT_EQ(highlight_colour(true).name().toStdString(), "#ffd166");
}

TEST(DiagramConnector, RouteRunsThroughLanesAndChannelScaledOnlySideways)
{
    // Start card's right edge at 560, lanes at 600 and 860, end card at 920.
    const MapLinkRow l = route(560, 100, 600, 300, 860, 920, 400);
    const ConnectorShape s = connector_shape(l, 1.0, false);
    EXPECT_EQ(s.width, 1.5);
    // A segment starts at its path point, is as long as the run and as thick as the link: 560 to
    // 600 gives 40 by 1.5, and the drop from 100 to 300 below gives 1.5 by 200.
    EXPECT_EQ(s.segments[0], QRectF(560, 100, 40, 1.5));
    EXPECT_EQ(s.segments[1], QRectF(600, 100, 1.5, 200));
    EXPECT_EQ(s.segments[2], QRectF(600, 300, 260, 1.5));
    EXPECT_EQ(s.segments[3], QRectF(860, 300, 1.5, 100));
    EXPECT_EQ(s.segments[4], QRectF(860, 400, 60, 1.5));
    // The chevron points right, centred on the end point.
    EXPECT_LT(s.chevron[0].x(), s.chevron[1].x());
    EXPECT_EQ(s.chevron[1].y(), 400);
    // The tip lies 2.625 past the end point, so it moves with the stroke width and not with the
    // route.
    EXPECT_NEAR(s.chevron[1].x() - 920, 2.5 * 1.05, 1e-9);

    const ConnectorShape doubled = connector_shape(l, 2.0, false);
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(doubled.segments[i].x(), 2 * s.segments[i].x());
        EXPECT_EQ(doubled.segments[i].y(), s.segments[i].y());
        EXPECT_EQ(doubled.segments[i].height(), s.segments[i].height());
        // Even indexes are the horizontal runs, whose width is a distance: 40 becomes 80 at scale
        // 2. A vertical run's width is its stroke, so no doubling is expected of it.
        if (i % 2 == 0) {
            EXPECT_EQ(doubled.segments[i].width(), 2 * s.segments[i].width());
        }
    }
}

TEST(DiagramConnector, EmptySegmentsStayOnePixelAndHighlightThickens)
{
    // Starts on its lane and its channel at the end's height.
    MapLinkRow l = route(600, 100, 600, 400, 860, 920, 400);
    l.endOnRight = true;
    const ConnectorShape s = connector_shape(l, 1.0, true);
    EXPECT_EQ(s.width, 2.5);
    // The run from 600 to lane 600 has no length, yet it gets a width of 1; segment 3, from 400 to
    // 400, gets a height of 1 in the same way.
    EXPECT_EQ(s.segments[0], QRectF(600, 100, 1, 2.5));
    EXPECT_EQ(s.segments[3], QRectF(860, 400, 2.5, 1));
    // Entering from the right, the chevron points left.
    EXPECT_GT(s.chevron[0].x(), s.chevron[1].x());
    EXPECT_NEAR(920 - s.chevron[1].x(), 2.5 * 0.95, 1e-9);
}

// A link shows if it is structural, if all links are on, or if the selection touches it, and then
// only when it lies near the visible height. Highlighting depends on the selection alone, so "all
// links" shows a link without highlighting it.
TEST(DiagramConnector, WhichLinksShowAndWhichAreHighlighted)
{
    MapLinkRow plain = route(0, 100, 0, 300, 0, 0, 200);  // spans 100..300
    MapLinkRow structural = plain;
    structural.structural = true;
    struct Case {
        const char* what;
        const MapLinkRow& link;
        // Filled in as the selected card's key, the id of the link open in the editor, and the
        // switch for all links.
        LinkSelection selection;
        double scrollY;
        double height;
        bool visible;
        bool highlighted;
    };
    // The scroll offset is added to the link's 100..300 span, with 12 px of slack at both edges.
    // Offset -312 puts the bottom at -12, still shown, and -313 hides it; 312 puts the top at 412,
    // which is 400 + 12, and 313 hides it.
    const Case cases[] = {
        {"nothing selected", plain, {}, 0, 400, false, false},
        {"always shown", structural, {}, 0, 400, true, false},
        {"all links", plain, {"", 0, true}, 0, 400, true, false},
        {"selected start", plain, {"server:1", 0, false}, 0, 400, true, true},
        {"selected end", plain, {"service:2", 0, false}, 0, 400, true, true},
        {"other selection", plain, {"server:9", 0, false}, 0, 400, false, false},
        {"open in the editor", plain, {"", 7, false}, 0, 400, true, true},
        {"other link open", plain, {"", 8, false}, 0, 400, false, false},
        {"bottom at 20 px", structural, {}, -280, 400, true, false},
        {"bottom at -13 px", structural, {}, -313, 400, false, false},
        {"bottom at -12 px", structural, {}, -312, 400, true, false},
        {"top at 412 px", structural, {}, 312, 400, true, false},
        {"top at 413 px", structural, {}, 313, 400, false, false},
        {"no visible height", structural, {}, 0, 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(link_visible(c.link, c.selection, c.scrollY, c.height), c.visible);
        EXPECT_EQ(link_highlighted(c.link, c.selection), c.highlighted);
    }
}

class DiagramRows : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto ws = open_demo_database();
        ASSERT_TRUE(ws.has_value());
        workspace = std::make_shared<Workspace>(std::move(*ws));
        // The fixed clock keeps the seeded dates the same on whatever day the test runs.
        ASSERT_TRUE(seed_demo_workspace(workspace->db(), FixedCalendarClock("2026-03-01", "2026-03-01 09:00:00")));
        map()->attach(workspace);
        map()->reloadMap();
    }
    MapController* map() { return window->map(); }

    std::unique_ptr<AppWindowInterface> window = new_app_window();
    WorkspaceDb workspace;
};

// The cards and links stay the same items across view actions, so the
// diagram keeps its scroll position, focus and selection highlight.
TEST_F(DiagramRows, FocusingUpdatesCardsAndLinksInPlace)
{
    map()->focusMapResource(MapController::BrowseAll, "");
    auto* nodes = map()->mapDiagramNodesModel();
    auto* links = map()->mapDiagramLinksModel();
    // Stops here on an empty map, because front() below needs at least one row.
    ASSERT_GT(nodes->rowCount(), 0);
    const QString key = map()->mapDiagramNodes().rows().front().kind + ":" +
                        QString::number(map()->mapDiagramNodes().rows().front().resourceId);
    // The spies start after the first browse, so resets made while the map was first filled are
    // not counted.
    QSignalSpy nodeResets(nodes, &QAbstractItemModel::modelReset);
    QSignalSpy linkResets(links, &QAbstractItemModel::modelReset);
    map()->focusMapResource(MapController::Focus, key);
    map()->focusMapResource(MapController::Collapse, key);
    map()->focusMapResource(MapController::Expand, key);
    map()->focusMapResource(MapController::ShowAll, "");
    // A model reset makes a view drop its items, so a count of zero means the changes arrived as
    // row or data updates.
    EXPECT_EQ(nodeResets.count(), 0);
    EXPECT_EQ(linkResets.count(), 0);
}
