#pragma once

// The one source of "today" and "now" for reminders, reviews and the 90-day
// check rule, so that date rules can be tested on any day.

#include <memory>
#include <string>

namespace pelvo {

class CalendarClock {
public:
    virtual ~CalendarClock() = default;
    // The local calendar date, YYYY-MM-DD.
    [[nodiscard]] virtual std::string local_today() const = 0;
    // The UTC time as the database stores it, YYYY-MM-DD HH:MM:SS.
    [[nodiscard]] virtual std::string utc_now() const = 0;
};

// The wall clock and the local time zone.
class SystemCalendarClock final : public CalendarClock {
public:
    [[nodiscard]] std::string local_today() const override;
    [[nodiscard]] std::string utc_now() const override;
};

// A clock that always tells the same date and time.
class FixedCalendarClock final : public CalendarClock {
public:
    FixedCalendarClock(std::string today, std::string now) : m_today(std::move(today)), m_now(std::move(now)) {}
    [[nodiscard]] std::string local_today() const override { return m_today; }
    [[nodiscard]] std::string utc_now() const override { return m_now; }
    void set(std::string today, std::string now)
    {
        m_today = std::move(today);
        m_now = std::move(now);
    }

private:
    std::string m_today;
    std::string m_now;
};

}  // namespace pelvo
