#include "storage/json_text.h"

#include <vector>

namespace pelvo::json_text {

namespace {

bool well_formed_utf8(std::string_view s)
{
    for (std::size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        std::size_t n = 0;
        char32_t c = 0;
        if (b < 0x80) {
            ++i;
            continue;
        }
        if ((b & 0xE0) == 0xC0) {
            n = 1;
            c = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            n = 2;
            c = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            n = 3;
            c = b & 0x07;
        } else {
            return false;
        }
        if (i + n >= s.size())
            return false;
        for (std::size_t k = 1; k <= n; ++k) {
            auto x = static_cast<unsigned char>(s[i + k]);
            if ((x & 0xC0) != 0x80)
                return false;
            c = (c << 6) | (x & 0x3F);
        }
        static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (c < kMin[n] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return false;
        i += n + 1;
    }
    return true;
}

}  // namespace

bool append_string(std::string& out, std::string_view s)
{
    if (!well_formed_utf8(s))
        return false;
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (char ch : s) {
        auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                out += "\\u00";
                out += kHex[c >> 4];
                out += kHex[c & 0x0F];
            } else {
                out += ch;
            }
        }
    }
    out += '"';
    return true;
}

std::optional<nlohmann::json> parse_strict(std::string_view text)
{
    if (text.starts_with("\xEF\xBB\xBF"))
        return std::nullopt;
    // The member names read per open object (arrays get a placeholder). A
    // name given again replaces the earlier member, so a finished object
    // holding fewer members than names were read had one twice.
    std::vector<std::size_t> names;
    bool repeated = false;
    auto callback = [&](int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        using E = nlohmann::json::parse_event_t;
        switch (event) {
        case E::object_start:
        case E::array_start:
            names.push_back(0);
            break;
        case E::object_end:
            if (!names.empty() && parsed.is_object() && parsed.size() != names.back())
                repeated = true;
            [[fallthrough]];
        case E::array_end:
            if (!names.empty())
                names.pop_back();
            break;
        case E::key:
            if (!names.empty())
                ++names.back();
            break;
        case E::value:
            break;
        }
        return true;
    };
    try {
        auto value = nlohmann::json::parse(text.begin(), text.end(), callback, true, false);
        if (repeated)
            return std::nullopt;
        return value;
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

}  // namespace pelvo::json_text
