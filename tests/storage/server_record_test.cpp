// The server record the list keeps: every text comes back as given, equal
// texts make equal records, and a record written again over an earlier one
// is the same as a new one.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "storage/server_record.h"
#include "support/server_texts.h"

using namespace pelvo;

namespace {

using Owned = test::OwnedServerTexts;

// Compares every text of a record with its source. The lists are checked twice, as a whole through
// strings() and value by value through the index operator, which are separate ways to reach the
// same texts.
void expect_holds(const ServerRecord& r, std::int64_t id, const Owned& o)
{
    EXPECT_EQ(r.id, id);
    EXPECT_EQ(r.name(), o.name);
    EXPECT_EQ(r.ip_address(), o.ip);
    EXPECT_EQ(r.ports(), o.ports);
    EXPECT_EQ(r.environment(), o.environment);
    EXPECT_EQ(r.status(), o.status);
    EXPECT_EQ(r.purpose(), o.purpose);
    EXPECT_EQ(r.tags().strings(), o.tags);
    EXPECT_EQ(r.custom_values().strings(), o.custom);
    // A wrong size ends this helper here, so the loop never indexes past the end of the record's
    // values.
    ASSERT_EQ(r.custom_values().size(), o.custom.size());
    for (std::size_t i = 0; i < o.custom.size(); ++i)
        EXPECT_EQ(r.custom_values()[i], o.custom[i]);
}

// Builds n different texts, so a value that lands in the wrong place is noticed: numbered("t", 3)
// gives t0, t1 and t2.
std::vector<std::string> numbered(const std::string& prefix, std::size_t n)
{
    std::vector<std::string> out;
    for (std::size_t i = 0; i < n; ++i)
        out.push_back(prefix + std::to_string(i));
    return out;
}

// The case keeps the strings themselves, so the texts a record is built from stay alive while it
// is checked.
struct Case {
    const char* name;
    Owned texts;
};

std::vector<Case> cases()
{
    // The overwrite test takes the usual texts by index as all[1], so that case has to stay
    // second. The large sizes pass 16-bit limits: 40,000 tags are more than 32,767, and a name of
    // 70,000 bytes puts the texts after it beyond 65,535. In the multibyte texts, a digit or a
    // letter from a to f straight after a hex escape would be read as part of it.
    return {
        {"all empty", {}},
        {"usual", {"web-1", "10.0.0.1", "22, 443", "production", "active", "a purpose", {"prod", "web"}, {"x", "", "y"}}},
        {"empty texts between full ones", {"", "10.0.0.1", "", "production", "", "p", {"t"}, {"", "", "z", ""}}},
        {"only empty custom values", {.custom = {"", "", ""}}},
        {"multibyte UTF-8",
         {"\xE6\x9C\x8D\xE5\x8A\xA1\xE5\x99\xA8", "fe80::1", "22", "\xC3\xA9t\xC3\xA9", "\xF0\x9F\x9F\xA2", "caf\xC3\xA9",
          {"\xE5\xA4\x87\xE6\xB3\xA8", "na\xC3\xAFve"}, {"\xE2\x82\xAC 5", "\xD0\x9F\xD1\x80\xD0\xB8"}}},
        {"many tags and custom values", {.name = "n", .tags = numbered("tag-", 300), .custom = numbered("value ", 500)}},
        {"more tags than a short count holds", {.name = "n", .tags = numbered("t", 40'000), .custom = {"c"}}},
        {"texts longer than a short offset reaches",
         {std::string(70'000, 'n'), "10.0.0.1", "22", "e", "s", std::string(3, 'p'), {"a"}, {std::string(66'000, 'v')}}},
    };
}

}  // namespace

TEST(ServerRecord, GivesBackItsTexts)
{
    for (const auto& c : cases()) {
        SCOPED_TRACE(c.name);
        const ServerRecord r(42, c.texts.views());
        expect_holds(r, 42, c.texts);
        const ServerRecord copy = r;
        EXPECT_EQ(copy, r);
        expect_holds(copy, 42, c.texts);
        // The move takes from a second copy, because r is still needed for the comparison at the
        // end of the loop.
        ServerRecord source = r;
        ServerRecord moved(std::move(source));
        expect_holds(moved, 42, c.texts);
        // The target starts with its own id and name, so the move assignment has to replace
        // contents, not just fill an empty record.
        ServerRecord assigned(7, {.name = "old"});
        assigned = std::move(moved);
        expect_holds(assigned, 42, c.texts);
        // A record's own texts() must be complete enough to build an equal record from it.
        const ServerRecord again(42, r.texts());
        EXPECT_EQ(again, r);
    }
    const ServerRecord empty;
    // A default record equals one with id 0 and no texts, so both ways of making an empty record
    // agree.
    EXPECT_EQ(empty, ServerRecord(0, {}));
    EXPECT_TRUE(empty.tags().empty());
    EXPECT_TRUE(empty.custom_values().empty());
}

// Records are equal only when the id and every text, in its place, are.
TEST(ServerRecord, EqualWhenIdAndTextsAre)
{
    const Owned base{"ab", "10.0.0.1", "22", "e", "s", "p", {"t1", "t2"}, {"c1", ""}};
    const ServerRecord r(1, base.views());
    struct Change {
        const char* name;
        std::int64_t id;
        Owned texts;
    };
    const Change changes[] = {
        {"other id", 2, base},
        {"a letter moved to the next text", 1, {"a", "b10.0.0.1", "22", "e", "s", "p", {"t1", "t2"}, {"c1", ""}}},
        {"a tag fewer", 1, {"ab", "10.0.0.1", "22", "e", "s", "p", {"t1"}, {"c1", ""}}},
        {"a tag became a custom value", 1, {"ab", "10.0.0.1", "22", "e", "s", "p", {"t1"}, {"t2", "c1", ""}}},
        {"an empty custom value more", 1, {"ab", "10.0.0.1", "22", "e", "s", "p", {"t1", "t2"}, {"c1", "", ""}}},
        {"other custom value", 1, {"ab", "10.0.0.1", "22", "e", "s", "p", {"t1", "t2"}, {"c1", "x"}}},
    };
    EXPECT_EQ(r, ServerRecord(1, base.views()));
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        EXPECT_NE(r, ServerRecord(c.id, c.texts.views()));
    }
    // A list compares by its texts alone, so the different id 9 makes no difference here.
    EXPECT_EQ(r.tags(), ServerRecord(9, base.views()).tags());
    EXPECT_NE(r.tags(), r.custom_values());
}

// A record takes new texts in the memory it has, whatever it held before,
// including texts that are its own.
TEST(ServerRecord, WrittenOverAnEarlierRecordIsANewRecord)
{
    const auto all = cases();
    // Each of the eight cases is written over each of them, itself included, which makes 64 pairs
    // and covers growing, shrinking and staying the same size.
    for (const auto& before : all)
        for (const auto& after : all) {
            SCOPED_TRACE(std::string(before.name) + " -> " + after.name);
            ServerRecord r(1, before.texts.views());
            r.assign(2, after.texts.views());
            expect_holds(r, 2, after.texts);
            EXPECT_EQ(r, ServerRecord(2, after.texts.views()));
        }

    // Texts as long as before are written into the memory the record has.
    ServerRecord r(3, all[1].texts.views());
    // The address is kept to show later that no new memory was taken. EXPECT_EQ on two char
    // pointers compares the addresses, not the characters.
    const char* memory = r.name().data();
    Owned same_size = all[1].texts;
    // Both changes keep the length, five bytes for the name and one for the custom value, so the
    // new texts fit exactly where the old ones are.
    same_size.name = "web-2";
    same_size.custom[0] = "X";
    r.assign(4, same_size.views());
    EXPECT_EQ(r.name().data(), memory);
    expect_holds(r, 4, same_size);

    r.assign(3, all[1].texts.views());
    // Source and target are the same memory here, so the texts must survive being written over
    // themselves.
    r.assign(3, r.texts());
    expect_holds(r, 3, all[1].texts);
    // The name grows from the five bytes of "web-1" to the nine of "a purpose" while its source
    // lies in the same record. The texts behind the name must not be lost when they move.
    r.set_name(r.purpose());
    EXPECT_EQ(r.name(), "a purpose");
    EXPECT_EQ(r.tags().strings(), all[1].texts.tags);
    // Here the source is a part of the name that is being replaced: "a purpose" without its first
    // two characters is "purpose".
    r.set_name(r.name().substr(2));
    EXPECT_EQ(r.name(), "purpose");
    EXPECT_EQ(r.custom_values().strings(), all[1].texts.custom);
}
