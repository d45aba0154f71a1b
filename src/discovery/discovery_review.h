#pragma once

// A review decision on one observation: its new state and history row, and
// for a confirmed candidate the new domain or web bookmark or the link to an
// existing one. Existing assets are never changed.

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "storage/app_error.h"

namespace pelvo {

inline constexpr const char* kConfirmedDomainNotes =
    "Confirmed from Discovery. DNS addresses are not verified origin servers.";
inline constexpr const char* kConfirmedSitePurpose = "Confirmed from Discovery";
inline constexpr std::int64_t kMaxDiscoveryInventoryRecords = 5000;

// The state an action word leads to, or nothing for an unknown word.
std::optional<std::string_view> review_state_of(std::string_view action);

// One transaction. No key is the plain review; a given key (even an empty
// one) must name one of the observation's matches.
Status apply_discovery_review(sqlite3* db, std::int64_t observation_id, std::string_view action,
                              std::optional<std::string_view> asset_key);

}  // namespace pelvo
