#pragma once

// Everything the relationship map shows, from one topology snapshot and the
// map's view state: the business grid, the choice lists, the scope and what
// of it is visible, the restore list, and either the grouped overview or one
// page of resources with its diagram.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "map/map_layout.h"
#include "storage/app_error.h"
#include "storage/row_records.h"
#include "topology/topology_snapshot.h"

struct sqlite3;

namespace pelvo {

inline constexpr std::size_t kMapOverviewThreshold = 121;
inline constexpr std::size_t kMapPageSize = 80;
inline constexpr std::size_t kMapContextLimit = 80;
inline constexpr std::size_t kMapLinkLimit = 512;
inline constexpr double kMapOverviewHeight = 180.0;

inline constexpr std::string_view kAllBusinessesChoice = "All businesses";
inline constexpr std::string_view kBrowseAll = "all";

// Key sets are texts with one resource key per line.
struct MapViewState {
    bool show_hidden_businesses = false;
    std::string business_search;
    int group_index = 0;  // 0 all businesses, k the k-th listed business
    std::string focus_key;
    std::string revealed_keys;
    std::string hidden_keys;
    std::string collapsed_keys;
    std::string kind_filter;  // empty, "all" or one type text
    int page_index = 0;
    std::string search_query;
    // The choices and the search results as texts. The window makes them
    // from the snapshot's entries when a view asks, and takes only the
    // search's positions.
    bool entry_texts = true;

    bool operator==(const MapViewState&) const = default;
};

// A business of the grid; `detail` is its contact line.
struct MapBusinessRow {
    std::string name;
    std::string detail;
    std::string tags;
    std::int64_t id = 0;

    bool operator==(const MapBusinessRow&) const = default;
};

struct MapResourceSearch {
    std::vector<std::string> labels;  // "<type>: <label>"
    std::vector<std::string> keys;
    std::vector<std::size_t> positions;  // of each result among the entries
    // Every entry matched and the results are the model's own choices and
    // keys, which labels and keys do not copy (the map view's blank search).
    bool all_choices = false;
};

struct MapModel {
    std::vector<MapBusinessRow> business_rows;  // the grid's rows, unsorted
    // The link editor's choices, "<type>: <label>", and the resource each
    // one names, in entry order.
    std::vector<std::string> resource_choices;
    std::vector<std::string> resource_keys;
    std::vector<std::string> group_choices;
    int group_index = 0;
    int hidden_count = 0;
    std::vector<std::string> restore_labels;
    std::vector<std::string> restore_keys;
    bool overview = false;
    std::vector<MapNode> nodes;
    std::vector<MapLink> links;
    double height = 80.0;
    int page_index = 0;
    int page_count = 1;
    std::string summary;
    std::string status;
    MapResourceSearch search;
};

// The entries whose "<type> <label> <detail>" holds the trimmed, lower-cased
// query, in entry order; an empty query keeps all. Without `texts` only the
// positions are filled.
MapResourceSearch search_topology_entries(const std::vector<TopologyEntry>& entries, std::string_view query,
                                          bool texts = true);

// Everything but the business grid, from the snapshot and the active
// businesses (by name). Cannot fail.
MapModel build_map_view(const TopologySnapshot& snapshot, const std::vector<BusinessRecord>& businesses,
                        const MapViewState& view);

// The business grid's rows: the hidden businesses when `hidden`, else the
// visible ones, in list order, and with a search that is not blank only
// those whose lower-cased "<name> <tags> <notes> <contact search text>"
// holds it trimmed and lower-cased. A failed read returns its error.
Result<std::vector<MapBusinessRow>> list_map_business_rows(sqlite3* db, bool hidden, std::string_view search);

// The active businesses read from the workspace, then `build_map_view`, with
// the business grid of `list_map_business_rows`. A failed read returns its
// error.
Result<MapModel> build_topology_model(sqlite3* db, const TopologySnapshot& snapshot, const MapViewState& view);

}  // namespace pelvo
