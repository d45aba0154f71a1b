#pragma once

// The global search over every asset: the lower-cased search texts of the
// summaries and the ranked pick of the first hits.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "workspace/asset_lists.h"
#include "workspace/asset_summaries.h"
#include "workspace/summary_table.h"

namespace pelvo {

// The lower-cased search texts (name, address, purpose, tags, owner,
// environment, kind) of the summaries, made once per read so that a
// keystroke in the global search only compares. The texts lie back to back
// in one string: each starts with its lower-cased name, so the names need
// no copy of their own.
class SearchIndex {
public:
    [[nodiscard]] std::size_t size() const { return m_name_sizes.size(); }
    [[nodiscard]] std::string_view text(std::size_t i) const
    {
        const std::size_t start = i == 0 ? 0 : m_ends[i - 1];
        return std::string_view(m_lowered).substr(start, m_ends[i] - start);
    }
    [[nodiscard]] std::string_view name(std::size_t i) const { return text(i).substr(0, m_name_sizes[i]); }
    // Appends the texts of one summary, or copies those of another index.
    void append(const AssetSummaryView& summary);
    void append_from(const SearchIndex& other, std::size_t i);
    // Room for the texts of these summaries.
    void reserve_for(Summaries summaries);
    void shrink_to_fit();

private:
    std::string m_lowered;
    std::vector<std::uint32_t> m_ends;
    std::vector<std::uint32_t> m_name_sizes;
};
SearchIndex index_assets(Summaries summaries);

// The global search over every asset (the index is of these summaries): the
// first 50 hits in the order of rank_assets and the count line ("12
// results", with a note above 50).
struct WorkspaceSearch {
    std::vector<AssetListRow> results;
    std::string summary;
};
WorkspaceSearch search_workspace(Summaries summaries, const SearchIndex& index,
                                 std::string_view query);
// The workspace search's count line ("12 results", with a note above 50).
std::string workspace_search_count_text(std::size_t hits);

}  // namespace pelvo
