/*
 * Formats the system clock's current second as text, in local time for the date and in UTC for the
 * timestamp.
 */
#include "workspace/calendar_clock.h"

#include <time.h>

#include <array>

namespace pelvo {

namespace {

std::string format_time(const char* format, bool local)
{
    time_t now = time(nullptr);
    struct tm parts {};
    if (local)
        localtime_r(&now, &parts);
    else
        gmtime_r(&now, &parts);
    // The longer format yields 19 characters, so 32 bytes also hold the terminator.
    std::array<char, 32> buffer{};
    std::size_t n = strftime(buffer.data(), buffer.size(), format, &parts);
    return std::string(buffer.data(), n);
}

}  // namespace

std::string SystemCalendarClock::local_today() const { return format_time("%Y-%m-%d", true); }

std::string SystemCalendarClock::utc_now() const { return format_time("%Y-%m-%d %H:%M:%S", false); }

}  // namespace pelvo
