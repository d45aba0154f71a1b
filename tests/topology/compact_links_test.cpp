// The map's compact links give back exactly the links they were made from,
// in 16 bytes each while every id fits in 32 bits and as they are when one
// does not, at either end of the range.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "topology/compact_links.h"

namespace pelvo {
namespace {

TEST(CompactLinks, GiveBackTheLinksTheyWereMadeFrom)
{
    constexpr std::int64_t kMax32 = std::numeric_limits<std::int32_t>::max();
    constexpr std::int64_t kMin32 = std::numeric_limits<std::int32_t>::min();
    using Links = std::vector<TopologyLink>;
    const TopologyLink plain{.id = 7, .source_id = 1, .target_id = 20, .source = 2, .target = 3, .relation = 3};
    const Links cases[] = {
        {},
        {plain},
        {plain, {.id = kMax32, .source_id = kMin32, .target_id = 0, .source = 0, .target = 1, .relation = 9}},
        {plain, {.id = kMax32 + 1, .source_id = 5, .target_id = 6, .source = 1, .target = 2, .relation = 2}},
        {plain, {.id = 8, .source_id = kMin32 - 1, .target_id = 6, .source = 3, .target = 3, .relation = 5}},
        {plain, {.id = 9, .source_id = 5, .target_id = std::numeric_limits<std::int64_t>::max(), .source = 0,
                 .target = 0, .relation = 0}},
    };
    for (const auto& links : cases) {
        SCOPED_TRACE(links.size() > 1 ? links[1].id : 0);
        const CompactLinks compact(links);
        ASSERT_EQ(compact.size(), links.size());
        for (std::size_t i = 0; i < links.size(); ++i)
            EXPECT_EQ(compact.link(i), links[i]);
        Links out{plain, plain, plain};
        compact.expand_into(out);
        EXPECT_EQ(out, links);
    }
}

}  // namespace
}  // namespace pelvo
