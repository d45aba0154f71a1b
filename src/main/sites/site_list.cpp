/*
 * Turns site records into lower-cased search texts and sorted index lists, leaving the records
 * untouched. A search passes the typed text through site_query and tests the result against the
 * texts from site_search_text; both sides must be lower-cased, since the match is a plain
 * substring test.
 */
#include "main/sites/site_list.h"

#include "main/tables/merge_sort.h"
#include "storage/text.h"

namespace pelvo {

namespace {

// The view points into the record, so the record must outlive it; a site without tags sorts as
// empty text.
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

int compare_sites(const SiteRecord& a, const SiteRecord& b, std::int64_t column)
{
    int c = text::ascii_icompare(sort_key(a, column), sort_key(b, column));
    if (c == 0)
        c = a.id < b.id ? -1 : (a.id > b.id ? 1 : 0);
    return c;
}

}  // namespace

SiteSearchText site_search_text(const SiteRecord& s)
{
    SiteSearchText out;
    out.fields.reserve(5 + s.tags.size());
    for (const std::string* f : {&s.name, &s.url, &s.environment, &s.status, &s.purpose})
        out.fields.push_back(text::unicode_lower(*f));
    for (const auto& t : s.tags)
        out.fields.push_back(text::unicode_lower(t));
    return out;
}

bool site_matches(const SiteSearchText& text, const std::string& q)
{
    if (q.empty())
        return true;
    for (const auto& f : text.fields)
        if (f.find(q) != std::string::npos)
            return true;
    return false;
}

std::string site_query(const std::string& typed) { return text::unicode_lower(text::trim(typed)); }

std::vector<std::size_t> site_order(const std::vector<SiteRecord>& sites, std::int64_t sort)
{
    if (sort < 0)
        sort = 0;
    // Sort 5 gives column 2 and descending: environment, last to first.
    const std::int64_t column = sort / 2;
    const bool descending = sort % 2 == 1;
    std::vector<std::size_t> order(sites.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    merge_sort_stable(order, [&](std::size_t a, std::size_t b) {
        // Flipping the sign, not negating the result, keeps the order strict: a site never comes
        // before itself.
        const int c = compare_sites(sites[a], sites[b], column);
        return descending ? c > 0 : c < 0;
    });
    return order;
}

}  // namespace pelvo
