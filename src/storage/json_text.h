#pragma once

// Exact JSON texts for the records stored as JSON (fixed member order, no
// blanks), and a strict reader that refuses repeated member names.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace pelvo::json_text {

// Appends `s` as a JSON string: quote, backslash and control characters
// escaped, everything else as UTF-8. False (nothing appended) when `s` is not
// well-formed UTF-8.
bool append_string(std::string& out, std::string_view s);

// One JSON value, optionally surrounded by blank, tab, CR or LF, nothing else.
// A member name given twice in any object makes the text unreadable, and so
// does a byte order mark.
std::optional<nlohmann::json> parse_strict(std::string_view text);

}  // namespace pelvo::json_text
