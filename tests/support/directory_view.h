#pragma once

// Every value the asset directory publishes for one query, made by the
// steps the directory's controller takes (prepare, select, search) and
// gathered in one value a test can compare. The reminders are apart.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "operational/asset_context_list.h"
#include "storage/text.h"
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

// The reference search order, written plainly: positions of the matching
// summaries, exact name first, then names starting with the query, then
// other hits; ties by lower-cased name, type, id, position. The query is
// trimmed and compared in Unicode lower case.
inline std::vector<std::size_t> rank_assets(const AssetSummaryList& summaries, std::string_view query,
                                            std::string_view kind_word)
{
    const std::string q = text::unicode_lower(text::trim(query));
    struct Entry {
        int rank;
        std::string name;
        std::size_t position;
    };
    std::vector<Entry> entries;
    std::string haystack;
    for (std::size_t i = 0; i < summaries.size(); ++i) {
        const AssetSummary& s = summaries[i];
        if (!kind_word.empty() && s.resource_type() != kind_word)
            continue;
        std::string name = text::unicode_lower(s.name());
        if (!q.empty()) {
            // The lower-case form maps code point by code point, so the
            // joined text can be lowered part by part.
            haystack = name;
            for (const std::string_view part : {s.address(), s.purpose(), s.tags(), s.owner(), s.environment(),
                                                 s.resource_type()}) {
                haystack += ' ';
                text::append_lower(haystack, part);
            }
            if (haystack.find(q) == std::string::npos)
                continue;
        }
        int rank = name == q ? 0 : (name.starts_with(q) ? 1 : 2);
        entries.push_back({rank, std::move(name), i});
    }
    std::sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
        if (a.rank != b.rank)
            return a.rank < b.rank;
        if (int c = a.name.compare(b.name); c != 0)
            return c < 0;
        const AssetSummary& x = summaries[a.position];
        const AssetSummary& y = summaries[b.position];
        if (int c = x.resource_type().compare(y.resource_type()); c != 0)
            return c < 0;
        if (x.resource_id() != y.resource_id())
            return x.resource_id() < y.resource_id();
        return a.position < b.position;
    });
    std::vector<std::size_t> out;
    out.reserve(entries.size());
    for (const auto& e : entries)
        out.push_back(e.position);
    return out;
}

}  // namespace pelvo::test
