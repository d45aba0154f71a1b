// The map's compact entries give back exactly the entries they were made
// from: empty and multi-byte texts, a label or detail alone, and a kind
// outside the fixed list, each at its own place.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "topology/compact_entries.h"

namespace pelvo {
namespace {

TEST(CompactEntries, GiveBackTheEntriesTheyWereMadeFrom)
{
    using Entries = std::vector<TopologyEntry>;
    const Entries cases[] = {
        {},
        {{"server", "web", "10.0.0.1", 7}},
        {
            {"business", "Ünïcode Ltd", "", 1},
            {"domain", "", "Subdomain of shop.example.test", 10},
            {"server", "", "", 2},
            {"widget", "odd kind", "kept", -3},
            {"service", "a very long service name that never fits in place", "TCP / 443", 9'000'000'000},
            {"gadget", "second odd kind", "", 4},
            {"domain", "shop.example.test", "cdn 1", 11},
        },
    };
    for (const auto& entries : cases) {
        SCOPED_TRACE(entries.size());
        const CompactEntries compact(entries);
        ASSERT_EQ(compact.size(), entries.size());
        EXPECT_EQ(compact.empty(), entries.empty());
        EXPECT_EQ(compact.expand(), entries);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(compact.kind(i), entries[i].kind);
            EXPECT_EQ(compact.label(i), entries[i].label);
            EXPECT_EQ(compact.detail(i), entries[i].detail);
            EXPECT_EQ(compact.id(i), entries[i].id);
        }
    }
    // Expanding replaces what the list held.
    Entries out{{"server", "stale", "", 99}};
    CompactEntries(cases[1]).expand_into(out);
    EXPECT_EQ(out, cases[1]);
}

}  // namespace
}  // namespace pelvo
