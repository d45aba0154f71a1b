// The strict reader every stored JSON record passes through.

#include <gtest/gtest.h>

#include "storage/json_text.h"

using pelvo::json_text::parse_strict;

TEST(StrictJson, RefusesAMemberNameGivenTwiceInAnyObject)
{
    struct Case {
        const char* text;
        bool readable;
    };
    const Case cases[] = {
        {R"({"a":1,"b":2})", true},
        {R"({"a":1,"a":2})", false},
        {R"({"a":1,"\u0061":2})", false},  // the same name, escaped
        {R"({"a":{"b":1,"b":1}})", false},
        {R"([{"a":1},{"a":1,"a":2}])", false},
        {R"({"a":{"a":1},"b":{"a":2}})", true},  // one name in several objects
        {R"([{"a":1},{"a":2}])", true},
        {R"({"a":[1,1],"b":{}})", true},
        {R"({"a":{},"a":{}})", false},
        {"\xEF\xBB\xBF{}", false},
        {R"({"a":1)", false},
        {" [] ", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parse_strict(c.text).has_value(), c.readable);
    }
}
