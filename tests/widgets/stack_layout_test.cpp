/*
 * Checks how a vertical stack divides its height among cells and where each cell starts. Cells
 * begin at their preferred heights; a surplus goes to those with a stretch factor, and a deficit
 * is taken from those with room above their minimum. Gaps count towards the minimum and preferred
 * totals.
 */
#include <gtest/gtest.h>

#include <vector>

#include "main/widgets/stack_layout.h"

using namespace pelvo::widgets;

namespace {

// The fields are minimum, preferred and maximum height, then the stretch factor.
StackCell fixed(float h) { return {h, h, h, 0}; }
StackCell text(float h) { return {h, h, kUnbounded, 1}; }
// An unbounded maximum alone earns no surplus: with stretch 0 a bar stays at 36, yet it can shrink
// to 28.
StackCell bar() { return {28, 36, kUnbounded, 0}; }
StackCell filler() { return {0, 0, kUnbounded, 1}; }

}  // namespace

TEST(StackLayout, EmptyRemindersViewIsThePanelAndTheFiller)
{
    const std::vector<StackCell> cells{fixed(130), filler()};
    const auto p = solve_stack(cells, 600, 12);
    EXPECT_EQ(p.minimum, 142);
    EXPECT_EQ(p.ys, (std::vector<float>{0, 142}));
    EXPECT_EQ(p.heights, (std::vector<float>{130, 458}));
}

TEST(StackLayout, SurplusGoesToStretchingCellsOnly)
{
    // Date line, banner text, two bars, a list row, the filler.
    const std::vector<StackCell> cells{fixed(84), text(20), bar(), bar(), {68, 80, 80, 0}, filler()};
    const auto p = solve_stack(cells, 600, 12);
    // Preferred: 84+20+36+36+80 = 256, gaps 60: 284 left, shared by the text and the filler.
    EXPECT_EQ(p.preferred, 316);
    EXPECT_EQ(p.heights, (std::vector<float>{84, 162, 36, 36, 80, 142}));
    EXPECT_EQ(p.ys[1], 96);
    EXPECT_EQ(p.ys[5], p.ys[4] + 80 + 12);
}

TEST(StackLayout, ADeficitShrinksTheBarsBeforeAnythingScrolls)
{
    const std::vector<StackCell> cells{fixed(84), bar(), bar(), filler()};
    // Minimum 84+28+28 + 36 = 176; preferred 84+36+36 + 36 = 192.
    const auto p = solve_stack(cells, 180, 12);
    EXPECT_EQ(p.minimum, 176);
    EXPECT_EQ(p.heights, (std::vector<float>{84, 30, 30, 0}));
    // Below the minimum the stack keeps its minimum (the scroll area scrolls).
    const auto tight = solve_stack(cells, 100, 12);
    EXPECT_EQ(tight.heights, (std::vector<float>{84, 28, 28, 0}));
}

TEST(StackLayout, FixedHeightsFollowTheBaseFontSize)
{
    struct Case {
        float base, checklist, reminder;
    };
    // From base 13 the checklist takes 15 px per font pixel, 13 * 15 = 195; at 11 that would be
    // 165, and 190 holds instead.
    for (const Case c : {Case{11, 190, 108}, Case{13, 195, 108}, Case{15, 225, 108}, Case{17, 255, 119}}) {
        SCOPED_TRACE(c.base);
        EXPECT_EQ(checklist_height(c.base), c.checklist);
        EXPECT_EQ(reminder_row_height(c.base), c.reminder);
    }
}
