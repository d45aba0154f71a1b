#include "main/sites/site_list.h"

#include "main/tables/grid_rows.h"
#include "main/tables/merge_sort.h"
#include "storage/tags.h"
#include "storage/text.h"

namespace pelvo {

namespace {

std::string_view sort_key(const SiteRecord& s, std::int64_t column)
{
    switch (column) {
    case 0: return s.name;
    case 1: return s.url;
    case 2: return s.environment;
    case 3: return s.status;
    case 4: return s.purpose;
    default: return s.tags.empty() ? std::string_view() : std::string_view(s.tags.front());
    }
}

bool contains_lower(const std::string& field, const std::string& lowered_query)
{
    return text::unicode_lower(field).find(lowered_query) != std::string::npos;
}

bool matches(const SiteRecord& s, const std::string& q)
{
    if (q.empty())
        return true;
    if (contains_lower(s.name, q) || contains_lower(s.url, q) || contains_lower(s.environment, q) ||
        contains_lower(s.status, q) || contains_lower(s.purpose, q))
        return true;
    for (const auto& t : s.tags)
        if (contains_lower(t, q))
            return true;
    return false;
}

}  // namespace

SiteRowData site_row_from_record(const SiteRecord& s)
{
    return {clamp_row_id(s.id), s.name, s.url, s.environment, s.status, s.purpose, join_tags(s.tags)};
}

void sort_sites(std::vector<SiteRecord>& sites, std::int64_t sort)
{
    if (sort < 0)
        sort = 0;
    const std::int64_t column = sort / 2;
    const bool descending = sort % 2 == 1;
    merge_sort_stable(sites, [&](const SiteRecord& a, const SiteRecord& b) {
        int c = text::ascii_icompare(sort_key(a, column), sort_key(b, column));
        if (c == 0)
            c = a.id < b.id ? -1 : (a.id > b.id ? 1 : 0);
        return descending ? c > 0 : c < 0;
    });
}

SiteListView build_site_list_view(std::vector<SiteRecord> active, std::vector<SiteRecord> hidden,
                                  const SiteListState& state)
{
    SiteListView view;
    view.hidden_count = static_cast<std::int64_t>(hidden.size());
    view.sort = state.sort;
    std::vector<SiteRecord> source = state.show_hidden ? std::move(hidden) : std::move(active);
    sort_sites(source, state.sort);
    const std::string q = text::unicode_lower(text::trim(state.query));
    for (const auto& s : source)
        if (matches(s, q))
            view.rows.push_back(site_row_from_record(s));
    return view;
}

}  // namespace pelvo
