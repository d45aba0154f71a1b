// The detail panel's arrow scroll bar arithmetic: arrows, drag and wheel stay
// within the range, and a track without length never divides.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "main/widgets/arrow_scroll_math.h"

using pelvo::widgets::ArrowScrollMath;

// Offsets run from 0 at the start down to minus the range at the end, so direction -1 moves
// towards the end and +1 moves back.
TEST(ArrowScrollMath, ArrowsStepTenAndStopAtTheEnds)
{
    double x = 0;
    std::vector<double> right;
    // x carries over from call to call and on into the second loop, which therefore starts at -25:
    // -15, -5, and then +5 is cut to 0.
    for (int i = 0; i < 4; ++i)
        right.push_back(x = ArrowScrollMath::arrowOffset(x, -1, 25));
    EXPECT_EQ(right, (std::vector<double>{-10, -20, -25, -25}));
    std::vector<double> left;
    for (int i = 0; i < 4; ++i)
        left.push_back(x = ArrowScrollMath::arrowOffset(x, +1, 25));
    EXPECT_EQ(left, (std::vector<double>{-15, -5, 0, 0}));
    // At the very end the lower arrow leaves the offset alone; no range, no scroll.
    EXPECT_EQ(ArrowScrollMath::arrowOffset(-120, -1, 120), -120);
    EXPECT_EQ(ArrowScrollMath::arrowOffset(0, -1, 0), 0);
    // A negative range counts as no range at all and also gives 0.
    EXPECT_EQ(ArrowScrollMath::arrowOffset(0, -1, -5), 0);
}

TEST(ArrowScrollMath, DragScalesTravelAndClamps)
{
    struct Case {
        const char* name;
        double start, travel, range, bar, thumb, expected;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // The expected values leave 32 px of the bar out of the travel: 232 - 32 - 100 is 100 px for a
    // range of 100, so 10 px of drag gives -10. A bar of 132 leaves 0 px, and the start comes back
    // instead of a division by zero.
    const Case cases[] = {
        {"proportional", 0, 10, 100, 232, 100, -10},
        {"from a scrolled start", -40, -20, 100, 232, 100, -20},
        {"far past the end", 0, 5000, 100, 232, 100, -100},
        {"far before the start", -50, -5000, 100, 232, 100, 0},
        {"track of zero length keeps the start", -30, 50, 100, 132, 100, -30},
        {"negative track keeps the start", -30, 50, 100, 40, 100, -30},
        {"negative range", -30, 50, -10, 232, 100, 0},
        {"infinite travel", -30, inf, 100, 232, 100, -30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const double x = ArrowScrollMath::dragOffset(c.start, c.travel, c.range, c.bar, c.thumb);
        EXPECT_TRUE(std::isfinite(x));
        EXPECT_DOUBLE_EQ(x, c.expected);
    }
    // Differences as small as 1e-7 count as the same range.
    EXPECT_FALSE(ArrowScrollMath::rangeChanged(120, 120.0000001));
    EXPECT_TRUE(ArrowScrollMath::rangeChanged(120, 121));
}

TEST(ArrowScrollMath, WheelPassesTinyDeltasOnAndClampsTheRest)
{
    // NaN means the delta is not consumed. It needs isnan because NaN compares unequal even to
    // itself.
    EXPECT_TRUE(std::isnan(ArrowScrollMath::wheelOffset(-10, 0, 100)));
    EXPECT_TRUE(std::isnan(ArrowScrollMath::wheelOffset(-10, 5e-7, 100)));
    EXPECT_EQ(ArrowScrollMath::wheelOffset(-10, -30, 100), -40);
    EXPECT_EQ(ArrowScrollMath::wheelOffset(-90, -30, 100), -100);
    EXPECT_EQ(ArrowScrollMath::wheelOffset(-10, 30, 100), 0);
}
