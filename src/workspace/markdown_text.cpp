#include "workspace/markdown_text.h"

#include <vector>

#include "storage/text.h"

namespace pelvo {

namespace {

bool needs_backslash(char32_t c)
{
    switch (c) {
    case U'!': case U'#': case U'*': case U'<': case U'>': case U'[': case U'\\':
    case U']': case U'_': case U'`': case U'{': case U'|': case U'}':
        return true;
    default:
        return false;
    }
}

}  // namespace

std::string escape_markdown_text(std::string_view text)
{
    // Most values are ASCII: escape them byte by byte without decoding.
    bool ascii = true;
    for (char b : text)
        if (static_cast<unsigned char>(b) >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii) {
        std::string plain;
        plain.reserve(text.size() + 8);
        for (char b : text) {
            const auto c = static_cast<unsigned char>(b);
            if (c < 0x20 || c == 0x7F) {
                plain += ' ';
                continue;
            }
            if (needs_backslash(c))
                plain += '\\';
            plain += b;
        }
        return plain;
    }
    std::u32string out;
    out.reserve(text.size() + 8);
    for (char32_t c : text::to_utf32(text)) {
        if (text::is_control(c)) {
            out += U' ';
            continue;
        }
        if (needs_backslash(c))
            out += U'\\';
        out += c;
    }
    return text::to_utf8(out);
}

std::string escape_markdown_lines(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        std::string_view line = text.substr(start, end - start);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        lines.push_back(line);
        start = end + 1;
    }
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i)
            out += "\n  ";
        out += escape_markdown_text(lines[i]);
    }
    return out;
}

}  // namespace pelvo
