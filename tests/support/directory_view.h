#pragma once

// Every value the asset directory publishes for one query, made by the
// steps the directory's controller takes (prepare, select, search) and
// gathered in one value a test can compare. The reminders are apart.

#include <algorithm>
#include <string>
#include <vector>

#include "operational/asset_context_list.h"
#include "workspace/asset_directory.h"
#include "workspace/asset_lists.h"
#include "workspace/asset_summaries.h"
#include "workspace/overview_tally.h"

namespace pelvo::test {

// One row of the directory table; `id` is its place.
struct DirectoryRow {
    std::vector<std::string> cells;
    int id = 0;
};

struct DirectoryView : OverviewLists {
    std::vector<DirectoryRow> rows;     // at most the row cap
    std::vector<std::string> row_keys;  // parallel to rows
    std::string match_text;
    std::vector<AssetListRow> workspace_search_results;
    std::string workspace_search_summary;
};

inline DirectoryView build_asset_directory(const AssetSummaryList& summaries, const AssetContextMap& contexts,
                                           const DirectoryQuery& query)
{
    PreparedDirectory prepared = prepare_directory(summaries, contexts, nullptr, {}, SearchTexts::WhenSearched);
    DirectoryView view;
    static_cast<OverviewLists&>(view) = prepared;
    const std::vector<std::size_t> picked = select_directory_entries(summaries, prepared, query);
    const std::size_t shown = std::min(picked.size(), kDirectoryRowCap);
    for (std::size_t n = 0; n < shown; ++n) {
        const AssetSummary& s = summaries[picked[n]];
        DirectoryRow row{.cells = {}, .id = static_cast<int>(n)};
        for (std::size_t c = 0; c < kDirectoryColumns; ++c)
            row.cells.emplace_back(directory_cell(s, c));
        view.rows.push_back(std::move(row));
        view.row_keys.push_back(asset_key(s));
    }
    view.match_text = directory_match_text(picked.size());
    WorkspaceSearch search = search_workspace(summaries, prepared, query.workspace_search_text);
    view.workspace_search_results = std::move(search.results);
    view.workspace_search_summary = std::move(search.summary);
    return view;
}

}  // namespace pelvo::test
