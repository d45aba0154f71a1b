#include "workspace/search_index.h"

#include <algorithm>

#include "storage/text.h"

namespace pelvo {

namespace {

std::size_t search_text_bytes(const AssetSummaryView& s)
{
    return s.name.size() + s.address.size() + s.purpose.size() + s.tags.size() + s.owner.size() +
           s.environment.size() + s.resource_type.size() + 6;
}

}  // namespace

void SearchIndex::append(const AssetSummaryView& s)
{
    const std::size_t start = m_lowered.size();
    text::append_lower(m_lowered, s.name);
    m_name_sizes.push_back(static_cast<std::uint32_t>(m_lowered.size() - start));
    for (const std::string_view part : {s.address, s.purpose, s.tags, s.owner, s.environment, s.resource_type}) {
        m_lowered += ' ';
        text::append_lower(m_lowered, part);
    }
    m_ends.push_back(static_cast<std::uint32_t>(m_lowered.size()));
}

void SearchIndex::append_from(const SearchIndex& other, std::size_t i)
{
    m_lowered += other.text(i);
    m_name_sizes.push_back(other.m_name_sizes[i]);
    m_ends.push_back(static_cast<std::uint32_t>(m_lowered.size()));
}

void SearchIndex::reserve_for(Summaries summaries)
{
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < summaries.size(); ++i)
        bytes += search_text_bytes(summaries[i]);
    m_lowered.reserve(bytes);
    m_ends.reserve(summaries.size());
    m_name_sizes.reserve(summaries.size());
}

void SearchIndex::shrink_to_fit()
{
    // Lower-casing may lengthen a text past the estimate: give back the slack.
    if (m_lowered.capacity() > m_lowered.size() + m_lowered.size() / 16)
        m_lowered.shrink_to_fit();
}

SearchIndex index_assets(Summaries summaries)
{
    SearchIndex index;
    index.reserve_for(summaries);
    for (std::size_t i = 0; i < summaries.size(); ++i)
        index.append(summaries[i]);
    index.shrink_to_fit();
    return index;
}

WorkspaceSearch search_workspace(Summaries summaries, const SearchIndex& index,
                                 std::string_view query)
{
    const std::string q = text::unicode_lower(text::trim(query));
    struct Hit {
        int rank;
        std::size_t position;
    };
    // The order of rank_assets: group, lower-cased name, kind, id, position.
    const auto before = [&](const Hit& a, const Hit& b) {
        if (a.rank != b.rank)
            return a.rank < b.rank;
        if (int c = index.name(a.position).compare(index.name(b.position)); c != 0)
            return c < 0;
        if (int c = summaries.resource_type(a.position).compare(summaries.resource_type(b.position)); c != 0)
            return c < 0;
        const std::int64_t x = summaries[a.position].resource_id;
        const std::int64_t y = summaries[b.position].resource_id;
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
