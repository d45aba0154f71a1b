/*
 * Implements delayed calls with Qt's single-shot timer and reads the time from the standard
 * clocks.
 */
#include "main/platform/clock.h"

#include <QTimer>

namespace pelvo::platform {

void EventLoopClock::call_after(std::chrono::milliseconds delay, QObject* context, std::function<void()> fn)
{
    QTimer::singleShot(delay, context, std::move(fn));
}

std::chrono::steady_clock::time_point EventLoopClock::steady_now() const { return std::chrono::steady_clock::now(); }

std::int64_t EventLoopClock::wall_seconds() const
{
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    // A system clock set before 1970 counts negative, so -5 becomes 0 and callers can rely on a
    // non-negative value.
    return seconds < 0 ? std::int64_t{0} : static_cast<std::int64_t>(seconds);
}

}  // namespace pelvo::platform
