#pragma once

// Potential impact of a work item: the resources one or two relationship hops
// away from its scope, the user's exclusions, and adding suggestions to the scope.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "storage/app_error.h"

struct sqlite3;

namespace pelvo {

struct ImpactCandidate {
    std::string label;       // "{project} · {name} ({kind})"
    std::string kind_label;  // asset_kind_label of the kind
    std::string reason;      // "via ..." (direct) or "within ..." (reach)
    std::int64_t asset_id = 0;
};

inline constexpr std::size_t kImpactListLimit = 50;

// "Website", "Service", "Certificate", "Domain", "Server"; else "Resource".
std::string_view asset_kind_label(std::string_view kind);
// "Deploys to", "Uses domain", "Protected by", "Serves"; else "Depends on".
std::string_view relationship_label(std::string_view kind);

// Below 2 is 1, anything else 2.
int normalize_impact_depth(std::int64_t depth);
// 0 (all kinds) to 5.
int clamp_impact_filter(std::int64_t filter);
// Filter 1..5 -> "Domain", "Certificate", "Website", "Service", "Server";
// anything else means all kinds.
std::optional<std::string_view> impact_filter_kind_label(std::int64_t filter);

// Kind label by bytes, then label ignoring case, then asset id.
bool impact_order_less(const ImpactCandidate& a, const ImpactCandidate& b);
void sort_impact_candidates(std::vector<ImpactCandidate>& candidates);

Result<std::set<std::int64_t>> list_excluded_impact_assets(sqlite3* db, std::int64_t work_item_id);
Result<std::int64_t> count_excluded_impact(sqlite3* db, std::int64_t work_item_id);

// Marks one suggested resource as excluded (renewing an existing exclusion).
Status exclude_impact_asset(sqlite3* db, std::int64_t work_item_id, std::int64_t asset_id);
// Deletes every exclusion of the work item.
Status restore_excluded_impacts(sqlite3* db, std::int64_t work_item_id);

// Resources one active relationship away from the scope, each with a "via"
// reason; at most 50, in impact order.
Result<std::vector<ImpactCandidate>> list_work_relationships(sqlite3* db, std::int64_t work_item_id);

// Resources within the depth, each with a "within" reason; at most 50.
Result<std::vector<ImpactCandidate>> list_work_impact_candidates(sqlite3* db, std::int64_t work_item_id,
                                                                 std::int64_t depth);
// All resources the reach suggests, without the cap.
Result<std::int64_t> count_unreviewed_impact(sqlite3* db, std::int64_t work_item_id, std::int64_t depth);

// Links the reach suggestions of the kind (all kinds when none), at most 50,
// with origin "manual" (one transaction). Gives the number of new links.
Result<std::int64_t> add_impact_candidates_to_scope(sqlite3* db, std::int64_t work_item_id, std::int64_t depth,
                                                    std::optional<std::string_view> kind_label);

struct WorkImpactPreferences {
    int depth = 1;
    int filter = 0;
};

// "work_{id}_impact_depth" and "work_{id}_impact_filter" in app_settings.
Status save_work_impact_preferences(sqlite3* db, std::int64_t work_item_id, std::int64_t depth, std::int64_t filter);
Result<WorkImpactPreferences> load_work_impact_preferences(sqlite3* db, std::int64_t work_item_id);

}  // namespace pelvo
