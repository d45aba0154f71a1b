#pragma once

// The character level of the XML tokenizer: UTF-8 that is an XML
// character, names, references. Each answers More when the data ends before
// it can tell, so a chunk's end never reads as an error.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pelvo::xml_text {

enum class Scan { Ok, More, Bad };

// Length of the character at p when it is an XML character (1 to 4), 0 when
// the data ends inside it, -1 when it is not one (bad UTF-8, a control
// byte, a surrogate, U+FFFE or U+FFFF).
int char_length(const char* p, const char* end, char32_t* code = nullptr);

// Whether [p, end) holds XML characters only.
bool valid_chars(const char* p, const char* end);

// A qualified name from p (NCName, optionally "prefix:" before it); p moves
// past it and `colon` is the colon's offset or npos. Ok once a byte that
// cannot continue the name follows it.
Scan scan_qname(const char*& p, const char* end, std::size_t& colon);

// ASCII name bytes: 1 may start a name, 2 may continue one.
inline constexpr auto kNameBytes = [] {
    std::array<std::uint8_t, 256> t{};
    for (int c = 'a'; c <= 'z'; ++c)
        t[static_cast<std::size_t>(c)] = 3;
    for (int c = 'A'; c <= 'Z'; ++c)
        t[static_cast<std::size_t>(c)] = 3;
    t['_'] = 3;
    for (int c = '0'; c <= '9'; ++c)
        t[static_cast<std::size_t>(c)] = 2;
    t['-'] = t['.'] = 2;
    return t;
}();

// scan_qname for the usual plain ASCII name without a prefix, inline.
inline Scan scan_name(const char*& p, const char* end, std::size_t& colon)
{
    const auto byte = [](const char* at) { return kNameBytes[static_cast<unsigned char>(*at)]; };
    const char* q = p;
    std::size_t at = std::string_view::npos;
    for (int part = 0; part < 2; ++part) {
        if (q == end || !(byte(q) & 1))
            return scan_qname(p, end, colon);
        ++q;
        while (q < end && (byte(q) & 2))
            ++q;
        if (q < end && *q == ':' && part == 0) {
            at = static_cast<std::size_t>(q - p);
            ++q;
            continue;
        }
        break;
    }
    if (q == end || *q == ':' || static_cast<unsigned char>(*q) >= 0x80)
        return scan_qname(p, end, colon);
    colon = at;
    p = q;
    return Scan::Ok;
}

// The reference at p ('&'): its text in UTF-8 into `out` (up to 4 bytes)
// and the byte after its ';'. Only the five predefined entities and
// character references of XML characters are known.
Scan reference(const char* p, const char* end, char* out, int& size, const char*& after);

// The first byte from p that is '<', '&', `third`, a control byte (CR among
// them) or the start of a multi-byte character. Sixteen bytes at a time with
// SSE2, which every x86-64 has.
[[gnu::always_inline]] inline const char* stop_byte(const char* p, const char* end, char third)
{
#if defined(__SSE2__)
    const __m128i lt = _mm_set1_epi8('<');
    const __m128i amp = _mm_set1_epi8('&');
    const __m128i t = _mm_set1_epi8(third);
    const __m128i space = _mm_set1_epi8(0x20);
    while (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        // Signed: bytes from 0x80 up count as below the space too.
        const __m128i m = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, lt), _mm_cmpeq_epi8(v, amp)),
                                       _mm_or_si128(_mm_cmpeq_epi8(v, t), _mm_cmplt_epi8(v, space)));
        if (const int bits = _mm_movemask_epi8(m))
            return p + __builtin_ctz(static_cast<unsigned>(bits));
        p += 16;
    }
#endif
    while (p < end) {
        const auto c = static_cast<unsigned char>(*p);
        if (c == '<' || c == '&' || c == static_cast<unsigned char>(third) || c < 0x20 || c >= 0x80)
            break;
        ++p;
    }
    return p;
}

// The first byte character data cannot simply pass over (']' of "]]>"
// among them).
[[gnu::always_inline]] inline const char* text_stop(const char* p, const char* end)
{
    return stop_byte(p, end, ']');
}

// The same within an attribute value quoted by `quote`.
[[gnu::always_inline]] inline const char* value_stop(const char* p, const char* end, char quote)
{
    return stop_byte(p, end, quote);
}

inline bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Whether [p, end) starts with `lit`; More when it ends inside a match.
Scan starts_with(const char* p, const char* end, std::string_view lit);
// The first `what` in [p, end), or nullptr.
const char* find(const char* p, const char* end, std::string_view what);

// Whether an XML declaration's text (after "<?xml", before "?>") is one
// the tokenizer reads itself: version 1.0, UTF-8 or no encoding.
bool plain_declaration(std::string_view text);

#if defined(__SSE2__)
[[gnu::always_inline]] inline bool same_block(const char* a, const char* b)
{
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
    const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
    return _mm_movemask_epi8(_mm_cmpeq_epi8(x, y)) == 0xFFFF;
}
#endif

// Equality of two texts without a library call: from sixteen bytes on,
// sixteen at a time, the last block first (names differ most at their
// end); shorter ones by words.
[[gnu::always_inline]] inline bool same(std::string_view a, std::string_view b)
{
    const std::size_t n = a.size();
    if (n != b.size())
        return false;
#if defined(__SSE2__)
    if (n >= 16) {
        if (!same_block(a.data() + n - 16, b.data() + n - 16))
            return false;
        for (std::size_t i = 0; i + 16 < n; i += 16)
            if (!same_block(a.data() + i, b.data() + i))
                return false;
        return true;
    }
#endif
    // Shorter: the first and the last few bytes, overlapping, so that the
    // usual short name takes no loop.
    const auto word = [](const char* p, auto size) {
        decltype(size) v = 0;
        std::memcpy(&v, p, sizeof v);
        return v;
    };
    const char* x = a.data();
    const char* y = b.data();
    if (n >= 8) {
        for (std::size_t i = 0; i + 8 < n; i += 8)
            if (word(x + i, std::uint64_t{}) != word(y + i, std::uint64_t{}))
                return false;
        return word(x + n - 8, std::uint64_t{}) == word(y + n - 8, std::uint64_t{});
    }
    if (n >= 4)
        return word(x, std::uint32_t{}) == word(y, std::uint32_t{})
               && word(x + n - 4, std::uint32_t{}) == word(y + n - 4, std::uint32_t{});
    if (n >= 2)
        return word(x, std::uint16_t{}) == word(y, std::uint16_t{})
               && word(x + n - 2, std::uint16_t{}) == word(y + n - 2, std::uint16_t{});
    return n == 0 || *x == *y;
}

}  // namespace pelvo::xml_text
