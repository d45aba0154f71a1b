#include "table_import/table_text.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <system_error>

#include "storage/text.h"

namespace pelvo {

std::string number_text(double value)
{
    if (value == 0)
        return "0";
    // Fixed notation with the fewest digits that round-trip; the largest
    // double needs 309 integer digits.
    char buf[400];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    if (ec != std::errc{})
        return {};
    return std::string(buf, end);
}

std::optional<std::string> stored_number_text(std::string_view stored)
{
    std::string_view s = stored;
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r'))
        s.remove_suffix(1);
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    double v = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc{} || ptr != s.data() + s.size() || s.empty() || !std::isfinite(v))
        return std::nullopt;
    return number_text(v);
}

std::vector<std::string> unique_headers(const std::vector<std::string>& cells)
{
    std::vector<std::string> names;
    names.reserve(cells.size());
    auto taken = [&](std::string_view candidate) {
        for (const auto& n : names)
            if (text::ascii_iequal(n, candidate))
                return true;
        return false;
    };
    for (std::size_t i = 0; i < cells.size(); ++i) {
        std::string base = text::trim(cells[i]);
        if (base.empty())
            base = "Column " + std::to_string(i + 1);
        std::string candidate = base;
        for (unsigned counter = 2; taken(candidate); ++counter)
            candidate = base + " (" + std::to_string(counter) + ")";
        names.push_back(std::move(candidate));
    }
    return names;
}

bool has_content(std::string_view text) { return !text::trim_view(text).empty(); }

std::string excel_error_text(std::uint8_t code)
{
    switch (code) {
    case 0x00:
        return "#NULL!";
    case 0x07:
        return "#DIV/0!";
    case 0x0F:
        return "#VALUE!";
    case 0x17:
        return "#REF!";
    case 0x1D:
        return "#NAME?";
    case 0x24:
        return "#NUM!";
    case 0x2A:
        return "#N/A";
    case 0x2B:
        return "#DATA!";
    }
    return "#N/A";
}

double excel_rk_value(std::uint32_t rk)
{
    double v = (rk & 0x2) ? static_cast<double>(static_cast<std::int32_t>(rk) >> 2)
                          : std::bit_cast<double>(static_cast<std::uint64_t>(rk & 0xFFFFFFFCu) << 32);
    return (rk & 0x1) ? v / 100 : v;
}

}  // namespace pelvo
