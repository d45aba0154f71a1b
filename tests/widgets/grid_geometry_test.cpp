/*
 * Checks the grid's pure arithmetic with tables of inputs and expected pixels: font-dependent
 * sizes, column widths, sort direction, scroll bar and paging. Column widths start from the
 * title's minimum and then either share the spare width by weight or follow stored widths. Two
 * sign conventions meet here: scroll bar values grow from 0 to a maximum, while panel offsets run
 * from 0 down to a negative end. Inputs that would divide by zero or spread NaN have fixed results
 * of their own, which callers can rely on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "main/widgets/grid_geometry.h"

namespace pelvo::widgets {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(GridGeometry, BaseSizesAndBandHeights)
{
    struct Case {
        int step;
        float base, header, row;
    };
    // Both band heights stay at 36 and 40 up to base 15 and grow by one pixel only at 17.
    constexpr Case kCases[] = {
        {0, 11, 36, 40}, {1, 12, 36, 40}, {2, 13, 36, 40}, {3, 15, 36, 40}, {4, 17, 37, 41},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.step);
        const float base = base_font_size(c.step);
        EXPECT_EQ(base, c.base);
        EXPECT_EQ(header_height(base), c.header);
        EXPECT_EQ(row_height(base), c.row);
    }
}

TEST(GridGeometry, MinimumWidthByExactTitle)
{
    struct Case {
        const char* name;
        std::optional<std::string> title;
        float base, expected;
    };
    // The title is matched exactly, case included: "Port" has a narrow minimum of 86, while "port"
    // gets the general 126, as does a column without a title. Some minimums grow with the base
    // font size, others are the same at 13 and 15.
    const Case kCases[] = {
        {"port", "Port", 13, 86},
        {"port at base 17", "Port", 17, 93.5f},
        {"type", "Type", 13, 90},
        {"cdn", "CDN", 13, 90},
        {"tags at base 17", "Tags", 17, 102},
        {"hosting servers", "Hosting servers", 13, 170},
        {"origin servers", "Origin servers", 17, 187},
        {"address", "Address / host", 15, 170},
        {"other", "Name", 13, 126},
        {"other at base 15", "Name", 15, 127.5f},
        {"case matters", "port", 13, 126},
        {"no title", std::nullopt, 13, 126},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(min_column_width(c.title, c.base), c.expected);
    }
}

// The common starting point that each case edits. At base 13 the three minimums are 126, 170 and
// 90, together 386.
ColumnInput three_columns()
{
    ColumnInput in;
    in.titles = {"Name", "Address / host", "Type"};
    // Nine flags and nine weights stand beside only three titles. The number of titles decides how
    // many columns exist, so the surplus entries must not take part in the sharing.
    in.visible = std::vector<bool>(9, true);
    in.weights = {2.5, 2, 1.5, 1.5, 1.3, 1.3, 1.3, 1.3, 1.3};
    in.stored = std::vector<double>{180, 150, 130, 140, 130, 120, 140, 140, 140};
    in.fit = true;
    in.grid_width = 900;
    in.base = 13;
    return in;
}

TEST(GridGeometry, ColumnWidths)
{
    struct Case {
        const char* name;
        // A plain function pointer is enough because the edits capture nothing; each one changes a
        // fresh input.
        void (*edit)(ColumnInput&);
        std::array<float, 3> widths;
        float columns_width;
    };
    // In fit mode 184 px of the grid are kept from the columns: 900 - 184 = 716. Less the minimums
    // of 386 this leaves 330, and weights summing to 6 give 55 px per unit, so the first column is
    // 126 + 2.5 * 55 = 263.5. With weights summing to 0.6 the divisor is 1, so each column gains
    // 330 * 0.2 = 66 and part of the width stays unused.
    const Case kCases[] = {
        {"fit shares the spare width by weight", [](ColumnInput&) {}, {263.5f, 280, 172.5f}, 716},
        {"fit at base 15 raises only the plain minimum", [](ColumnInput& in) { in.base = 15; },
         {264.375f, 279.5f, 172.125f}, 716},
        {"a narrow grid keeps the minimums", [](ColumnInput& in) { in.grid_width = 300; }, {126, 170, 90}, 386},
        {"weights below 1 are divided by 1",
         [](ColumnInput& in) { in.weights = {0.2, 0.2, 0.2}; },
         {192, 236, 156}, 584},
        {"stored widths below the minimum show the minimum",
         [](ColumnInput& in) {
             in.fit = false;
             in.stored = std::vector<double>{50, 400, 95};
         },
         {126, 400, 95}, 621},
        {"a stored width that is not a number shows the minimum",
         [](ColumnInput& in) {
             // The list holds two entries for three columns, so the third column also falls back
             // to its minimum of 90.
             in.fit = false;
             in.stored = std::vector<double>{std::nan(""), 171};
         },
         {126, 171, 90}, 387},
        {"an absent stored list gives the minimums",
         [](ColumnInput& in) {
             in.fit = false;
             in.stored.reset();
         },
         {126, 170, 90}, 386},
        {"a hidden column takes no width",
         [](ColumnInput& in) { in.visible = {true, false, true}; },
         {438.5f, 0, 277.5f}, 716},
        {"a missing visibility entry hides the column",
         [](ColumnInput& in) { in.visible = {true}; },
         {716, 0, 0}, 716},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        ColumnInput in = three_columns();
        c.edit(in);
        const ColumnLayout layout = compute_columns(in);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(layout.widths[static_cast<std::size_t>(i)], c.widths[static_cast<std::size_t>(i)], 0.01)
                << "column " << i;
        // Slots behind the last title must read exactly 0, not a leftover or a minimum.
        for (int i = 3; i < kMaxColumns; ++i)
            EXPECT_EQ(layout.widths[static_cast<std::size_t>(i)], 0.0f) << "column " << i;
        EXPECT_NEAR(layout.columns_width, c.columns_width, 0.01);
    }
}

// The tenth column is dropped before the sharing: nine minimums of 126 make 1134, and 1408 - 184 =
// 1224 leaves the 90 px. A tenth column counted in the sum would change all the widths.
TEST(GridGeometry, OnlyNineColumnsGetWidths)
{
    ColumnInput in;
    for (int i = 0; i < 10; ++i)
        in.titles.push_back("C" + std::to_string(i));
    in.visible = std::vector<bool>(10, true);
    in.weights = std::vector<double>(10, 1);
    in.fit = true;
    in.grid_width = 1408;  // 90 px to share: 10 per column
    const ColumnLayout layout = compute_columns(in);
    for (float w : layout.widths)
        EXPECT_FLOAT_EQ(w, 136);
    EXPECT_FLOAT_EQ(layout.min_columns_width, 1134);
    EXPECT_FLOAT_EQ(layout.columns_width, 1224);
}

TEST(GridGeometry, SortRequests)
{
    struct Case {
        const char* name;
        int sort_column;
        bool descending;
        int column;
        bool expected;
    };
    // Descending is the answer only when the clicked column is already sorted ascending; -1 stands
    // for no sorted column.
    constexpr Case kCases[] = {
        {"unsorted asks ascending", -1, false, 2, false},
        {"ascending turns descending", 2, false, 2, true},
        {"descending turns ascending", 2, true, 2, false},
        {"another column asks ascending", 2, false, 0, false},
        {"another column after descending asks ascending", 2, true, 0, false},
        {"first column ascending turns descending", 0, false, 0, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(next_sort_descending(c.sort_column, c.descending, c.column), c.expected);
    }
}

TEST(GridGeometry, ResizeWidthFloor)
{
    // Start width plus travel, never under 72: 150 - 500 would be -350. A NaN start also ends at
    // 72, so it cannot get into the layout.
    EXPECT_FLOAT_EQ(resize_width(150, 30), 180);
    EXPECT_FLOAT_EQ(resize_width(150, -500), 72);
    EXPECT_FLOAT_EQ(resize_width(kNaN, 10), 72);
}

TEST(GridScrollBar, ThumbLengthAndPosition)
{
    struct Case {
        const char* name;
        ScrollBarInput bar;
        float value, length, position;
    };
    // The two ends of the track take 16 px each, so 300 leaves 268 for the thumb. Its share is
    // page / (page + maximum): 268 * 300 / 600 = 134. At the maximum it sits at 16 + 268 - 134 =
    // 150. The length is at least 16 unless the track itself is shorter, and without room to
    // travel the position stays 16.
    const Case kCases[] = {
        {"content fits: no thumb", {300, 300, 0}, 0, 0, 16},
        {"half the content visible", {300, 300, 300}, 0, 134, 16},
        {"at the end", {300, 300, 300}, 300, 134, 150},
        {"very long list keeps 16 px", {300, 300, 1e6f}, 1e6f, 16, 268},
        {"track shorter than 16 keeps the track", {10, 50, 1000}, 0, 10, 16},
        {"zero track", {0, 50, 1000}, 500, 0, 16},
        {"negative track", {-14, 50, 1000}, 500, 0, 16},
        {"track of 48 cannot travel", {48, 50, 1000}, 500, 16, 16},
        {"track of 36 cannot travel", {36, 50, 1000}, 500, 16, 16},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(thumb_length(c.bar), c.length, 0.01);
        EXPECT_NEAR(thumb_position(c.bar, c.value), c.position, 0.01);
    }
}

TEST(GridScrollBar, DragValue)
{
    struct Case {
        const char* name;
        ScrollBarInput bar;
        float start, travel, expected;
    };
    // Travel is scaled by maximum over free room and added to the start, then clamped: 67 * 300 /
    // 134 = 150. With no free room the start is kept, but the clamp still applies, so 400 with a
    // maximum of 100 becomes 100.
    const Case kCases[] = {
        // track 300, page 300, maximum 300: thumb 134, travel 134 px for 300.
        {"moves in proportion", {300, 300, 300}, 0, 67, 150},
        {"past the end pins at the maximum", {300, 300, 300}, 200, 500, 300},
        {"past the start pins at 0", {300, 300, 300}, 100, -500, 0},
        {"nothing to scroll", {300, 300, 0}, 0, 50, 0},
        {"track too short to travel keeps the value", {48, 50, 1000}, 400, 30, 400},
        {"negative travel room keeps the value", {36, 50, 1000}, 400, -30, 400},
        {"zero track keeps the value", {0, 50, 1000}, 400, 30, 400},
        {"negative track keeps the value", {-10, 50, 1000}, 400, 30, 400},
        {"start beyond a shrunk maximum is clamped", {48, 50, 100}, 400, 30, 100},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const float value = drag_value(c.bar, c.start, c.travel);
        // Checked apart from the value so that a failure tells a division by zero from a wrong
        // number.
        EXPECT_FALSE(std::isnan(value));
        EXPECT_NEAR(value, c.expected, 0.01);
    }
}

TEST(GridScrollBar, WheelAndArrows)
{
    struct Case {
        const char* name;
        float value, delta, maximum;
        std::optional<float> expected;
    };
    // A positive delta lowers the value: 50 - 20 = 30. An empty result means the event is not
    // consumed, which differs from a consumed event that leaves the value at 0, as in the last
    // case.
    const Case kCases[] = {
        {"tiny delta is passed on", 50, 0.0000005f, 100, std::nullopt},
        {"zero delta is passed on", 50, 0, 100, std::nullopt},
        {"towards the start", 50, 20, 100, 30},
        {"clamped at the start", 10, 20, 100, 0},
        {"towards the end", 50, -20, 100, 70},
        {"clamped at the end", 90, -20, 100, 100},
        {"nothing to scroll", 0, -20, 0, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(wheel_value(c.value, c.delta, c.maximum), c.expected);
    }
    // Arrows step by 10 and clamp at both ends; here -1 lowers the value, towards the start.
    EXPECT_FLOAT_EQ(arrow_value(5, -1, 100), 0);
    EXPECT_FLOAT_EQ(arrow_value(50, -1, 100), 40);
    EXPECT_FLOAT_EQ(arrow_value(95, 1, 100), 100);
    EXPECT_FLOAT_EQ(arrow_value(0, 1, 0), 0);
}

// A page is 80 % of the visible height, never past the top or the end; a
// visible height not known yet moves nothing and divides by nothing.
TEST(PanelPaging, PagesStayInsideTheContent)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        float offset, visible, content;
        int direction;
        float expected;
    };
    // The lowest offset is visible minus content: 500 - 2000 = -1500. A page down from -1200 would
    // reach -1600 and is cut to that. Content shorter than the view would give a positive end, so
    // the offset is 0.
    const Case cases[] = {
        {"down a page", 0, 500, 2000, 1, -400},
        {"down to the end", -1200, 500, 2000, 1, -1500},
        {"down at the end", -1500, 500, 2000, 1, -1500},
        {"up a page", -1000, 500, 2000, -1, -600},
        {"up to the top", -100, 500, 2000, -1, 0},
        {"up at the top", 0, 500, 2000, -1, 0},
        {"content shorter than the view", 0, 500, 300, 1, 0},
        {"no visible height yet", -200, 0, 2000, 1, -200},
        {"negative visible height", -200, -50, 2000, -1, -200},
        {"visible height not a number", -200, nan, 2000, 1, -200},
        {"offset past a shrunk end", -1800, 500, 1000, 1, -500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(page_offset(c.offset, c.visible, c.content, c.direction), c.expected);
    }
    // The end is 500 - 600 = -100. A NaN offset becomes 0, the top.
    EXPECT_FLOAT_EQ(clamp_offset(-1200, 500, 600), -100);
    EXPECT_FLOAT_EQ(clamp_offset(-50, 500, 600), -50);
    EXPECT_FLOAT_EQ(clamp_offset(nan, 500, 600), 0);
}

}  // namespace
}  // namespace pelvo::widgets
