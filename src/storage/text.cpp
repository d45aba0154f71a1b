#include "storage/text.h"

#include <cstdint>
#include <cstring>

#include <QList>
#include <QString>

namespace pelvo::text {

namespace {

// Decodes one scalar at s[i]; advances i. Invalid sequences give U+FFFD.
char32_t decode(std::string_view s, std::size_t& i)
{
    auto b = static_cast<unsigned char>(s[i]);
    auto cont = [&](std::size_t k) -> int {
        if (i + k >= s.size())
            return -1;
        auto c = static_cast<unsigned char>(s[i + k]);
        return (c & 0xC0) == 0x80 ? (c & 0x3F) : -1;
    };
    if (b < 0x80) {
        ++i;
        return b;
    }
    int n = (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : 0;
    if (n == 0) {
        ++i;
        return 0xFFFD;
    }
    char32_t c = b & (0x3F >> n);
    for (int k = 1; k <= n; ++k) {
        int v = cont(static_cast<std::size_t>(k));
        if (v < 0) {
            ++i;
            return 0xFFFD;
        }
        c = (c << 6) | static_cast<char32_t>(v);
    }
    i += static_cast<std::size_t>(n) + 1;
    return c;
}

}  // namespace

std::size_t char_count(std::string_view s)
{
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size();) {
        decode(s, i);
        ++n;
    }
    return n;
}

bool is_white_space(char32_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

bool contains_white_space(std::string_view s)
{
    for (std::size_t i = 0; i < s.size();)
        if (is_white_space(decode(s, i)))
            return true;
    return false;
}

bool is_control(char32_t c) { return c <= 0x1F || (c >= 0x7F && c <= 0x9F); }

bool contains_control(std::string_view s)
{
    for (std::size_t i = 0; i < s.size();)
        if (is_control(decode(s, i)))
            return true;
    return false;
}

std::string_view trim_view(std::string_view s)
{
    // Most texts start and end with a visible ASCII character: nothing to
    // trim, and no need to decode what lies between.
    const auto visible_ascii = [](char c) { return c > 0x20 && c < 0x7F; };
    if (!s.empty() && visible_ascii(s.front()) && visible_ascii(s.back()))
        return s;
    std::size_t begin = s.size();
    std::size_t end = 0;
    for (std::size_t i = 0; i < s.size();) {
        std::size_t start = i;
        char32_t c = decode(s, i);
        if (!is_white_space(c)) {
            if (begin == s.size())
                begin = start;
            end = i;
        }
    }
    if (begin >= end)
        return {};
    return s.substr(begin, end - begin);
}

std::string trim(std::string_view s) { return std::string(trim_view(s)); }

std::string ascii_lower(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool ascii_iequal(std::string_view a, std::string_view b) { return a.size() == b.size() && ascii_icompare(a, b) == 0; }

int ascii_icompare(std::string_view a, std::string_view b)
{
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        auto x = static_cast<unsigned char>(a[i]);
        auto y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z')
            x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

std::string unicode_lower(std::string_view s)
{
    bool ascii = true;
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii)
        return ascii_lower(s);

    std::u32string in = to_utf32(s);
    std::u32string out;
    out.reserve(in.size());
    auto is_cased = [](char32_t c) {
        return QChar::isLetter(c) && (QChar::isUpper(c) || QChar::isLower(c) || QChar::isTitleCase(c));
    };
    for (std::size_t i = 0; i < in.size(); ++i) {
        char32_t c = in[i];
        if (c < 0x80) {
            // Most of a mostly ASCII text needs no look-up.
            out += (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c;
            continue;
        }
        if (c == 0x03A3) {
            // Final sigma: after a cased letter and not before one.
            bool before = i > 0 && is_cased(in[i - 1]);
            bool after = i + 1 < in.size() && is_cased(in[i + 1]);
            out += (before && !after) ? char32_t(0x03C2) : char32_t(0x03C3);
            continue;
        }
        // Full mappings (e.g. U+0130) expand; QString handles the special cases.
        QString lowered = QString::fromUcs4(&c, 1).toLower();
        for (char32_t l : lowered.toUcs4())
            out += l;
    }
    return to_utf8(out);
}

int unicode_icompare(std::string_view a, std::string_view b)
{
    std::string x = unicode_lower(a);
    std::string y = unicode_lower(b);
    int c = x.compare(y);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

std::string take_chars(std::string_view s, std::size_t n)
{
    std::size_t i = 0;
    for (std::size_t k = 0; k < n && i < s.size(); ++k)
        decode(s, i);
    return std::string(s.substr(0, i));
}

std::u32string to_utf32(std::string_view s)
{
    std::u32string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();)
        out += decode(s, i);
    return out;
}

std::string to_utf8(std::u32string_view s)
{
    std::string out;
    out.reserve(s.size());
    for (char32_t c : s)
        append_utf8(out, c);
    return out;
}

bool is_valid_utf8(std::string_view bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p < end) {
        // Mostly ASCII: eight bytes at a time while none has its high bit.
        while (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            if (word & 0x8080808080808080ull)
                break;
            p += 8;
        }
        if (p >= end)
            break;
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

void append_utf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string counted(long long count, std::string_view one, std::string_view many)
{
    std::string out = std::to_string(count);
    out += ' ';
    out += count == 1 ? one : many;
    return out;
}

void append_lower(std::string& out, std::string_view s)
{
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) {
            out += unicode_lower(s);
            return;
        }
    for (char c : s)
        out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string_view take_line(std::string_view& rest)
{
    const auto end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    if (line.ends_with('\r'))
        line.remove_suffix(1);
    return line;
}

}  // namespace pelvo::text
