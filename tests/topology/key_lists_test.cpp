// The adjacency: lists in byte order without repeats whatever order
// the pairs came in, nothing for an unknown key or a prefix of one, and the
// same lists compare equal however the pairs were ordered; the reversed lists
// are those of the swapped pairs.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "topology/key_lists.h"

namespace pelvo {
namespace {

using Keys = std::vector<std::string>;

TEST(KeyLists, ListsAreSortedWithoutRepeatsAndUnknownKeysHaveNone)
{
    const KeyLists lists(std::vector<std::pair<std::string, std::string>>{
        {"server:2", "service:9"},
        {"server:10", "service:3"},
        {"server:2", "service:10"},
        {"server:2", "service:9"},
        {"business:1", "server:2"},
    });
    struct Case {
        const char* key;
        Keys expected;
    };
    const Case cases[] = {
        {"server:2", {"service:10", "service:9"}},  // byte order, the repeat once
        {"server:10", {"service:3"}},
        {"business:1", {"server:2"}},
        {"service:9", {}},  // named, but lists nothing
        {"server:", {}},
        {"server:20", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(lists.of(c.key), c.expected);
        EXPECT_EQ(lists.of(c.key).empty(), c.expected.empty());
    }

    Keys walked;
    for (const auto& [key, list] : lists)
        walked.push_back(key + "=" + std::to_string(list.size()));
    EXPECT_EQ(walked, (Keys{"business:1=1", "server:10=1", "server:2=2"}));

    EXPECT_EQ(lists, (KeyLists{{"server:2", {"service:9", "service:10"}},
                               {"server:10", {"service:3"}},
                               {"business:1", {"server:2"}}}));
    EXPECT_NE(lists, (KeyLists{{"server:2", {"service:9"}}, {"server:10", {"service:3"}}}));
    EXPECT_TRUE(KeyLists().empty());
    EXPECT_TRUE(KeyLists().of("server:2").empty());
    EXPECT_EQ(KeyLists(), KeyLists(std::vector<std::pair<std::string, std::string>>{}));
}

TEST(KeyLists, ReversedListsMatchTheSwappedPairs)
{
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    const Pairs cases[] = {
        {},
        {{"server:2", "service:9"}},
        // A key on both sides, a repeat, keys whose byte order differs from
        // their number order, and one key listing several.
        {{"business:1", "server:2"},
         {"server:2", "service:10"},
         {"server:2", "service:9"},
         {"server:10", "service:9"},
         {"server:2", "service:9"},
         {"domain:3", "server:10"}},
    };
    for (const auto& pairs : cases) {
        SCOPED_TRACE(pairs.size());
        Pairs swapped;
        for (const auto& [key, listed] : pairs)
            swapped.emplace_back(listed, key);
        const KeyLists lists(pairs);
        const KeyLists reversed = lists.reversed();
        EXPECT_EQ(reversed, KeyLists(swapped));
        EXPECT_EQ(reversed.reversed(), lists);
        for (const auto& [key, listed] : pairs)
            EXPECT_EQ(reversed.of(listed), KeyLists(swapped).of(listed));
    }
    // A key named only as a parent lists nothing reversed.
    const KeyLists lists{{"server:2", {"service:9", "service:10"}}};
    EXPECT_TRUE(lists.reversed().of("server:2").empty());
    EXPECT_EQ(lists.reversed().of("service:10"), Keys{"server:2"});
}

}  // namespace
}  // namespace pelvo
