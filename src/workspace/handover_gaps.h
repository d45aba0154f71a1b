#pragma once

// The handover gaps of the assets: what a successor would miss (a contact,
// a purpose, a recent check, a confirmed service), from the summaries and
// the stored contexts.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "operational/asset_context_list.h"
#include "storage/app_error.h"
#include "workspace/asset_summaries.h"
#include "workspace/asset_summaries.h"

struct sqlite3;

namespace pelvo {

inline constexpr const char* kGapContact = "Add a responsible contact";
inline constexpr const char* kGapPurpose = "Add purpose or a runbook link";
inline constexpr const char* kGapCheck = "Check recorded details";
inline constexpr const char* kGapConfirm = "Confirm the proposed service";

struct HandoverGap {
    std::string key;
    std::string name;
    std::vector<std::string> reasons;
};

// The gap reasons of one summary, in their shown order; the unused places
// are null, so a summary without gaps has a null first reason.
std::array<const char*, 4> gap_reasons(const AssetSummary& summary, const AssetContextMap& contexts);

// The gaps of each summary, in summary order, from the stored contexts.
std::vector<HandoverGap> find_handover_gaps(const AssetSummaryList& summaries, const AssetContextMap& contexts);

}  // namespace pelvo
