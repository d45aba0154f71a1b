#include "workspace/markdown_text.h"

#include <array>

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

// Which ASCII bytes are not copied as they are.
constexpr auto kMarked = [] {
    std::array<bool, 128> marked{};
    for (int c = 0; c < 0x20; ++c)
        marked[c] = true;
    marked[0x7F] = true;
    for (char c : std::string_view("!#*<>[\\]_`{|}"))
        marked[static_cast<unsigned char>(c)] = true;
    return marked;
}();

// Decodes first, so that bytes that are not UTF-8 become U+FFFD.
void append_unicode(std::string& out, std::string_view text)
{
    std::u32string escaped;
    escaped.reserve(text.size() + 8);
    for (char32_t c : text::to_utf32(text)) {
        if (text::is_control(c)) {
            escaped += U' ';
            continue;
        }
        if (needs_backslash(c))
            escaped += U'\\';
        escaped += c;
    }
    out += text::to_utf8(escaped);
}

}  // namespace

void append_markdown_text(std::string& out, std::string_view text)
{
    // Most values are ASCII: copy the runs between marked bytes as they are.
    const std::size_t base = out.size();
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            out.resize(base);
            append_unicode(out, text);
            return;
        }
        if (!kMarked[c])
            continue;
        out.append(text.data() + run, i - run);
        if (c < 0x20 || c == 0x7F) {
            out += ' ';
        } else {
            out += '\\';
            out += static_cast<char>(c);
        }
        run = i + 1;
    }
    out.append(text.data() + run, text.size() - run);
}

void append_markdown_lines(std::string& out, std::string_view text)
{
    std::size_t start = 0;
    bool first = true;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        std::string_view line = text.substr(start, end == std::string_view::npos ? end : end - start);
        if (end != std::string_view::npos && line.ends_with('\r'))
            line.remove_suffix(1);
        if (!first)
            out += "\n  ";
        append_markdown_text(out, line);
        first = false;
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
}

}  // namespace pelvo
