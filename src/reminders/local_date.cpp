/*
 * Converts ten-character date text to a day count and back through std::chrono's sys_days, which
 * supplies month lengths and leap years. Parsing refuses bad input, while formatting clamps it, so
 * the two undo one another only inside years 1 to 9999.
 */
#include "reminders/local_date.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace pelvo {

namespace {

// The caller must have checked that s holds nothing but '0' to '9'; no other character is caught
// here.
int digits(std::string_view s)
{
    int v = 0;
    for (char c : s)
        v = v * 10 + (c - '0');
    return v;
}

}  // namespace

std::optional<std::int64_t> parse_local_date(std::string_view text)
{
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (i != 4 && i != 7 && (text[i] < '0' || text[i] > '9'))
            return std::nullopt;
    int year = digits(text.substr(0, 4));
    int month = digits(text.substr(5, 2));
    int day = digits(text.substr(8, 2));
    if (year < 1 || month < 1 || month > 12 || day < 1)
        return std::nullopt;
    using namespace std::chrono;
    year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                        std::chrono::day{static_cast<unsigned>(day)}};
    // The range tests above let 2023-02-30 through; ok() knows the month's length and refuses it.
    if (!date.ok())
        return std::nullopt;
    constexpr sys_days origin = sys_days{std::chrono::year{1} / January / 1};
    return (sys_days{date} - origin).count() + 1;
}

std::string format_local_date(std::int64_t day)
{
    using namespace std::chrono;
    constexpr sys_days origin = sys_days{std::chrono::year{1} / January / 1};
    constexpr std::int64_t last = (sys_days{std::chrono::year{9999} / December / 31} - origin).count() + 1;
    // Clamping first keeps the year at four digits: day 0 gives 0001-01-01.
    const year_month_day date{origin + days{std::clamp<std::int64_t>(day, 1, last) - 1}};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

}  // namespace pelvo
