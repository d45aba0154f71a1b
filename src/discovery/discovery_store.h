#pragma once

// The saved discovery runs: one transaction per run, the inbox's reads (run
// list, one page of observations, a run's warnings) and the matching of an
// observation against existing domains and web bookmarks.

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "discovery/discovery_report.h"
#include "storage/app_error.h"
#include "storage/row_records.h"

namespace pelvo {

inline constexpr std::size_t kMaxSavedObservations = 5000;
inline constexpr std::size_t kMaxSavedWarnings = 100;
inline constexpr std::size_t kDiscoveryPageRows = 20;
inline constexpr std::size_t kMaxDiscoverySearchChars = 256;

// Label of the mark a page row carries when a matching asset's stored
// document could not be read; its key is empty, so it can never be linked.
inline constexpr std::string_view kUnreadableMatchLabel = "[unreadable]";

struct DiscoveryPageFilter {
    std::string status;  // empty for all
    std::string kind;    // empty for all
    std::string search;
    std::int64_t run_id = 0;  // 0 for all runs
    std::uint32_t page = 0;
};

struct DiscoveryPage {
    std::vector<DiscoveryObservation> observations;
    std::int64_t total = 0;
    std::uint32_t page = 0;
};

Result<std::int64_t> save_discovery_run(sqlite3* db, const DiscoveryReport& report);
Result<std::vector<DiscoveryRunSummary>> list_discovery_runs(sqlite3* db);
// A row whose matches cannot be read gets the unreadable mark instead of
// failing the page.
Result<DiscoveryPage> load_discovery_page(sqlite3* db, const DiscoveryPageFilter& filter);
// Strict: a matched domain whose document does not parse is the `Json` error.
Result<std::vector<DiscoveryMatch>> find_matching_assets(sqlite3* db, std::string_view kind, std::string_view value,
                                                         std::string_view source);
// The first stored domain whose document breaks off before any name can be
// read in it (or is no JSON, or empty): it may hold any name, so no domain
// can be told to be new while it stays.
Result<std::optional<std::int64_t>> find_nameless_domain(sqlite3* db);
// Refuses, with the record named, when a stored domain that does not read
// holds `value` as one of its names (one given twice, one with blanks around
// it): the stored comparison passes such a document by.
Status check_damaged_domains_named(sqlite3* db, std::string_view value);
// Run id 0: the latest run.
Result<std::vector<std::string>> load_discovery_warnings(sqlite3* db, std::int64_t run_id);

}  // namespace pelvo
