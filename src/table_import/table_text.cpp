#include "table_import/table_text.h"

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

bool is_valid_utf8(std::string_view bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p < end) {
        unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int extra = 0;
        char32_t cp = 0;
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (end - p <= extra)
            return false;
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF.
        if ((extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) || cp > 0x10FFFF
            || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        p += extra + 1;
    }
    return true;
}

}  // namespace pelvo
