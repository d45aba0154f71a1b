#pragma once

// What the overview shows of the assets: the counts, the first handover
// gaps, business groups and most recently checked assets, tallied as the
// summaries pass one at a time.

#include <cstddef>
#include <string>
#include <vector>

#include "operational/asset_context_list.h"
#include "workspace/asset_lists.h"
#include "workspace/asset_summaries.h"
#include "workspace/asset_summaries.h"

namespace pelvo {

// The overview's values.
struct OverviewLists {
    bool has_assets = false;
    std::string count_text;
    int handover_gap_count = 0;
    std::vector<AssetListRow> handover_gap_items;
    std::vector<AssetListRow> business_group_items;
    std::vector<AssetListRow> recently_checked_items;
};

// "12 assets | 9 technical | 3 business groups".
std::string overview_count_text(std::size_t assets, std::size_t businesses);

// The overview's lists as the summaries pass one at a time, in their order:
// the counts, the handover gaps (counted; the first ones kept), the first
// business groups and the most recently checked assets.
class OverviewTally {
public:
    explicit OverviewTally(const AssetContextMap& contexts) : m_contexts(contexts) {}
    // Whether the summary has a handover gap.
    bool add(const AssetSummary& summary);
    [[nodiscard]] std::size_t count() const { return m_count; }
    // Writes every value of the overview.
    void finish(OverviewLists& out) const;

private:
    struct Checked {
        std::string verified_at;
        std::string key;
        std::size_t position = 0;
        AssetListRow row;
    };
    const AssetContextMap& m_contexts;
    std::size_t m_count = 0;
    std::size_t m_businesses = 0;
    int m_gaps = 0;
    std::vector<AssetListRow> m_gap_items;
    std::vector<AssetListRow> m_business_items;
    std::vector<Checked> m_checked;  // newest first, at most the list cap
};

}  // namespace pelvo
