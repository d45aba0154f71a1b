#pragma once

// The global search over every asset: the lower-cased search texts of the
// summaries and the ranked pick of the first hits.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "workspace/asset_lists.h"
#include "workspace/asset_summaries.h"

namespace pelvo {

// The lower-cased search texts (name, address, purpose, tags, owner,
// environment, kind) of the summaries, made once per read so that a
// keystroke in the global search only compares. Each text starts with its
// lower-cased name, so the names need no copy of their own.
class SearchIndex {
public:
    [[nodiscard]] std::size_t size() const { return m_texts.size(); }
    [[nodiscard]] std::string_view text(std::size_t i) const { return m_texts[i]; }
    [[nodiscard]] std::string_view name(std::size_t i) const { return text(i).substr(0, m_name_sizes[i]); }
    // Appends the texts of one summary, or copies those of another index.
    void append(const AssetSummary& summary);
    void append_from(const SearchIndex& other, std::size_t i);
    void reserve(std::size_t summaries);

private:
    std::vector<std::string> m_texts;
    std::vector<std::size_t> m_name_sizes;
};

// The global search over every asset (the index is of these summaries): the
// first 50 hits in search order (exact name, name starting with the query,
// other hits; ties by lower-cased name, kind, id) and the count line ("12
// results", with a note above 50).
struct WorkspaceSearch {
    std::vector<AssetListRow> results;
    std::string summary;
};
WorkspaceSearch search_workspace(const AssetSummaryList& summaries, const SearchIndex& index,
                                 std::string_view query);
// The workspace search's count line ("12 results", with a note above 50).
std::string workspace_search_count_text(std::size_t hits);

}  // namespace pelvo
