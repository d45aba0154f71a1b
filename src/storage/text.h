#pragma once

// The program's one set of text rules: lengths in Unicode scalar values,
// trimming of the Unicode White_Space set, and the two case-insensitive forms
// (ASCII folding and the Unicode lower-case form compared by code point).

#include <cstddef>
#include <string>
#include <string_view>

namespace pelvo::text {

// Number of Unicode scalar values in well-formed UTF-8.
std::size_t char_count(std::string_view s);

// U+0009..U+000D, U+0020, U+0085, U+00A0, U+1680, U+2000..U+200A, U+2028,
// U+2029, U+202F, U+205F, U+3000.
bool is_white_space(char32_t c);
bool contains_white_space(std::string_view s);

// U+0000..U+001F and U+007F..U+009F.
bool is_control(char32_t c);
bool contains_control(std::string_view s);

// Removes White_Space at both ends.
std::string trim(std::string_view s);
// The same, as a view into `s`.
std::string_view trim_view(std::string_view s);

// A to Z only.
std::string ascii_lower(std::string_view s);
bool ascii_iequal(std::string_view a, std::string_view b);
// Three-way compare of the ASCII-folded forms, by byte.
int ascii_icompare(std::string_view a, std::string_view b);

// Full Unicode lower case (final sigma included).
std::string unicode_lower(std::string_view s);
// Appends the lower-case form; ASCII text (the usual case) without a
// temporary string.
void append_lower(std::string& out, std::string_view s);
// Three-way compare of the lower-case forms by code point (= by UTF-8 byte).
int unicode_icompare(std::string_view a, std::string_view b);

// First `n` scalar values.
std::string take_chars(std::string_view s, std::size_t n);

// UTF-8 decode/encode helpers; invalid bytes decode as U+FFFD.
std::u32string to_utf32(std::string_view s);
std::string to_utf8(std::u32string_view s);
// Appends the UTF-8 form of one code point.
void append_utf8(std::string& out, char32_t c);

// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates
// or values past U+10FFFF).
bool is_valid_utf8(std::string_view bytes);

// A count and its noun: "1 record", "0 records", "3 records".
std::string counted(long long count, std::string_view one, std::string_view many);

// The first line of `rest` without its "\n" or "\r\n"; `rest` moves past it
// (to empty after the last line).
std::string_view take_line(std::string_view& rest);

}  // namespace pelvo::text
