#pragma once

// The web-bookmark list: view choices, search and sort. Pure.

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

// A site's searched texts, each lower-cased once for many searches.
struct SiteSearchText {
    std::vector<std::string> fields;
};
SiteSearchText site_search_text(const SiteRecord& site);
// True when the lower-cased query is empty or inside one of the texts.
bool site_matches(const SiteSearchText& text, const std::string& lowered_query);
// The query as searches take it: trimmed, lower-cased.
std::string site_query(const std::string& typed);
// The order of `sites` for a sort choice, as indices: a stable sort, ASCII
// case ignored, ties by id; a descending sort reverses ties too. Columns
// from 5 on sort by the first tag.
std::vector<std::size_t> site_order(const std::vector<SiteRecord>& sites, std::int64_t sort);

}  // namespace pelvo
