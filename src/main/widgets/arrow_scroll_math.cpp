/*
 * Turns arrow clicks, wheel steps and thumb drags into new viewport offsets, keeping no state
 * between calls. Arrow and wheel steps both end in clampOffset, while a drag works in positive
 * distance from the start and flips the sign back at the end.
 */
#include "main/widgets/arrow_scroll_math.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pelvo::widgets {

namespace {

double usable_range(double range) { return std::isfinite(range) && range > 0 ? range : 0.0; }

}  // namespace

double ArrowScrollMath::clampOffset(double offset, double range)
{
    if (!std::isfinite(offset))
        return 0.0;
    return std::clamp(offset, -usable_range(range), 0.0);
}

double ArrowScrollMath::arrowOffset(double offset, int direction, double range)
{
    const double step = direction >= 0 ? kArrowStep : -kArrowStep;
    return clampOffset(offset + step, range);
}

double ArrowScrollMath::dragOffset(double startOffset, double pointerTravel, double range, double barLength,
                                   double thumbLength)
{
    const double r = usable_range(range);
    const double track = barLength - kArrowsLength - thumbLength;
    if (!(track > 0) || !std::isfinite(track) || !std::isfinite(pointerTravel))
        return clampOffset(startOffset, r);
    // With range 300, a 232 px bar and a 50 px thumb, the track is 150. A drag of 30 px from
    // offset -40 gives 40 + 60 = 100, so the result is -100.
    const double distance = -startOffset + pointerTravel * r / track;
    if (distance <= 0)
        return 0.0;
    return -std::min(distance, r);
}

double ArrowScrollMath::wheelOffset(double offset, double delta, double range)
{
    if (!std::isfinite(delta) || std::abs(delta) < 1e-6)
        return std::numeric_limits<double>::quiet_NaN();
    return clampOffset(offset + delta, range);
}

bool ArrowScrollMath::rangeChanged(double pressRange, double range) { return std::abs(range - pressRange) >= 1e-6; }

}  // namespace pelvo::widgets
