#include "workspace/overview_tally.h"

#include <algorithm>

#include "storage/asset_context.h"
#include "storage/text.h"
#include "workspace/handover_gaps.h"

namespace pelvo {

std::string overview_count_text(std::size_t assets, std::size_t businesses)
{
    return text::counted(static_cast<long long>(assets), "asset", "assets") + " | " +
           std::to_string(assets - businesses) + " technical | " +
           text::counted(static_cast<long long>(businesses), "business group", "business groups");
}

bool OverviewTally::add(const AssetSummary& s)
{
    const std::size_t position = m_count++;
    if (s.resource_type() == "business") {
        ++m_businesses;
        if (m_business_items.size() < kOverviewListCap)
            m_business_items.push_back(asset_list_row(s));
    }
    if (!s.verified_at().empty()) {
        // Newest check first; ties by asset key, then by position.
        Checked c{std::string(s.verified_at()), asset_key(s), position, {}};
        const auto before = [](const Checked& a, const Checked& b) {
            if (a.verified_at != b.verified_at)
                return a.verified_at > b.verified_at;
            if (a.key != b.key)
                return a.key < b.key;
            return a.position < b.position;
        };
        const auto at = std::upper_bound(m_checked.begin(), m_checked.end(), c, before);
        if (at != m_checked.end() || m_checked.size() < kOverviewListCap) {
            c.row = asset_list_row(s);
            c.row.subtitle = format_checked_at(c.verified_at);
            m_checked.insert(at, std::move(c));
            if (m_checked.size() > kOverviewListCap)
                m_checked.pop_back();
        }
    }
    const auto found = gap_reasons(s, m_contexts);
    if (!found[0])
        return false;
    ++m_gaps;
    if (m_gap_items.size() < kOverviewListCap) {
        std::string reasons;
        for (const char* r : found)
            if (r)
                reasons += (reasons.empty() ? "" : " | ") + std::string(r);
        m_gap_items.push_back({asset_key(s), std::move(reasons), std::string(s.name())});
    }
    return true;
}

void OverviewTally::finish(OverviewLists& out) const
{
    out.has_assets = m_count > 0;
    out.count_text = overview_count_text(m_count, m_businesses);
    out.handover_gap_count = m_gaps;
    out.handover_gap_items = m_gap_items;
    out.business_group_items = m_business_items;
    out.recently_checked_items.clear();
    for (const Checked& c : m_checked)
        out.recently_checked_items.push_back(c.row);
}

}  // namespace pelvo
