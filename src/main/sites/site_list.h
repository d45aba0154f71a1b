#pragma once

// The web-bookmark list: view choices, rows, search and sort. Pure.

#include <cstdint>
#include <string>
#include <vector>

#include "storage/sites.h"

namespace pelvo {

struct SiteListState {
    std::string query;      // as typed; trimmed when used
    std::int64_t sort = 0;  // column = sort / 2, descending when odd
    bool show_hidden = false;
};

struct SiteRowData {
    std::int32_t id = 0;
    std::string name;
    std::string url;
    std::string environment;
    std::string status;
    std::string purpose;
    std::string tags;  // joined with ", "

    bool operator==(const SiteRowData&) const = default;
};

SiteRowData site_row_from_record(const SiteRecord& record);

// Stable sort by the sort choice: ASCII case ignored, ties by id; a descending sort
// reverses ties too. Columns from 5 on sort by the first tag.
void sort_sites(std::vector<SiteRecord>& sites, std::int64_t sort);

// A site's searched texts, each lower-cased once for many searches.
struct SiteSearchText {
    std::vector<std::string> fields;
};
SiteSearchText site_search_text(const SiteRecord& site);
// True when the lower-cased query is empty or inside one of the texts.
bool site_matches(const SiteSearchText& text, const std::string& lowered_query);
// The query as searches take it: trimmed, lower-cased.
std::string site_query(const std::string& typed);
// The order of `sites` for a sort choice (as sort_sites), as indices.
std::vector<std::size_t> site_order(const std::vector<SiteRecord>& sites, std::int64_t sort);

struct SiteListView {
    std::vector<SiteRowData> rows;
    std::int64_t hidden_count = 0;
    std::int64_t sort = 0;
};

SiteListView build_site_list_view(std::vector<SiteRecord> active, std::vector<SiteRecord> hidden,
                                  const SiteListState& state);

}  // namespace pelvo
