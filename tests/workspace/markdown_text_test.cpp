/*
 * Checks the two functions that append escaped text to a Markdown string, one flattening it to a
 * single line and one keeping its line breaks. Tables pair inputs with exact outputs, run through
 * helpers that append to an empty string. The last test uses those same helpers as its reference
 * for appending after existing text.
 */
#include <gtest/gtest.h>

#include "workspace/markdown_text.h"

using namespace pelvo;

namespace {

std::string escaped(std::string_view in)
{
    std::string out;
    append_markdown_text(out, in);
    return out;
}

std::string escaped_lines(std::string_view in)
{
    std::string out;
    append_markdown_lines(out, in);
    return out;
}

}  // namespace

TEST(MarkdownText, EscapesMarkupAndFlattensControls)
{
    struct Case {
        const char* name;
        // A std::string, because one input holds a NUL byte, where a C string would end.
        std::string in;
        std::string out;
    };
    // Each control character becomes one space, so CRLF gives two, while the two bytes C2 85 are
    // one character and give one. Literals are split before "b" because a hex escape would take it
    // as another digit.
    const Case cases[] = {
        {"exclamation", "a!b", "a\\!b"},
        {"number sign", "#1", "\\#1"},
        {"asterisk", "*bold*", "\\*bold\\*"},
        {"less-than", "<b>", "\\<b\\>"},
        {"square brackets", "[x](y)", "\\[x\\](y)"},
        {"backslash", "a\\b", "a\\\\b"},
        {"underscore", "web_01", "web\\_01"},
        {"grave accent", "`code`", "\\`code\\`"},
        {"curly brackets", "{x}", "\\{x\\}"},
        {"vertical line", "a|b", "a\\|b"},
        {"left alone", "a.b-c+d (e) ~f ^g $h %i &j =k :l /m", "a.b-c+d (e) ~f ^g $h %i &j =k :l /m"},
        {"tab", "a\tb", "a b"},
        {"line feed", "a\nb", "a b"},
        {"carriage return", "a\r\nb", "a  b"},
        {"nul and delete", std::string("a\0b\x7f", 4), "a b "},
        {"C1 control", "a\xC2\x85" "b", "a b"},
        {"non-ASCII", "Müller · 東京 🙂", "Müller · 東京 🙂"},
        {"no-break space kept", "a\xC2\xA0" "b", "a\xC2\xA0" "b"},
        {"invalid byte", "a\xFF" "b", "a\xEF\xBF\xBD" "b"},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(escaped(c.in), c.out);
    }
}

TEST(MarkdownText, MultiLineTextIndentsContinuationLines)
{
    struct Case {
        const char* name;
        const char* in;
        const char* out;
    };
    // Here CRLF counts as one break and a lone CR as a space. In "a\n\nb" the blank line gets the
    // two-space indent as well, which keeps the text inside a "- " list item.
    const Case cases[] = {
        {"one line", "web *front*", "web \\*front\\*"},
        {"two lines", "first\nsecond_line", "first\n  second\\_line"},
        {"CRLF", "first\r\nsecond", "first\n  second"},
        {"lone CR", "first\rsecond", "first second"},
        {"final line feed adds no line", "first\n", "first"},
        {"blank line kept", "a\n\nb", "a\n  \n  b"},
        {"tab inside a line", "a\tb\nc", "a b\n  c"},
        {"only a line feed", "\n", ""},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(escaped_lines(c.in), c.out);
    }
}

// Appending after text gives what appending to nothing gives, after what was there,
// also when a non-ASCII byte turns up after marked bytes were written.
TEST(MarkdownText, AppendingKeepsWhatWasThere)
{
    for (const std::string in : {"a*b", "a*b\xFF" "c_d", "Müller_x", "l1\r\nl2_\n", ""}) {
        SCOPED_TRACE(in);
        std::string text = "- x: ";
        append_markdown_text(text, in);
        EXPECT_EQ(text, "- x: " + escaped(in));
        std::string lines = "- x: ";
        append_markdown_lines(lines, in);
        EXPECT_EQ(lines, "- x: " + escaped_lines(in));
    }
    // The "#" already there stays bare, though the same character would be escaped if it were
    // appended.
    std::string text = "#";
    append_markdown_text(text, "a*\xFF");
    EXPECT_EQ(text, "#a\\*\xEF\xBF\xBD");
}
