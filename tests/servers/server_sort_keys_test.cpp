/*
 * Checks the two comparisons behind sorting by address and by custom value, using tables of pairs
 * with the exact result -1, 0 or 1. Each pair is also compared the other way round, since a sort
 * needs both directions to agree.
 */
#include <gtest/gtest.h>

#include "main/servers/server_sort_keys.h"

using namespace pelvo;

namespace {

// A comparison takes each text along with the key made from it, so a key must never be paired with
// another text.
int ip_cmp(std::string_view a, std::string_view b) { return compare_address_text(a, address_key(a), b, address_key(b)); }
int custom_cmp(std::string_view a, std::string_view b)
{
    return compare_custom_values(a, custom_number(a), b, custom_number(b));
}

}  // namespace

TEST(ServerSortKeys, Addresses)
{
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    // IPv4 comes before IPv6, and both before text that is no address. Text is compared without
    // case.
    const Case cases[] = {
        {"10.0.0.9", "10.0.0.10", -1},
        {"192.168.1.1", "10.0.0.1", 1},
        {"255.255.255.255", "::1", -1},
        {"::1", "::2", -1},
        {"2001:db8::1", "::1", 1},
        {"10.0.0.1", "10.0.0.1", 0},
        {"web", "WEB", 0},
        {"10.0.0.1", "host", -1},
        {"::1", "host", -1},
        {" 10.0.0.1", "10.0.0.1", 1},  // untrimmed: the blank one is text
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(ip_cmp(c.a, c.b), c.expected);
        EXPECT_EQ(ip_cmp(c.b, c.a), -c.expected);
    }
}

TEST(ServerSortKeys, CustomValues)
{
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    // "nan" counts as text, or it would come before "abc". "+2" is read as a number, blanks around
    // a number are ignored, and "-0" sorts just before "0".
    const Case cases[] = {
        {"9.5", "10", -1}, {"10", "", -1},   {"", "abc", -1},  {"-0", "0", -1},   {" 3 ", "3", 0},
        {"+2", "3", -1},   {"1e3", "999", 1}, {"inf", "1", 1}, {"nan", "abc", 1}, {"ABC", "abc", 0},
        {"0x10", "1", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(custom_cmp(c.a, c.b), c.expected);
        EXPECT_EQ(custom_cmp(c.b, c.a), -c.expected);
    }
}
