#pragma once

// Escaping of user text placed into the Markdown handover document, so that
// names and notes are shown as typed and never become markup.

#include <string>
#include <string_view>

namespace pelvo {

// Appends `text` to `out`: control characters (U+0000..U+001F,
// U+007F..U+009F) become one space; ! # * < > [ \ ] _ ` { | } get a
// backslash before them; everything else, non-ASCII included, is copied.
// Bytes that are not UTF-8 become U+FFFD.
void append_markdown_text(std::string& out, std::string_view text);

// For a list item that may span lines: split at line feeds (a carriage
// return before one goes too, a final line feed adds no line), escape each
// line and indent continuation lines by two spaces; appended to `out`.
void append_markdown_lines(std::string& out, std::string_view text);

}  // namespace pelvo
