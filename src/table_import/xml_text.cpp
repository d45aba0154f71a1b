/*
 * Decodes and checks UTF-8 against XML's character and name rules, and expands references.
 * char_length is the base: valid_chars and scan_qname call it for multi-byte characters and handle
 * common ASCII bytes themselves. References are decoded by value, checked with the same character
 * test and written back as UTF-8. The scanners keep no state between calls, so after More the
 * caller must present the token again from its start with more data behind it. plain_declaration
 * stands apart and judges a complete declaration text.
 */
#include "table_import/xml_text.h"

#include <string_view>
#include <utility>
#include <vector>

namespace pelvo::xml_text {

namespace {

// Surrogates, U+FFFE, U+FFFF and control characters other than tab, LF and CR fall in the gaps.
// Both literal characters and numeric references pass through here, so "&#0;" is refused just as a
// raw zero byte is.
bool xml_char(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
           || (c >= 0x10000 && c <= 0x10FFFF);
}

// XML 1.0 fifth edition name characters beyond ASCII.
bool name_start(char32_t c)
{
    // The gaps matter: U+00D7 and U+00F7 (the multiplication and division signs) and U+037E (the
    // Greek question mark) are not name characters.
    return (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF)
           || (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D)
           || (c >= 0x2070 && c <= 0x218F) || (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF)
           || (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}
bool name_char(char32_t c)
{
    return name_start(c) || c == 0xB7 || (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

// A colon is in neither ASCII set, so scan_qname can treat it as the prefix separator.
bool ascii_name_start(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool ascii_name_char(unsigned char c)
{
    return ascii_name_start(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// Writes 1 to 4 bytes without a terminator and returns how many. The value is not checked here;
// reference calls this only after xml_char has accepted it. U+20AC gives E2 82 AC.
int encode(char32_t c, char* out)
{
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = static_cast<char>(0xC0 | (c >> 6));
        out[1] = static_cast<char>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (c >> 12));
        out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (c >> 18));
    out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (c & 0x3F));
    return 4;
}

}  // namespace

// Reads the first byte unconditionally, so p must be before end. `code` is written only on
// success. For E2 82 AC the value grows from 0x2 to 0x82 to 0x20AC, and the result is 3.
int char_length(const char* p, const char* end, char32_t* code)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    const unsigned c = u[0];
    if (c < 0x80) {
        if (!xml_char(c))
            return -1;
        if (code)
            *code = c;
        return 1;
    }
    int n = 0;
    char32_t v = 0;
    // C0 and C1 could only begin overlong forms, F5 and up would pass U+10FFFF, and 80 to BF are
    // continuation bytes, so none of them may lead.
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
        v = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        v = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        v = c & 0x07;
    } else {
        return -1;
    }
    const auto have = end - p;
    for (int i = 1; i < n; ++i) {
        // Tested byte by byte, so a wrong byte already present gives -1 at once; 0 means that what
        // is there could still become a valid character.
        if (i >= have)
            return 0;
        const unsigned b = u[i];
        if ((b & 0xC0) != 0x80)
            return -1;
        // Overlong forms, surrogates and code points past U+10FFFF show in
        // the second byte.
        if (i == 1
            && ((c == 0xE0 && b < 0xA0) || (c == 0xED && b >= 0xA0) || (c == 0xF0 && b < 0x90)
                || (c == 0xF4 && b >= 0x90)))
            return -1;
        v = (v << 6) | (b & 0x3F);
    }
    // Surrogates were refused at the second byte, so for multi-byte input this catches U+FFFE and
    // U+FFFF.
    if (!xml_char(v))
        return -1;
    if (code)
        *code = v;
    return n;
}

bool valid_chars(const char* p, const char* end)
{
    while (p < end) {
        const auto c = static_cast<unsigned char>(*p);
        if (c >= 0x20 && c < 0x80) {
            ++p;
            continue;
        }
        const int n = char_length(p, end);
        // A character cut off by the end counts as invalid too, so the range must not stop in the
        // middle of one.
        if (n <= 0)
            return false;
        p += n;
    }
    return true;
}

// p advances during the scan and stays where it stopped on More or Bad as well, so a caller that
// may retry must keep the start. For "a:b=" the colon is 1 and p ends at '='.
Scan scan_qname(const char*& p, const char* end, std::size_t& colon)
{
    const char* const begin = p;
    colon = std::string_view::npos;
    bool at_start = true;
    while (p < end) {
        const auto c = static_cast<unsigned char>(*p);
        if (c < 0x80) {
            if (c == ':') {
                if (at_start || colon != std::string_view::npos)
                    return Scan::Bad;
                colon = static_cast<std::size_t>(p - begin);
                // The local part must begin with a name-start character again, so "a:1" and "a:="
                // are Bad.
                at_start = true;
                ++p;
                continue;
            }
            if (at_start ? ascii_name_start(c) : ascii_name_char(c)) {
                at_start = false;
                ++p;
                continue;
            }
            return at_start ? Scan::Bad : Scan::Ok;
        }
        char32_t code = 0;
        const int n = char_length(p, end, &code);
        if (n == 0)
            return Scan::More;
        if (n < 0 || !(at_start ? name_start(code) : name_char(code)))
            return Scan::Bad;
        at_start = false;
        p += n;
    }
    // Even a complete-looking name is More here, since the next chunk could continue it.
    return Scan::More;
}

// p must be at the '&', which is skipped unchecked. `size` and `after` are set only on Ok.
Scan reference(const char* p, const char* end, char* out, int& size, const char*& after)
{
    ++p;
    if (p == end)
        return Scan::More;
    if (*p == '#') {
        ++p;
        if (p == end)
            return Scan::More;
        const bool hex = *p == 'x';
        if (hex)
            ++p;
        const char* digits = p;
        char32_t v = 0;
        for (; p < end && *p != ';'; ++p) {
            const char c = *p;
            int d = 0;
            if (c >= '0' && c <= '9')
                d = c - '0';
            else if (hex && c >= 'a' && c <= 'f')
                d = c - 'a' + 10;
            else if (hex && c >= 'A' && c <= 'F')
                d = c - 'A' + 10;
            else
                return Scan::Bad;
            v = v * (hex ? 16 : 10) + static_cast<char32_t>(d);
            // Without the cap a long run of digits could wrap around 32 bits into a valid
            // character. Capped, the next step is at most 0x110000 * 16 + 15, which fits and is
            // capped again.
            if (v > 0x10FFFF)
                v = 0x110000;  // saturates: stays out of range
        }
        if (p == end)
            return Scan::More;
        // No digits at all, as in "&#;" or "&#x;", leaves p at `digits`.
        if (p == digits || !xml_char(v))
            return Scan::Bad;
        size = encode(v, out);
        after = p + 1;
        return Scan::Ok;
    }
    const char* name = p;
    // The longest known names have four letters, so a fifth byte other than ';' settles it as Bad
    // without waiting for more data.
    for (; p < end && *p != ';'; ++p)
        if (p - name >= 4)
            return Scan::Bad;
    if (p == end)
        return Scan::More;
    const std::string_view n(name, static_cast<std::size_t>(p - name));
    char c = 0;
    if (n == "lt")
        c = '<';
    else if (n == "gt")
        c = '>';
    else if (n == "amp")
        c = '&';
    else if (n == "quot")
        c = '"';
    else if (n == "apos")
        c = '\'';
    else
        return Scan::Bad;
    out[0] = c;
    size = 1;
    after = p + 1;
    return Scan::Ok;
}

Scan starts_with(const char* p, const char* end, std::string_view lit)
{
    const auto have = static_cast<std::size_t>(end - p);
    const std::size_t n = have < lit.size() ? have : lit.size();
    // Only the bytes present are compared: "]]" against "]]>" is More, "]a" is Bad.
    if (std::memcmp(p, lit.data(), n) != 0)
        return Scan::Bad;
    return n == lit.size() ? Scan::Ok : Scan::More;
}

const char* find(const char* p, const char* end, std::string_view what)
{
    return static_cast<const char*>(memmem(p, static_cast<std::size_t>(end - p), what.data(), what.size()));
}

// Anything else goes to expat, which knows the rest.
bool plain_declaration(std::string_view d)
{
    std::size_t pos = 0;
    std::vector<std::pair<std::string_view, std::string_view>> items;
    for (;;) {
        const std::size_t spaced = pos;
        while (pos < d.size() && is_space(d[pos]))
            ++pos;
        if (pos == d.size())
            break;
        // Every item needs white space before it, the first included, because the text begins
        // right after "<?xml".
        if (pos == spaced)
            return false;
        const std::size_t name = pos;
        while (pos < d.size() && d[pos] >= 'a' && d[pos] <= 'z')
            ++pos;
        const std::string_view key = d.substr(name, pos - name);
        while (pos < d.size() && is_space(d[pos]))
            ++pos;
        if (pos == d.size() || d[pos] != '=')
            return false;
        ++pos;
        while (pos < d.size() && is_space(d[pos]))
            ++pos;
        if (pos == d.size() || (d[pos] != '"' && d[pos] != '\''))
            return false;
        const char quote = d[pos++];
        const std::size_t close = d.find(quote, pos);
        if (close == std::string_view::npos)
            return false;
        items.emplace_back(key, d.substr(pos, close - pos));
        pos = close + 1;
    }
    // Folds only `a`, so `b` must be given in lower case.
    auto lower_equals = [](std::string_view a, std::string_view b) {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if ((a[i] >= 'A' && a[i] <= 'Z' ? a[i] - 'A' + 'a' : a[i]) != b[i])
                return false;
        return true;
    };
    // Items are taken in the fixed order version, encoding, standalone. A duplicate, unknown or
    // misplaced item is never stepped over, so the final count differs: with standalone before
    // encoding, i stops at 2 of 3 and the answer is false.
    std::size_t i = 0;
    if (i == items.size() || items[i].first != "version" || items[i].second != "1.0")
        return false;
    ++i;
    if (i < items.size() && items[i].first == "encoding") {
        if (!lower_equals(items[i].second, "utf-8"))
            return false;
        ++i;
    }
    if (i < items.size() && items[i].first == "standalone") {
        if (items[i].second != "yes" && items[i].second != "no")
            return false;
        ++i;
    }
    return i == items.size();
}

}  // namespace pelvo::xml_text
