#pragma once

// Small text helpers shared by the collectors: everything they read comes
// from outside, so each works on bytes that may not be valid UTF-8.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/text.h"

namespace pelvo {

// The code points of valid UTF-8, or nothing.
std::optional<std::vector<char32_t>> decode_utf8(std::string_view text);
// Invalid sequences become U+FFFD.
std::string decode_utf8_lossy(std::string_view bytes);
using text::is_valid_utf8;

// Unicode white space removed at both ends (also from invalid UTF-8, whose
// bad bytes are kept as they are).
std::string trim_unicode_space(std::string_view text);
std::string_view trim_ascii_space(std::string_view text);
std::string ascii_lower(std::string_view text);
bool ascii_equal_ignoring_case(std::string_view a, std::string_view b);
bool is_unicode_space(char32_t c);

// The first `count` code points (bytes of invalid UTF-8 count as one each).
std::string cut_to_code_points(std::string_view text, std::size_t count);

// XML character data: the five predefined entities and numeric character
// references are replaced; nothing when a reference is unknown, unclosed or
// not a valid character.
std::optional<std::string> decode_xml_character_data(std::string_view text);
using text::append_utf8;

}  // namespace pelvo
