#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/summary_rows.h"
#include "workspace/asset_summaries.h"
#include "workspace/handover_gaps.h"
#include "workspace_fixture.h"

namespace pelvo {
namespace {

using HandoverGapDb = wstest::WorkspaceDbTest;

// The gaps of the summaries from the stored contexts, as the handover
// document finds them.
std::vector<HandoverGap> stored_gaps(sqlite3* db, const AssetSummaryList& summaries)
{
    auto contexts = list_asset_contexts(db, wstest::kNow);
    EXPECT_TRUE(contexts.has_value()) << contexts.error().message();
    return contexts ? find_handover_gaps(summaries, *contexts) : std::vector<HandoverGap>{};
}

TEST_F(HandoverGapDb, ACheckIsDueStrictlyAfterNinetyDays)
{
    auto a = add_server("exact", "10.0.0.1", "mail");
    auto b = add_server("older", "10.0.0.2", "mail");
    // 90 days before the clock's now, to the second, and one second more.
    set_context("server", a, R"({"owner":"Ana"})", "2025-03-17 12:00:00");
    set_context("server", b, R"({"owner":"Ana"})", "2025-03-17 11:59:59");
    auto summaries = pelvo::test::read_asset_summaries(db(), wstest::kNow);
    ASSERT_TRUE(summaries.has_value());
    const auto gaps = stored_gaps(db(), *summaries);
    ASSERT_EQ(gaps.size(), 1u);
    EXPECT_EQ(gaps.front().key, "server:" + std::to_string(b));
    EXPECT_EQ(gaps.front().reasons, (std::vector<std::string>{kGapCheck}));
}

TEST_F(HandoverGapDb, AnUnreadableContextListsAsEmpty)
{
    add_server("a", "10.0.0.1");
    set_context("server", 1, R"({"owner":"Ana","extra":1})");
    auto summaries = pelvo::test::read_asset_summaries(db(), wstest::kNow);
    ASSERT_TRUE(summaries.has_value()) << summaries.error().message();
    const auto gaps = stored_gaps(db(), *summaries);
    ASSERT_EQ(gaps.size(), 1u);
    EXPECT_EQ(gaps[0].reasons.front(), kGapContact);
}

}  // namespace
}  // namespace pelvo
