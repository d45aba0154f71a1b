#pragma once

// The asset directory: ranked search, handover gaps, filters, column sort,
// the short overview lists and the count texts, all computed from summaries
// held in memory. Nothing here reads the database except the gap loader.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "operational/asset_context_list.h"
#include "storage/app_error.h"
#include "workspace/asset_summaries.h"
#include "workspace/summary_table.h"

struct sqlite3;

namespace pelvo {

inline constexpr std::size_t kDirectoryRowCap = 1000;
inline constexpr std::size_t kWorkspaceSearchCap = 50;
inline constexpr std::size_t kOverviewListCap = 5;

inline constexpr const char* kGapContact = "Add a responsible contact";
inline constexpr const char* kGapPurpose = "Add purpose or a runbook link";
inline constexpr const char* kGapCheck = "Check recorded details";
inline constexpr const char* kGapConfirm = "Confirm the proposed service";

// A row of the short workspace lists (business groups, recently checked,
// handover gaps, workspace search hits).
struct AssetListRow {
    std::string key;
    std::string subtitle;
    std::string title;
    bool operator==(const AssetListRow&) const = default;
};

struct HandoverGap {
    std::string key;
    std::string name;
    std::vector<std::string> reasons;
};

// One row of the directory table: name, address, type, purpose,
// environment, contact, last checked; `id` is its position.
struct DirectoryRow {
    std::vector<std::string> cells;
    int id = 0;
};

// What the directory's controls hold.
struct DirectoryQuery {
    std::string search_text;
    int kind_filter = 0;  // 0 all, 1 server, 2 service, 3 domain, 4 business; others all
    bool handover_gaps_only = false;
    int sort = -1;  // 2 * column, +1 descending; negative keeps the search order
    std::string workspace_search_text;
};

struct DirectoryView {
    bool has_assets = false;
    std::vector<DirectoryRow> rows;  // at most 1000
    std::vector<std::string> row_keys;  // parallel to rows
    std::string match_text;
    std::string count_text;
    int handover_gap_count = 0;
    std::vector<AssetListRow> handover_gap_items;
    std::vector<AssetListRow> business_group_items;
    std::vector<AssetListRow> recently_checked_items;
    std::vector<AssetListRow> workspace_search_results;  // at most 50
    std::string workspace_search_summary;
};

// The kind word of a kind filter value; empty (all kinds) outside 1..4.
std::string_view directory_kind_word(int kind_filter);

// Positions of the matching summaries in search order: exact name, then
// names starting with the query, then other hits; ties by lower-cased name,
// type, id, position. The query is trimmed and compared in Unicode lower case.
std::vector<std::size_t> rank_assets(const std::vector<AssetSummary>& summaries, std::string_view query,
                                     std::string_view kind_word);

// The gaps of each summary, in summary order, from the stored contexts.
std::vector<HandoverGap> find_handover_gaps(Summaries summaries, const AssetContextMap& contexts);
// The same, loading the contexts first.
Result<std::vector<HandoverGap>> list_handover_gaps(sqlite3* db, const std::vector<AssetSummary>& summaries,
                                                    std::string_view utc_now);

// Key, "type · address" (or purpose when the address is empty), name.
AssetListRow asset_list_row(const AssetSummary& summary);
AssetListRow asset_list_row(const AssetSummaryView& summary);

// Sorts positions by a directory column (see DirectoryQuery::sort).
void sort_directory_entries(const std::vector<AssetSummary>& summaries, std::vector<std::size_t>& entries, int sort);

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
    void reserve(std::size_t count, std::size_t bytes);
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

// What the directory shows that no query changes, made once per read of the
// summaries so that a keystroke only picks: the search texts, every asset in
// search order, which have handover gaps, the overview lists and counts, and
// each column's order once a sort asks for it.
struct PreparedDirectory {
    SearchIndex index;  // of every summary once `indexed`
    bool indexed = false;
    std::vector<std::size_t> name_order;  // rank_assets' order within one rank
    std::uint64_t names_hash = 0;         // of every kind, id and name in order
    std::vector<bool> has_gap;            // per summary
    std::vector<std::vector<std::size_t>> column_orders;  // ascending; empty until asked for
    bool has_assets = false;
    std::string count_text;
    int handover_gap_count = 0;
    std::vector<AssetListRow> handover_gap_items;
    std::vector<AssetListRow> business_group_items;
    std::vector<AssetListRow> recently_checked_items;
};
// `before` (the summaries `previous` was prepared from) lets a summary that
// stayed the same at its place keep its search texts, and an unchanged list
// of names keep its order. The search texts are made now, or only once a
// query asks for them (see ensure_search_index) unless `previous` had them.
enum class SearchTexts { Now, WhenSearched };
PreparedDirectory prepare_directory(const std::vector<AssetSummary>& summaries, const AssetContextMap& contexts,
                                    const std::vector<AssetSummary>* before = nullptr,
                                    PreparedDirectory* previous = nullptr);
PreparedDirectory prepare_directory(const SummaryTable& summaries, const AssetContextMap& contexts,
                                    const SummaryTable* before, PreparedDirectory* previous,
                                    SearchTexts texts = SearchTexts::Now);
// The same over views whose earlier parts are gone: `previous` keeps its
// name order when a hash of every kind, id and name is unchanged, and its
// search texts are made again whole.
PreparedDirectory prepare_directory(const SummaryViews& summaries, const AssetContextMap& contexts,
                                    PreparedDirectory* previous);
// Makes the search texts of a directory prepared without them.
void ensure_search_index(Summaries summaries, PreparedDirectory& prepared);
// search_workspace over a prepared directory: no query needs no search texts.
WorkspaceSearch search_workspace(Summaries summaries, PreparedDirectory& prepared, std::string_view query);

// The overview's lists as the summaries pass one at a time, in their order:
// the counts, the handover gaps (counted; the first ones kept), the first
// business groups and the most recently checked assets.
class OverviewTally {
public:
    explicit OverviewTally(const AssetContextMap& contexts) : m_contexts(contexts) {}
    // Whether the summary has a handover gap.
    bool add(const AssetSummaryView& summary);
    [[nodiscard]] std::size_t count() const { return m_count; }
    // Writes has_assets, count_text, the gap count and the three lists.
    void finish(PreparedDirectory& out) const;

private:
    struct Checked {
        std::string verified_at;
        std::string key;
        std::size_t position = 0;
        AssetListRow row;
    };
    const AssetContextMap& m_contexts;
    std::size_t m_count = 0;
    std::size_t m_businesses = 0;
    int m_gaps = 0;
    std::vector<AssetListRow> m_gap_items;
    std::vector<AssetListRow> m_business_items;
    std::vector<Checked> m_checked;  // newest first, at most the list cap
};

// What the overview and the reminders show of a read, made without keeping
// its summaries: the overview's values, the directory's first rows with no
// query (name order) with the match count, and the summaries `keep` picks.
struct OverviewDigest {
    PreparedDirectory overview;  // no search texts, orders or gap marks
    std::size_t total = 0;
    SummaryTable first_by_name;  // at most the row cap
    std::vector<AssetSummary> kept;
};
OverviewDigest digest_overview(const std::vector<ServerRecord>& servers, const std::vector<InventoryRecord>& inventory,
                               const std::vector<BusinessRecord>& businesses, const AssetContextMap& contexts,
                               const std::function<bool(const AssetSummaryView&)>& keep);
// The workspace search's count line ("12 results", with a note above 50).
std::string workspace_search_count_text(std::size_t hits);

// The positions a query shows, in the order build_asset_directory gives its
// rows (all of them, not capped).
std::vector<std::size_t> select_directory_entries(Summaries summaries, PreparedDirectory& prepared,
                                                  const DirectoryQuery& query);
// The cells of one directory row.
inline constexpr std::size_t kDirectoryColumns = 7;
// One of them, as a view into the summary (or a fixed text); empty outside the row.
std::string_view directory_cell(const AssetSummaryView& summary, std::size_t column);
std::vector<std::string> directory_cells(const AssetSummary& summary);
std::vector<std::string> directory_cells(const AssetSummaryView& summary);
// "12 matching assets", with a note above the row cap.
std::string directory_match_text(std::size_t matches);

// Every published value of the directory. The reminders are built apart.
DirectoryView build_asset_directory(const std::vector<AssetSummary>& summaries, const AssetContextMap& contexts,
                                    const DirectoryQuery& query);

}  // namespace pelvo
