/*
 * Pins down the stored JSON form of Details from both sides. Writing must give one exact text, and
 * reading that text must give back an equal value. The reader also accepts an object without the
 * newer keys and an array of values by position, and turns down everything else tried here with
 * one and the same error.
 */
#include <gtest/gtest.h>

#include "storage/inventory_details.h"

using namespace pelvo;

namespace {

// Holds the characters that need care in JSON: quotes, a newline, a tab, a backslash, a control
// byte and a non-ASCII letter.
Details sample()
{
    Details d;
    d.name = "web-1 - \"SSH\"";
    d.address = "10.0.0.1";
    d.ports = "22, 443";
    d.tags = "prod, Zürich";
    d.notes = "line1\nline2\t\\ end\x01";
    d.protocol = "SSH";
    d.transport = "TCP";
    d.pending_confirmation = true;
    return d;
}

// The eleven keys an object must have. The keys business, protocol, transport and
// pending_confirmation are left out and take defaults.
constexpr const char* kRequiredOnly =
    R"({"name":"a","address":"","version":"","ports":"","parent":"","registrar":"","registered":"","expires":"","cdn":"","tags":"","notes":""})";

}  // namespace

TEST(Details, WritesFixedOrderWithoutBlanksAndReadsBack)
{
    auto text = serialize_details(sample());
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text,
              R"({"name":"web-1 - \"SSH\"","address":"10.0.0.1","version":"","ports":"22, 443","parent":"",)"
              R"("registrar":"","registered":"","expires":"","cdn":"","business":"","tags":"prod, Zürich",)"
              R"("notes":"line1\nline2\t\\ end\u0001","protocol":"SSH","transport":"TCP","pending_confirmation":true})");
    auto back = parse_details(*text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, sample());

    Details bad;
    // A lone UTF-8 lead byte: text that is not valid UTF-8 makes writing fail instead of being
    // stored.
    bad.notes = "\xC3";
    EXPECT_EQ(serialize_details(bad).error().kind, ErrorKind::Json);
}

TEST(Details, ReaderDefaultsAndArrayForm)
{
    auto d = parse_details(std::string(" \r\n") + kRequiredOnly + "\t");
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->name, "a");
    EXPECT_EQ(d->business, "");
    EXPECT_EQ(d->protocol, "");
    EXPECT_FALSE(d->pending_confirmation);

    // Values go by position, so business is the tenth and notes the twelfth. The longer form adds
    // protocol, transport and the flag.
    auto twelve = parse_details(R"(["n","a","v","p","","","","","","b","t","x"])");
    ASSERT_TRUE(twelve.has_value());
    EXPECT_EQ(twelve->notes, "x");
    EXPECT_EQ(twelve->business, "b");
    auto fifteen = parse_details(R"(["n","a","v","p","","","","","","b","t","x","SSH","TCP",true])");
    ASSERT_TRUE(fifteen.has_value());
    EXPECT_TRUE(fifteen->pending_confirmation);
}

TEST(Details, ReaderRefusals)
{
    std::string base = kRequiredOnly;
    // Cuts the closing brace, appends the extra member and closes again, so each case differs from
    // a readable record in that member alone.
    auto with = [&](std::string extra) { return base.substr(0, base.size() - 1) + extra + "}"; };
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"missing notes", R"({"name":"a","address":"","version":"","ports":"","parent":"","registrar":"","registered":"","expires":"","cdn":"","tags":""})"},
        {"unknown key", with(R"(,"colour":"")")},
        {"repeated key", with(R"(,"name":"b")")},
        {"key case", with(R"(,"Protocol":"")")},
        {"null text", with(R"(,"business":null)")},
        {"number text", with(R"(,"protocol":5)")},
        {"string flag", with(R"(,"pending_confirmation":"true")")},
        {"trailing text", base + " x"},
        {"two values", base + base},
        {"byte order mark", "\xEF\xBB\xBF" + base},
        {"eleven values", R"(["n","a","v","p","","","","","","b","t"])"},
        {"sixteen values", R"(["n","a","v","p","","","","","","b","t","x","","",false,""])"},
        {"array flag not bool", R"(["n","a","v","p","","","","","","b","t","x","","","yes"])"},
        {"scalar", R"("text")"},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = parse_details(c.text);
        ASSERT_FALSE(r.has_value());
        EXPECT_EQ(r.error().kind, ErrorKind::Json);
        // The message is the same for each case and repeats nothing of the input.
        EXPECT_EQ(r.error().message(), "JSON data is invalid");
    }
}
