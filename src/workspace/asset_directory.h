#pragma once

// The asset directory's table: ranked search, filters, column sort, its
// rows and count text, computed from summaries held in memory, and what no
// query changes of them prepared once per read. The global search, the
// handover gaps and the overview's lists have files of their own.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "operational/asset_context_list.h"
#include "operational/inventory_cache.h"
#include "workspace/asset_lists.h"
#include "workspace/asset_summaries.h"
#include "workspace/handover_gaps.h"
#include "workspace/overview_tally.h"
#include "workspace/search_index.h"
#include "workspace/asset_summaries.h"

namespace pelvo {

// What the directory's controls hold.
struct DirectoryQuery {
    std::string search_text;
    int kind_filter = 0;  // 0 all, 1 server, 2 service, 3 domain, 4 business; others all
    bool handover_gaps_only = false;
    int sort = -1;  // 2 * column, +1 descending; negative keeps the search order
    std::string workspace_search_text;
};

// The kind word of a kind filter value; empty (all kinds) outside 1..4.
std::string_view directory_kind_word(int kind_filter);

// What the directory shows that no query changes, made once per read of the
// summaries so that a keystroke only picks: the search texts, every asset in
// search order, which have handover gaps, the overview lists and counts, and
// each column's order once a sort asks for it.
struct PreparedDirectory : OverviewLists {
    SearchIndex index;  // of every summary once `indexed`
    bool indexed = false;
    std::vector<std::size_t> name_order;  // search order within one rank
    std::vector<bool> has_gap;            // per summary
    std::vector<std::vector<std::size_t>> column_orders;  // ascending; empty until asked for
};
// `previous` (moved from) is what was prepared before, from `before`: a
// summary that stayed the same at its place keeps its search texts, and an
// unchanged list of names (kind, id and name at each place) keeps its order.
// The search texts are made now, or only once a query asks for them (see
// ensure_search_index) unless `previous` had them.
enum class SearchTexts { Now, WhenSearched };
PreparedDirectory prepare_directory(const AssetSummaryList& summaries, const AssetContextMap& contexts,
                                    PreparedDirectory* previous = nullptr, const AssetSummaryList& before = {},
                                    SearchTexts texts = SearchTexts::Now);
// The summaries of one shared inventory read and what is prepared of them:
// made with the read, off the window's thread, and taken whole.
struct BuiltDirectory {
    AssetSummaryList summaries;
    PreparedDirectory prepared;
};
BuiltDirectory build_directory(const InventoryReads& reads, SearchTexts texts);
// Makes the search texts of a directory prepared without them.
void ensure_search_index(const AssetSummaryList& summaries, PreparedDirectory& prepared);
// search_workspace over a prepared directory: no query needs no search texts.
WorkspaceSearch search_workspace(const AssetSummaryList& summaries, PreparedDirectory& prepared, std::string_view query);

// The positions a query shows, in the table's order (all of them, not
// capped).
std::vector<std::size_t> select_directory_entries(const AssetSummaryList& summaries, PreparedDirectory& prepared,
                                                  const DirectoryQuery& query);
// The cells of one directory row: name, address, type, purpose,
// environment, contact, last checked.
inline constexpr std::size_t kDirectoryColumns = 7;
// One of them, as a view into the summary (or a fixed text); empty outside the row.
std::string_view directory_cell(const AssetSummary& summary, std::size_t column);
// "12 matching assets", with a note above the row cap.
std::string directory_match_text(std::size_t matches);

}  // namespace pelvo
