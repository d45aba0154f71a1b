#pragma once

// Shared records of rows that several subsystems read: discovery runs and
// observations, businesses, resource links and history entries. Each mapper
// reads the current row of its owner's statement positionally.

#include <cstdint>
#include <string>
#include <vector>

#include "storage/app_error.h"
#include "storage/sqlite.h"

namespace pelvo {

struct DiscoveryRunSummary {
    std::int64_t id = 0;
    std::string input_url;
    std::string finished_at;  // COALESCE(r.completed_at,r.started_at)
    std::int64_t observation_count = 0;
    std::int64_t needs_review_count = 0;
};

struct DiscoveryMatch {
    std::string key;  // "site:<id>" or "domain:<id>"
    std::string label;
    std::string description;
};

struct DiscoveryObservation {
    std::int64_t id = 0;
    std::string kind;
    std::string value;
    std::string source;
    std::string evidence;
    std::uint8_t confidence = 0;
    std::string verification_status;
    std::string discovered_at;
    std::int64_t run_id = 0;
    std::string linked_asset;  // "site:7", "domain:3" or ""
    std::vector<DiscoveryMatch> matches;  // filled by the page loader
    std::string review_history;           // filled by the page loader
};

struct BusinessRecord {
    std::int64_t id = 0;
    std::string name;
    std::string tags;
    std::string notes;
};

struct ResourceLink {
    std::int64_t id = 0;
    std::string source_type;
    std::int64_t source_id = 0;
    std::string target_type;
    std::int64_t target_id = 0;
    std::string relation_type;
    std::string notes;
};

struct HistoryEntry {
    std::string action;
    std::string summary;
    std::string occurred_at;
};

// Select-list expressions of the computed columns.
inline constexpr const char* kLinkedAssetColumn = "COALESCE(l.asset_kind||':'||l.asset_id,'')";
inline constexpr const char* kReviewLineColumn = "reviewed_at||' UTC | '||previous_status||' -> '||status";

Result<DiscoveryRunSummary> map_discovery_run_summary(const db::Statement& row);
Result<DiscoveryObservation> map_discovery_observation(const db::Statement& row);
Result<BusinessRecord> map_business_record(const db::Statement& row);
Result<ResourceLink> map_resource_link(const db::Statement& row);
Result<HistoryEntry> map_history_entry(const db::Statement& row);
// Single-value rows: review lines, warnings, media values (text) and ids.
Result<std::string> map_text_row(const db::Statement& row);
Result<std::int64_t> map_id_row(const db::Statement& row);

}  // namespace pelvo
