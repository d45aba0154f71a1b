#include "main/platform/clock.h"

#include <QTimer>

namespace pelvo::platform {

void EventLoopClock::call_after(std::chrono::milliseconds delay, QObject* context, std::function<void()> fn)
{
    QTimer::singleShot(delay, context, std::move(fn));
}

}  // namespace pelvo::platform
