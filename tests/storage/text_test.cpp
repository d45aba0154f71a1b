/*
 * Checks the text helpers on UTF-8 input: counting and cutting by character, trimming, case
 * folding, counted nouns and the validity check. Most tests are tables of input and expected
 * result, with SCOPED_TRACE naming the failing row where the message would not show it. Bytes that
 * are not ASCII are written as escapes where the exact sequence matters.
 */
#include <gtest/gtest.h>

#include "storage/text.h"

using namespace pelvo;

TEST(Text, CountsScalarValuesNotBytes)
{
    EXPECT_EQ(text::char_count(""), 0u);
    EXPECT_EQ(text::char_count("abc"), 3u);
    // The ü takes two bytes, so the text has 7 bytes but 6 characters.
    EXPECT_EQ(text::char_count("Zürich"), 6u);
    EXPECT_EQ(text::char_count("日本"), 2u);
    EXPECT_EQ(text::char_count("😀"), 1u);
    EXPECT_EQ(text::take_chars("日本語", 2), "日本");
}

TEST(Text, TrimsUnicodeWhiteSpaceOnly)
{
    struct Case {
        const char* name;
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"ascii", "  a b \t\n", "a b"},
        {"nbsp and ideographic", "\u00A0\u3000name\u2003", "name"},
        {"nel and line sep", "\u0085x\u2028", "x"},
        {"zero width space is not white space", "\u200Bx", "\u200Bx"},
        {"all white", " \u00A0 ", ""},
        {"visible ends keep what lies between", "a \u00A0\t b", "a \u00A0\t b"},
        {"a broken sequence inside is kept", "a\xC3 b", "a\xC3 b"},
        {"white space after a multibyte letter", "\u00E9t\u00E9\u2003", "\u00E9t\u00E9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(text::trim(c.in), c.out);
    }
}

TEST(Text, CaseForms)
{
    EXPECT_TRUE(text::ascii_iequal("Prod", "pROD"));
    // The ASCII comparison folds only A to Z, so letters such as Ä match only themselves.
    EXPECT_FALSE(text::ascii_iequal("Ä", "ä"));
    EXPECT_LT(text::ascii_icompare("apple", "Banana"), 0);
    EXPECT_EQ(text::unicode_lower("ÄRGER"), "ärger");
    // A capital sigma at the end of a word becomes ς, not σ, so lowercasing has to look at the
    // neighbouring letters.
    EXPECT_EQ(text::unicode_lower("ΟΔΟΣ"), "οδος");
    // One character becomes two here, and 2 bytes become 3, so the result can be longer than the
    // input.
    EXPECT_EQ(text::unicode_lower("\u0130"), "i\u0307");
    EXPECT_EQ(text::unicode_icompare("Éclair", "éCLAIR"), 0);
}

// A count reads in the singular for one only.
TEST(Text, CountedNounsAgreeWithTheCount)
{
    struct Case {
        long long count;
        const char* text;
    };
    const Case cases[] = {{0, "0 records"}, {1, "1 record"}, {2, "2 records"}, {11, "11 records"}, {-1, "-1 records"}};
    for (const auto& c : cases)
        EXPECT_EQ(text::counted(c.count, "record", "records"), c.text);
    EXPECT_EQ(text::counted(1, "business", "businesses"), "1 business");
    EXPECT_EQ(text::counted(3, "business", "businesses"), "3 businesses");
}

// A fault is found wherever it sits: among the first bytes, after a long
// ASCII run read eight bytes at a time, or cut off at the very end.
TEST(Text, Utf8CheckFindsFaultsAnywhere)
{
    // 21 letters make two full groups of eight and five left over, so what follows the run does
    // not start on a group boundary.
    const std::string run(21, 'a');
    struct Case {
        std::string bytes;
        bool valid;
    };
    const Case cases[] = {
        {"", true},
        {run, true},
        {run + "Zürich" + run + "日本😀", true},
        {"\x80" + run, false},
        {run + "\xC0\xAF", false},           // overlong
        {run + "\xED\xA0\x80" + run, false}, // surrogate
        {run + "\xF4\x90\x80\x80", false},   // past U+10FFFF
        {run + "\xE6\x97", false},           // cut off
        {run + "\xFF" + run, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.size());
        // The second bound lets the empty text run only once, with no shift.
        for (std::size_t skip = 0; skip < 8 && skip <= c.bytes.size(); ++skip) {
            // Every alignment of the ASCII run before the fault.
            const std::string bytes = std::string(skip, 'x') + c.bytes;
            EXPECT_EQ(text::is_valid_utf8(bytes), c.valid) << skip;
        }
    }
}
