// The link editor's choices and the search results as places among one
// read's entries: the texts they make, finding a key without mistaking a
// longer id or another kind, and when two of them read the same.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "main/map/entry_choices.h"

namespace pelvo {
namespace {

// Builds choice lists over one shared, immutable vector of entries and checks what they publish. A
// list covers the whole vector or a given set of positions in it, and derives its keys ("kind:id")
// and labels ("kind: label") from there. The tests look keys up again and compare lists made from
// separate reads.
SharedEntries shared(const std::vector<TopologyEntry>& entries)
{
    return std::make_shared<const std::vector<TopologyEntry>>(entries);
}

// The ids overlap on purpose: "server:1" is the beginning of "server:10", and a business and a
// server share id 1, so a lookup by prefix or by id alone would find the wrong entry.
const std::vector<TopologyEntry> kEntries{
    {"business", "Shop", "retail", 1},
    {"server", "web", "10.0.0.1", 1},
    {"server", "db", "10.0.0.2", 10},
    {"service", "nginx", "tcp / 443", 20},
};

TEST(EntryChoices, TextsAndKeysOfAllOrSomeEntries)
{
    const auto entries = shared(kEntries);
    const EntryChoices all(entries);
    EXPECT_EQ(all.keys(), (QStringList{"business:1", "server:1", "server:10", "service:20"}));
    EXPECT_EQ(all.labels(), (QStringList{"business: Shop", "server: web", "server: db", "service: nginx"}));
    // Positions keep the order given, so entry 3 comes first.
    const EntryChoices some(entries, {3, 1});
    EXPECT_EQ(some.keys(), (QStringList{"service:20", "server:1"}));
    EXPECT_EQ(some.labels(), (QStringList{"service: nginx", "server: web"}));
    EXPECT_EQ(some.key(1), "server:1");
    EXPECT_TRUE(EntryChoices().keys().isEmpty());
    // An empty set of positions picks nothing, while leaving the argument out picks the whole
    // vector.
    EXPECT_TRUE(EntryChoices(entries, {}).empty());

    struct Case {
        const char* key;
        int all;
        int some;
    };
    // The result is a place in the list, not in the vector: "service:20" is 3 among all but 0 in
    // the picked list, and "server:10" is -1 there because position 2 was not picked.
    const Case cases[] = {
        {"server:1", 1, 1},  {"server:10", 2, -1}, {"service:20", 3, 0}, {"server:", -1, -1},
        {"server:100", -1, -1}, {"business:10", -1, -1}, {"servers:1", -1, -1}, {"", -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(all.indexOf(c.key), c.all);
        EXPECT_EQ(some.indexOf(c.key), c.some);
    }
    EXPECT_EQ(EntryChoices().indexOf("server:1"), -1);
}

TEST(EntryChoices, SameTextsFollowsKeysAndLabelsOnly)
{
    // Changes a copy, so the cases stay independent of each other and of the base list.
    auto with = [](auto change) {
        auto entries = kEntries;
        change(entries);
        return shared(entries);
    };
    const EntryChoices base(shared(kEntries));
    struct Case {
        const char* name;
        EntryChoices other;
        bool same;
    };
    // Details appear in neither keys nor labels, so changing one leaves the lists equal. Order
    // counts: 0, 1, 3, 2 holds the same entries but reads differently.
    const Case cases[] = {
        {"another read of the same", EntryChoices(shared(kEntries)), true},
        {"a detail changed", EntryChoices(with([](auto& e) { e[1].detail = "10.9.9.9"; })), true},
        {"a label changed", EntryChoices(with([](auto& e) { e[2].label = "db2"; })), false},
        {"an id changed", EntryChoices(with([](auto& e) { e[3].id = 21; })), false},
        {"a kind changed", EntryChoices(with([](auto& e) { e[0].kind = "domain"; })), false},
        {"one more", EntryChoices(with([](auto& e) { e.push_back({"domain", "x.test", "", 5}); })), false},
        {"the same places picked", EntryChoices(shared(kEntries), {0, 1, 2, 3}), true},
        {"other places", EntryChoices(shared(kEntries), {0, 1, 3, 2}), false},
        {"none", EntryChoices(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(base.sameTexts(c.other), c.same);
        // Asked both ways round, so a shorter list cannot pass as equal to a longer one it begins.
        EXPECT_EQ(c.other.sameTexts(base), c.same);
    }
    EXPECT_TRUE(EntryChoices().sameTexts(EntryChoices(shared({}))));
}

}  // namespace
}  // namespace pelvo
