/*
 * Decodes, trims, cuts and compares text that may be broken UTF-8. The functions that care about
 * code points share read_code_point, which returns the length to step by, or 0 for a bad sequence,
 * and each caller decides what 0 means. Strict decoding gives up, while the lossy decoder, the
 * trimmer's scan for the end and the cutter step over one byte and go on, so their loops move
 * forward on any input. The ASCII helpers and the XML reference decoder work on bytes directly and
 * leave non-ASCII bytes as they are.
 */
#include "discovery/text_rules.h"

#include <charconv>

namespace pelvo {

namespace {

// Length of the valid UTF-8 sequence at `i` and its code point, or 0.
std::size_t read_code_point(std::string_view text, std::size_t i, char32_t& out)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char b0 = byte(i);
    if (b0 < 0x80) {
        out = b0;
        return 1;
    }
    std::size_t length = 0;
    char32_t c = 0;
    // C0 and C1 could start only overlong forms, and F5 and above only values past U+10FFFF, so
    // none of them is accepted as a lead byte.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        c = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        c = b0 & 0x0F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        c = b0 & 0x07;
    } else {
        return 0;
    }
    // Checked before the loop, so a sequence cut off at the end of the text is bad and is not read
    // past.
    if (i + length > text.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const unsigned char b = byte(i + k);
        if ((b & 0xC0) != 0x80)
            return 0;
        // Each trailing byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        c = (c << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF.
    if ((length == 3 && c < 0x800) || (length == 4 && (c < 0x10000 || c > 0x10FFFF)) || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    out = c;
    return length;
}

}  // namespace

std::optional<std::vector<char32_t>> decode_utf8(std::string_view text)
{
    std::vector<char32_t> points;
    points.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t c = 0;
        const std::size_t n = read_code_point(text, i, c);
        if (n == 0)
            return std::nullopt;
        points.push_back(c);
        i += n;
    }
    return points;
}

std::string decode_utf8_lossy(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        char32_t c = 0;
        const std::size_t n = read_code_point(bytes, i, c);
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            // One byte is skipped per failure, so a broken sequence may give several replacement
            // marks: E2 82 alone gives two.
            ++i;
        } else {
            out.append(bytes.substr(i, n));
            i += n;
        }
    }
    return out;
}

bool is_unicode_space(char32_t c)
{
    // The White_Space property.
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

std::string trim_unicode_space(std::string_view text)
{
    std::size_t begin = 0;
    while (begin < text.size()) {
        char32_t c = 0;
        const std::size_t n = read_code_point(text, begin, c);
        if (n == 0 || !is_unicode_space(c))
            break;
        begin += n;
    }
    std::size_t end = begin;
    // Trailing blanks are found by scanning forward, as sequences are decoded from their lead
    // byte. kept_end moves only past non-blank points, so "a b " finishes with end at 4 and
    // kept_end at 3.
    std::size_t kept_end = begin;
    while (end < text.size()) {
        char32_t c = 0;
        std::size_t n = read_code_point(text, end, c);
        // A bad byte counts as non-blank, which keeps it in the result.
        if (n == 0) {
            n = 1;
            c = 0xFFFD;
        }
        end += n;
        if (!is_unicode_space(c))
            kept_end = end;
    }
    return std::string(text.substr(begin, kept_end - begin));
}

std::string_view trim_ascii_space(std::string_view text)
{
    constexpr std::string_view blanks = " \t\n\r\f\v";
    const auto begin = text.find_first_not_of(blanks);
    if (begin == std::string_view::npos)
        return {};
    const auto end = text.find_last_not_of(blanks);
    return text.substr(begin, end - begin + 1);
}

std::string ascii_lower(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

bool ascii_equal_ignoring_case(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && ascii_lower(a) == ascii_lower(b);
}

std::string cut_to_code_points(std::string_view text, std::size_t count)
{
    std::size_t i = 0;
    for (std::size_t kept = 0; kept < count && i < text.size(); ++kept) {
        char32_t c = 0;
        const std::size_t n = read_code_point(text, i, c);
        i += n == 0 ? 1 : n;
    }
    return std::string(text.substr(0, i));
}

std::optional<std::string> decode_xml_character_data(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t amp = text.find('&', i);
        if (amp == std::string_view::npos) {
            out.append(text.substr(i));
            break;
        }
        out.append(text.substr(i, amp - i));
        const std::size_t semi = text.find(';', amp + 1);
        const std::size_t next_amp = text.find('&', amp + 1);
        // An ampersand before the semicolon means that the first reference was not closed, as in
        // "a & b &lt; c".
        if (semi == std::string_view::npos || (next_amp != std::string_view::npos && next_amp < semi))
            return std::nullopt;
        const std::string_view name = text.substr(amp + 1, semi - amp - 1);
        if (name == "lt") {
            out += '<';
        } else if (name == "gt") {
            out += '>';
        } else if (name == "amp") {
            out += '&';
        } else if (name == "apos") {
            out += '\'';
        } else if (name == "quot") {
            out += '"';
        } else if (name.size() >= 2 && name[0] == '#') {
            // Only a small x marks hexadecimal; with a capital X the digits start with a letter
            // and the base-10 parse refuses them.
            const bool hex = name[1] == 'x';
            const std::string_view digits = name.substr(hex ? 2 : 1);
            // Eight digits stay within 32 bits even in hexadecimal (FFFFFFFF), so the value fits
            // unsigned long on every platform.
            if (digits.empty() || digits.size() > 8)
                return std::nullopt;
            unsigned long value = 0;
            const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, hex ? 16 : 10);
            // from_chars stops at the first foreign character, so the end check is what refuses
            // "12z".
            if (error != std::errc() || end != digits.data() + digits.size())
                return std::nullopt;
            // The XML Char production.
            const bool allowed = value == 0x9 || value == 0xA || value == 0xD || (value >= 0x20 && value <= 0xD7FF) ||
                                 (value >= 0xE000 && value <= 0xFFFD) || (value >= 0x10000 && value <= 0x10FFFF);
            if (!allowed)
                return std::nullopt;
            append_utf8(out, static_cast<char32_t>(value));
        } else {
            return std::nullopt;
        }
        i = semi + 1;
    }
    return out;
}

}  // namespace pelvo
