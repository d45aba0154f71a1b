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

struct SiteListView {
    std::vector<SiteRowData> rows;
    std::int64_t hidden_count = 0;
    std::int64_t sort = 0;
};

SiteListView build_site_list_view(std::vector<SiteRecord> active, std::vector<SiteRecord> hidden,
                                  const SiteListState& state);

}  // namespace pelvo
