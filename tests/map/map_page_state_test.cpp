// What the open map page keeps: back to the top when the shown resources
// change, kept inside a diagram that shrank, the selection dropped by a new
// map, and paging by the shared scroll arithmetic.

#include <gtest/gtest.h>

#include <functional>

#include "main/map/map_controller.h"
#include "main/map/map_page_state.h"
#include "main/window/app_window.h"
#include "storage/sqlite.h"
#include "support/session_fixture.h"

using namespace pelvo;

namespace {

// Each test gets its own window and so starts with a fresh map controller and page state. Both
// pointers returned here belong to that window and are not to be kept beyond it.
class PageState : public ::testing::Test {
protected:
    MapController* map() { return window->map(); }
    MapPageState* state() { return map()->pageState(); }
    // Puts the page into a known position. Offsets are 0 at the top and negative further down; the
    // lowest one is the visible height minus the diagram height.
    void scrolled(double visible, double offset)
    {
        state()->setVisibleHeight(visible);
        state()->setViewportY(offset);
    }

    std::unique_ptr<AppWindowInterface> window = new_app_window();
};

TEST_F(PageState, AnotherChoiceOfResourcesStartsAtTheTop)
{
    // change is run twice per row, first as a real change and then with the value already set.
    struct Case {
        const char* name;
        std::function<void(MapController&)> change;
    };
    const Case cases[] = {
        {"business filter", [](MapController& m) { m.setMapGroupIndex(2); }},
        {"focus", [](MapController& m) { m.setMapFocusKey("server:1"); }},
        {"kind filter", [](MapController& m) { m.setMapKindFilter("server"); }},
        {"grouped overview", [](MapController& m) { m.setMapOverviewMode(true); }},
        {"page", [](MapController& m) { m.setMapPageIndex(3); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The diagram must be tall enough for the starting offset: 500 - 3000 allows down to
        // -2500, so -800 is a valid position and a return to 0 can only come from the change.
        map()->setMapHeight(3000);
        scrolled(500, -800);
        c.change(*map());
        EXPECT_EQ(state()->viewportY(), 0.0);
        // The same value again is no change.
        state()->setViewportY(-800);
        // Rows share one window and each sets a different property, so the first call changes
        // something and this second one does not.
        c.change(*map());
        EXPECT_EQ(state()->viewportY(), -800.0);
    }
}

TEST_F(PageState, AShorterDiagramKeepsTheViewInsideIt)
{
    struct Case {
        const char* name;
        double visible, offset, from, to, expected;
    };
    // The lowest offset after the change is visible minus the new height: 500 - 600 = -100, so
    // -1200 moves up to -100 while -50 stays. When the diagram is shorter than the view, as with
    // 300 in 400, only 0 is left.
    const Case cases[] = {
        {"past the new end", 500, -1200, 2000, 600, -100},
        {"inside the new end", 500, -50, 2000, 600, -50},
        {"shorter than the view", 400, -1500, 2000, 300, 0},
        {"smaller view", 200, -1500, 2000, 300, -100},
        {"taller diagram", 500, -300, 2000, 5000, -300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The old height goes in before the offset, so that the offset is valid at first and the
        // second setMapHeight() is what corrects it.
        map()->setMapHeight(c.from);
        scrolled(c.visible, c.offset);
        map()->setMapHeight(c.to);
        EXPECT_EQ(state()->viewportY(), c.expected);
        // The content is at least as tall as the view: a diagram of 300 in a view of 400 gives
        // 400.
        EXPECT_EQ(state()->contentHeight(), std::max(c.visible, c.to));
    }
}

// One page moves 400 in a view of 500, so some of the previous page stays visible. Six pages would
// reach -2400 but stop at 500 - 2000 = -1500, and one page back from there is -1100.
TEST_F(PageState, PagingUsesTheVisibleHeightAndStopsAtBothEnds)
{
    map()->setMapHeight(2000);
    scrolled(500, 0);
    state()->scrollPage(1);
    EXPECT_EQ(state()->viewportY(), -400.0);
    for (int i = 0; i < 5; ++i)
        state()->scrollPage(1);
    EXPECT_EQ(state()->viewportY(), -1500.0);
    state()->scrollPage(-1);
    EXPECT_EQ(state()->viewportY(), -1100.0);
    state()->scrollToTop();
    EXPECT_EQ(state()->viewportY(), 0.0);
    state()->scrollPage(-1);
    EXPECT_EQ(state()->viewportY(), 0.0);
    // Before the diagram has told its height nothing moves.
    scrolled(0, 0);
    state()->scrollPage(1);
    EXPECT_EQ(state()->viewportY(), 0.0);
}

// A band is brought in with 12 to spare. Below the view: 900 + 90 + 12 - 500 = 502, so the offset
// is -502. Above it: 300 - 12 = 288. A band too tall to fit is aligned by its top, 900 - 12 = 888.
// Near either end the result is cut to the range 0 to -1500, so the spare space may be lost there.
TEST_F(PageState, ShowingABandScrollsOnlyAsFarAsNeeded)
{
    struct Case {
        const char* name;
        double offset, top, height, expected;
    };
    // A view of 500 over a diagram of 2000.
    const Case cases[] = {
        {"already shown", -100, 200, 90, -100},
        {"below: its bottom comes into view", 0, 900, 90, -502},
        {"above: its top comes into view", -1200, 300, 90, -288},
        {"taller than the view: its top", 0, 900, 800, -888},
        {"near the top: not past the start", -800, 5, 66, 0},
        {"near the end: not past the end", 0, 1960, 90, -1500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        map()->setMapHeight(2000);
        scrolled(500, c.offset);
        state()->scrollToShow(c.top, c.height);
        EXPECT_EQ(state()->viewportY(), c.expected);
    }
    // Before the diagram has told its height nothing moves.
    scrolled(0, 0);
    state()->scrollToShow(900, 90);
    EXPECT_EQ(state()->viewportY(), 0.0);
}

// The sideways counterpart uses the same 12: 815 + 195 + 12 - 700 = 322 on the right and 18 - 12 =
// 6 on the left. The range ends at 700 - 1080 = -380.
TEST_F(PageState, ShowingABandAcrossScrollsOnlyAsFarAsNeeded)
{
    struct Case {
        const char* name;
        double offset, left, width, visible, content, expected;
    };
    // A canvas of 1080 in a view 700 wide, cards 195 wide.
    const Case cases[] = {
        {"already shown", 0, 20, 195, 700, 1080, 0},
        {"right of the view: its right edge comes in", 0, 815, 195, 700, 1080, -322},
        {"left of the view: its left edge comes in", -380, 18, 195, 700, 1080, -6},
        {"near the end: not past the end", 0, 880, 195, 700, 1080, -380},
        {"canvas narrower than the view: stays", 0, 815, 195, 1200, 1080, 0},
        {"width not told yet: stays", -100, 900, 195, 0, 1080, -100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        state()->setViewportX(c.offset);
        // View width and canvas width are passed in here, whereas scrollToShow() works from
        // heights the state already holds.
        state()->scrollAcrossToShow(c.left, c.width, c.visible, c.content);
        EXPECT_EQ(state()->viewportX(), c.expected);
    }
}

TEST_F(PageState, ANewMapDropsTheSelectionAndResetStartsAfresh)
{
    auto ws = open_demo_database();
    ASSERT_TRUE(ws.has_value());
    auto workspace = std::make_shared<Workspace>(std::move(*ws));
    ASSERT_TRUE(db::exec(workspace->db(), "INSERT INTO businesses(id,name) VALUES(1,'Shop');").has_value());
    map()->attach(workspace);

    auto* s = state();
    // The key names the business inserted above, so its loss after the reload is not due to a
    // missing record. Values are set by property name; Qt would accept a misspelt name as a new
    // dynamic property, and the getters would not see it.
    s->setProperty("selectedMapKey", "business:1");
    s->setProperty("selectedMapKind", "business");
    s->setProperty("selectedMapId", 1);
    s->setProperty("selectedMapLabel", "Shop");
    s->setProperty("resourceSearchIndex", 2);
    s->setProperty("moreOptionsOpen", true);
    s->setProperty("linkEditorOpen", true);
    map()->reloadMap();
    EXPECT_EQ(s->selectedMapKey(), "");
    EXPECT_EQ(s->resourceSearchIndex(), 0);
    // The rest of the selection stays for the relationships row's texts.
    EXPECT_EQ(s->property("selectedMapLabel").toString(), "Shop");
    EXPECT_EQ(s->property("selectedMapId").toInt(), 1);
    EXPECT_TRUE(s->moreOptionsOpen());
    EXPECT_TRUE(s->linkEditorOpen());

    // Two more flags are raised on top of those that survived the reload, so reset() has every one
    // of them to clear.
    s->setProperty("relationshipsOpen", true);
    s->setProperty("showAllLinks", true);
    scrolled(300, -40);
    s->reset();
    EXPECT_FALSE(s->moreOptionsOpen());
    EXPECT_FALSE(s->linkEditorOpen());
    EXPECT_FALSE(s->relationshipsOpen());
    EXPECT_FALSE(s->showAllLinks());
    EXPECT_EQ(s->property("selectedMapLabel").toString(), "");
    EXPECT_EQ(s->viewportY(), 0.0);
}

}  // namespace
