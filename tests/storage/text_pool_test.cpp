/*
 * Checks that the text pool numbers its texts from 0 in the order they are added and gives the
 * same bytes back, also after it has grown, been copied and been shrunk.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "storage/text_pool.h"

using namespace pelvo;

TEST(TextPool, GivesEachTextBackByItsNumber)
{
    TextPool pool;
    EXPECT_TRUE(pool.empty());
    const std::vector<std::string> texts = {"", "owner", "", "", "Zürich 日本", std::string("a\0b", 3), ""};
    std::vector<TextPool::Id> ids;
    for (const auto& t : texts)
        ids.push_back(pool.add(t));
    ASSERT_EQ(pool.size(), texts.size());
    // Only the content is counted, and the empty texts add nothing: "owner" is 5 bytes, "Zürich
    // 日本" 7 + 1 + 6 = 14, and the text with a zero byte inside 3.
    EXPECT_EQ(pool.byte_size(), 5u + 14u + 3u);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(ids[i], i);
        EXPECT_EQ(pool[ids[i]], texts[i]) << i;
    }
}

TEST(TextPool, KeepsManyTextsThroughGrowthAndShrinking)
{
    TextPool pool;
    pool.reserve(10, 10);  // too small on purpose: the pool grows past it
    constexpr int kCount = 20000;
    for (int i = 0; i < kCount; ++i)
        pool.add(i % 3 == 0 ? std::string() : "text " + std::to_string(i));
    // Taken before the pool is shrunk, so the loop below shows that shrinking leaves a copy's
    // texts intact.
    const TextPool copy = pool;
    pool.shrink_to_fit();
    ASSERT_EQ(pool.size(), static_cast<std::size_t>(kCount));
    for (int i = 0; i < kCount; ++i) {
        const std::string want = i % 3 == 0 ? std::string() : "text " + std::to_string(i);
        ASSERT_EQ(pool[static_cast<TextPool::Id>(i)], want) << i;
        ASSERT_EQ(copy[static_cast<TextPool::Id>(i)], want) << i;
    }
}
