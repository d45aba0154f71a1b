#include "workspace/asset_directory.h"

#include <algorithm>
#include <array>

#include "storage/text.h"

namespace pelvo {

namespace {

// The shown cells, but the check date sorts by its whole stored stamp.
std::string_view sort_column(const AssetSummary& s, int column)
{
    return column >= 0 && column < 6 ? directory_cell(s, static_cast<std::size_t>(column)) : s.verified_at();
}

}  // namespace

std::string_view directory_cell(const AssetSummary& s, std::size_t column)
{
    switch (column) {
    case 0: return s.name();
    case 1: return s.address();
    case 2: return s.resource_type();
    case 3: return s.purpose();
    case 4: return s.environment();
    case 5: return s.owner();
    case 6: return s.verified_at().empty() ? std::string_view("Not checked") : s.verified_at().substr(0, 10);
    default: return {};
    }
}

std::string directory_match_text(std::size_t matches)
{
    return count_with_note(text::counted(static_cast<long long>(matches), "matching asset", "matching assets"), matches, kDirectoryRowCap);
}

std::string_view directory_kind_word(int kind_filter)
{
    switch (kind_filter) {
    case 1: return "server";
    case 2: return "service";
    case 3: return "domain";
    case 4: return "business";
    default: return {};
    }
}

namespace {

// The search texts of every summary; rows that stayed the same at their
// place copy theirs from `previous`.
void build_index(const AssetSummaryList& summaries, PreparedDirectory& p, const AssetSummaryList* before, const PreparedDirectory* previous)
{
    const bool comparable = before && previous && previous->indexed && before->size() == previous->index.size();
    p.index = SearchIndex();
    p.index.reserve(summaries.size());
    for (std::size_t i = 0; i < summaries.size(); ++i) {
        if (comparable && i < before->size() && (*before)[i] == summaries[i])
            p.index.append_from(previous->index, i);
        else
            p.index.append(summaries[i]);
    }
    p.indexed = true;
}

PreparedDirectory prepare(const AssetSummaryList& summaries, const AssetContextMap& contexts, const AssetSummaryList* before,
                          PreparedDirectory* previous, SearchTexts texts)
{
    PreparedDirectory p;
    if (texts == SearchTexts::Now || (previous && previous->indexed))
        build_index(summaries, p, before, previous);
    // The names keep their order when no name, kind or id moved.
    bool same_names = previous && before && previous->name_order.size() == summaries.size() &&
                      before->size() == summaries.size();
    for (std::size_t i = 0; before && same_names && i < summaries.size(); ++i) {
        const AssetSummary& x = summaries[i];
        const AssetSummary& y = (*before)[i];
        same_names = x.name() == y.name() && x.resource_type() == y.resource_type() && x.resource_id() == y.resource_id();
    }
    if (same_names) {
        p.name_order = std::move(previous->name_order);
    } else {
        p.name_order.resize(summaries.size());
        for (std::size_t i = 0; i < summaries.size(); ++i)
            p.name_order[i] = i;
        // Without search texts the names are lowered once for the sort only.
        std::vector<std::string> lowered;
        if (!p.indexed) {
            lowered.reserve(summaries.size());
            for (const AssetSummary& s : summaries)
                lowered.push_back(text::unicode_lower(s.name()));
        }
        const auto name = [&](std::size_t i) {
            return p.indexed ? p.index.name(i) : std::string_view(lowered[i]);
        };
        // Ties within a rank: lower-cased name, type, id, position.
        std::sort(p.name_order.begin(), p.name_order.end(), [&](std::size_t a, std::size_t b) {
            if (int c = name(a).compare(name(b)); c != 0)
                return c < 0;
            const AssetSummary& x = summaries[a];
            const AssetSummary& y = summaries[b];
            if (int t = x.resource_type().compare(y.resource_type()); t != 0)
                return t < 0;
            if (x.resource_id() != y.resource_id())
                return x.resource_id() < y.resource_id();
            return a < b;
        });
    }
    p.column_orders.resize(7);

    // Only the first gaps are shown: the others are marked and counted, so
    // no list of every gap is made (an asset's key names one summary).
    OverviewTally tally(contexts);
    p.has_gap.assign(summaries.size(), false);
    for (std::size_t i = 0; i < summaries.size(); ++i)
        p.has_gap[i] = tally.add(summaries[i]);
    tally.finish(p);
    return p;
}

}  // namespace

PreparedDirectory prepare_directory(const AssetSummaryList& summaries, const AssetContextMap& contexts, PreparedDirectory* previous,
                                    const AssetSummaryList& before, SearchTexts texts)
{
    return prepare(summaries, contexts, &before, previous, texts);
}

BuiltDirectory build_directory(const InventoryReads& reads, SearchTexts texts)
{
    BuiltDirectory out;
    out.summaries = build_asset_summaries(reads.data.active_servers, reads.data.records, reads.businesses,
                                          reads.data.contexts);
    out.prepared = prepare_directory(out.summaries, reads.data.contexts, nullptr, {}, texts);
    return out;
}

void ensure_search_index(const AssetSummaryList& summaries, PreparedDirectory& prepared)
{
    if (!prepared.indexed)
        build_index(summaries, prepared, nullptr, nullptr);
}

WorkspaceSearch search_workspace(const AssetSummaryList& summaries, PreparedDirectory& prepared, std::string_view query)
{
    if (!text::trim(query).empty() || prepared.name_order.size() != summaries.size()) {
        ensure_search_index(summaries, prepared);
        return search_workspace(summaries, prepared.index, query);
    }
    // Every asset is a hit: empty names (the first group) sort first in the
    // name order too, so its first 50 are the first 50 hits.
    WorkspaceSearch out;
    for (std::size_t n = 0; n < prepared.name_order.size() && n < kWorkspaceSearchCap; ++n)
        out.results.push_back(asset_list_row(summaries[prepared.name_order[n]]));
    out.summary = workspace_search_count_text(summaries.size());
    return out;
}

std::vector<std::size_t> select_directory_entries(const AssetSummaryList& summaries, PreparedDirectory& p,
                                                  const DirectoryQuery& query)
{
    const std::string q = text::unicode_lower(text::trim(query.search_text));
    const std::string_view kind = directory_kind_word(query.kind_filter);
    std::vector<bool> shown(summaries.size(), false);
    // Exact names, then names starting with the query, then other hits; each
    // group keeps the name order. The group nearly all fall in (other hits;
    // with no query, every non-empty name starts with it) goes straight into
    // the list, sized once; the few others go before it.
    const int bulk = q.empty() ? 1 : 2;
    // No query ranks by whether a name is empty, which needs no search texts.
    if (!q.empty())
        ensure_search_index(summaries, p);
    std::array<std::vector<std::size_t>, 3> ranked;
    std::vector<std::size_t> entries;
    entries.reserve(p.name_order.size());
    for (std::size_t i : p.name_order) {
        if (!kind.empty() && summaries[i].resource_type() != kind)
            continue;
        if (query.handover_gaps_only && !p.has_gap[i])
            continue;
        if (!q.empty() && p.index.text(i).find(q) == std::string_view::npos)
            continue;
        const int rank = q.empty() ? (summaries[i].name().empty() ? 0 : 1)
                                   : (p.index.name(i) == q ? 0 : (p.index.name(i).starts_with(q) ? 1 : 2));
        if (rank == bulk)
            entries.push_back(i);
        else
            ranked[static_cast<std::size_t>(rank)].push_back(i);
        shown[i] = true;
    }
    if (query.sort < 0) {
        // Before the bulk come the groups ranked ahead of it, after it the rest.
        for (int rank = bulk - 1; rank >= 0; --rank)
            entries.insert(entries.begin(), ranked[static_cast<std::size_t>(rank)].begin(),
                           ranked[static_cast<std::size_t>(rank)].end());
        for (int rank = bulk + 1; rank < 3; ++rank)
            entries.insert(entries.end(), ranked[static_cast<std::size_t>(rank)].begin(),
                           ranked[static_cast<std::size_t>(rank)].end());
        return entries;
    }
    entries.clear();
    const auto column = static_cast<std::size_t>(std::min(query.sort / 2, 6));
    std::vector<std::size_t>& order = p.column_orders[column];
    if (order.empty() && !summaries.empty()) {
        struct Key {
            std::string text;
            std::string key;
            std::size_t position;
        };
        std::vector<Key> keys;
        keys.reserve(summaries.size());
        for (std::size_t i = 0; i < summaries.size(); ++i)
            keys.push_back({text::unicode_lower(sort_column(summaries[i], static_cast<int>(column))),
                            asset_key(summaries[i]), i});
        std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
            if (int c = a.text.compare(b.text); c != 0)
                return c < 0;
            if (int c = a.key.compare(b.key); c != 0)
                return c < 0;
            return a.position < b.position;
        });
        order.reserve(keys.size());
        for (const auto& k : keys)
            order.push_back(k.position);
    }
    for (std::size_t i : order)
        if (shown[i])
            entries.push_back(i);
    if (query.sort % 2 == 1)
        std::reverse(entries.begin(), entries.end());
    return entries;
}

}  // namespace pelvo
