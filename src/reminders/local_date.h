#pragma once

// Local calendar dates written YYYY-MM-DD, as day numbers whose differences
// are whole calendar days.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pelvo {

// Day 1 is 0001-01-01. Only exactly "YYYY-MM-DD" with a real date of the
// proleptic Gregorian calendar (years 0001 to 9999) parses.
std::optional<std::int64_t> parse_local_date(std::string_view text);

// The YYYY-MM-DD text of a day number, held within 0001-01-01 and 9999-12-31.
std::string format_local_date(std::int64_t day);

}  // namespace pelvo
