/*
 * Checks each asset summary against its stored context and turns what is lacking into fixed reason
 * texts. gap_reasons packs up to four of them from the front of an array, and find_handover_gaps
 * copies the non-null ones for the assets that have any.
 */
#include "workspace/handover_gaps.h"

#include "storage/text.h"

namespace pelvo {

std::array<const char*, 4> gap_reasons(const AssetSummary& s, const AssetContextMap& contexts)
{
    std::array<const char*, 4> reasons{};
    std::size_t n = 0;
    const auto c = find_asset_context(contexts, s.resource_type(), s.resource_id());
    if (!c || text::trim(c->context.owner).empty())
        reasons[n++] = kGapContact;
    // Either text is enough: this reason is given only when both the purpose and the stored
    // documentation are blank after trimming.
    if (text::trim(s.purpose()).empty() && (!c || text::trim(c->context.documentation).empty()))
        reasons[n++] = kGapPurpose;
    if (text::trim(s.verified_at()).empty() || (c && c->review_due))
        reasons[n++] = kGapCheck;
    if (s.resource_type() == "service" && s.pending_confirmation())
        reasons[n++] = kGapConfirm;
    return reasons;
}

std::vector<HandoverGap> find_handover_gaps(const AssetSummaryList& summaries, const AssetContextMap& contexts)
{
    std::vector<HandoverGap> gaps;
    for (std::size_t i = 0; i < summaries.size(); ++i) {
        const AssetSummary& s = summaries[i];
        const auto found = gap_reasons(s, contexts);
        if (!found[0])
            continue;
        std::vector<std::string> reasons;
        for (const char* r : found)
            if (r)
                reasons.emplace_back(r);
        gaps.push_back({asset_key(s), std::string(s.name()), std::move(reasons)});
    }
    return gaps;
}

}  // namespace pelvo
