#include "workspace/search_index.h"

#include <algorithm>

#include "storage/text.h"

namespace pelvo {

void SearchIndex::append(const AssetSummary& s)
{
    std::string lowered;
    text::append_lower(lowered, s.name());
    m_name_sizes.push_back(lowered.size());
    for (const std::string_view part :
         {s.address(), s.purpose(), s.tags(), s.owner(), s.environment(), s.resource_type()}) {
        lowered += ' ';
        text::append_lower(lowered, part);
    }
    m_texts.push_back(std::move(lowered));
}

void SearchIndex::append_from(const SearchIndex& other, std::size_t i)
{
    m_texts.push_back(other.m_texts[i]);
    m_name_sizes.push_back(other.m_name_sizes[i]);
}

void SearchIndex::reserve(std::size_t summaries)
{
    m_texts.reserve(summaries);
    m_name_sizes.reserve(summaries);
}

WorkspaceSearch search_workspace(const AssetSummaryList& summaries, const SearchIndex& index,
                                 std::string_view query)
{
    const std::string q = text::unicode_lower(text::trim(query));
    struct Hit {
        int rank;
        std::size_t position;
    };
    // Search order: group, lower-cased name, kind, id, position.
    const auto before = [&](const Hit& a, const Hit& b) {
        if (a.rank != b.rank)
            return a.rank < b.rank;
        if (int c = index.name(a.position).compare(index.name(b.position)); c != 0)
            return c < 0;
        if (int c = summaries[a.position].resource_type().compare(summaries[b.position].resource_type()); c != 0)
            return c < 0;
        const std::int64_t x = summaries[a.position].resource_id();
        const std::int64_t y = summaries[b.position].resource_id();
        if (x != y)
            return x < y;
        return a.position < b.position;
    };
    // Only the first 50 are shown: the best ones are kept as a heap with the
    // last of them on top, the others only counted.
    std::vector<Hit> best;
    best.reserve(kWorkspaceSearchCap + 1);
    std::size_t total = 0;
    for (std::size_t i = 0; i < summaries.size() && i < index.size(); ++i) {
        if (!q.empty() && index.text(i).find(q) == std::string_view::npos)
            continue;
        ++total;
        const std::string_view name = index.name(i);
        best.push_back({name == q ? 0 : (name.starts_with(q) ? 1 : 2), i});
        std::push_heap(best.begin(), best.end(), before);
        if (best.size() > kWorkspaceSearchCap) {
            std::pop_heap(best.begin(), best.end(), before);
            best.pop_back();
        }
    }
    std::sort_heap(best.begin(), best.end(), before);
    std::vector<std::size_t> hits;
    for (const Hit& h : best)
        hits.push_back(h.position);
    WorkspaceSearch out;
    for (std::size_t i : hits)
        out.results.push_back(asset_list_row(summaries[i]));
    out.summary = workspace_search_count_text(total);
    return out;
}

std::string workspace_search_count_text(std::size_t hits)
{
    // "1 results" too: the search's count line has no singular.
    return count_with_note(std::to_string(hits) + " results", hits, kWorkspaceSearchCap);
}

}  // namespace pelvo
