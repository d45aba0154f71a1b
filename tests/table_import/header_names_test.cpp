// Header names made unique without regard to ASCII case: the comparison
// folds eight bytes a step, then byte by byte, a block at a time.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "table_import/table_text.h"

namespace pelvo {
namespace {

std::string swapped_case(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        else if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

TEST(HeaderNames, NamesThatDifferOnlyInCaseAreNumberedAtEveryLetterAndLength)
{
    std::string long_name;
    while (long_name.size() < 4100)
        long_name += "Zebra AZ-az ";
    long_name += "Z";
    const std::string names[] = {
        "Zz",                          // shorter than a step
        "ZZZZZZZZ",                    // one step: the last letter
        "AAAAAAAA",                    // one step: the first letter
        "zzzzzzzz",
        "Zone Zulu Z",                 // a step and a tail
        "ABCDEFGHIJKLMNOPQRSTUVWXYZ",  // every letter, in steps and tail
        long_name,                     // past one block
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(name.substr(0, 26));
        const std::string other = swapped_case(name);
        auto named = unique_headers({name, other});
        ASSERT_TRUE(named.has_value());
        EXPECT_EQ(named->at(0), name);
        EXPECT_EQ(named->at(1), other + " (2)");
    }
    // The bytes beside the letters are no letters: these stay as they are.
    auto apart = unique_headers({"@[`{@[`{@", "`{@[`{@[`", "\xC3\x81\xC3\x9A\xC3\x81\xC3\x9A", "\xC3\xA1\xC3\xBA\xC3\xA1\xC3\xBA"});
    ASSERT_TRUE(apart.has_value());
    EXPECT_EQ(*apart, (std::vector<std::string>{"@[`{@[`{@", "`{@[`{@[`", "\xC3\x81\xC3\x9A\xC3\x81\xC3\x9A",
                                                "\xC3\xA1\xC3\xBA\xC3\xA1\xC3\xBA"}));
}

// Asked to stop, the naming ends at the next name, also where no name is
// met twice.
TEST(HeaderNames, AStopEndsTheNamingOfNamesMetOnce)
{
    ImportProgress stopped;
    stopped.cancel = true;
    auto none = unique_headers({"Name", "IP", "Ports"}, &stopped);
    ASSERT_FALSE(none.has_value());
    EXPECT_EQ(none.error().kind, ImportFileErrorKind::Cancelled);
}

}  // namespace
}  // namespace pelvo
