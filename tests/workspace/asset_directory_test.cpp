/*
 * Checks how a list of asset summaries becomes a searchable, sorted and capped directory, and
 * which assets count as handover gaps. Tests fill plain rows, turn them into an AssetSummaryList
 * with test::summary_list, and pass that list along with the PreparedDirectory made from it,
 * because picks are positions in the list and not asset ids. The table's select_directory_entries
 * and the global search_workspace are both held against the order of rank_assets. Search texts can
 * be made while preparing or put off until a query needs them, and both ways must give equal
 * answers. The later tests read the finished view from build_asset_directory.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "workspace/asset_directory.h"
#include "support/directory_view.h"
#include "support/summary_rows.h"
#include "workspace_fixture.h"

namespace pelvo {
namespace {

using test::build_asset_directory;
using test::rank_assets;

// The search texts of the summaries, made as the directory makes them.
SearchIndex search_index_of(const AssetSummaryList& summaries)
{
    // WhenSearched leaves the index unmade, so ensure_search_index has to run before the index is
    // taken out.
    PreparedDirectory prepared = prepare_directory(summaries, AssetContextMap{}, nullptr, {}, SearchTexts::WhenSearched);
    ensure_search_index(summaries, prepared);
    // A member of a local is not moved implicitly on return; without std::move the whole index
    // would be copied.
    return std::move(prepared.index);
}

// Only type, id and name are needed; the rest default to empty, which stands for "not recorded".
// Tags and the pending flag have no parameter here, so tests set them on the row before the list
// is made.
test::SummaryRow asset(std::string type, std::int64_t id, std::string name, std::string address = "",
                   std::string purpose = "", std::string owner = "", std::string environment = "",
                   std::string verified_at = "")
{
    test::SummaryRow s;
    s.resource_type = std::move(type);
    s.resource_id = id;
    s.name = std::move(name);
    s.address = std::move(address);
    s.purpose = std::move(purpose);
    s.owner = std::move(owner);
    s.environment = std::move(environment);
    s.verified_at = std::move(verified_at);
    return s;
}

// The entries are positions in `all`, so they must come from a query over that same list. Their
// order is kept, which lets a test compare ranking by name.
std::vector<std::string> names_of(const AssetSummaryList& all, const std::vector<std::size_t>& entries)
{
    std::vector<std::string> out;
    for (auto i : entries)
        out.emplace_back(all[i].name());
    return out;
}

// The table's picks in search order (no sort), as the directory makes them.
std::vector<std::size_t> picks(const AssetSummaryList& all, std::string query, int kind_filter = 0)
{
    // Prepared anew on each call, so no query can profit from search texts or order left behind by
    // an earlier one.
    PreparedDirectory prepared = prepare_directory(all, {});
    return select_directory_entries(all, prepared, DirectoryQuery{.search_text = std::move(query), .kind_filter = kind_filter});
}

TEST(SearchOrder, OrdersExactThenPrefixThenSubstringWhateverTheAlphabet)
{
    // "aaa" has the query only in its purpose and "Legacy WEB host" only inside its name. Both
    // belong to the last group, where name order decides, so "aaa" comes first of the two.
    const AssetSummaryList all = test::summary_list({
        asset("server", 1, "Legacy WEB host"), asset("server", 2, "webserver"), asset("service", 3, "Web"),
        asset("domain", 4, "aaa", "", "web front"), asset("server", 5, "db-1"),
    });
    struct Case {
        const char* name;
        std::string query;
        int kind_filter;
        std::vector<std::string> expected;
    };
    // Names are compared without case, and blanks around the query, tabs included, are dropped.
    // For "server" no name equals or starts with the word, so the three servers tie in the last
    // group and go by name: "webserver" gains nothing from having the word in its name, as the
    // type is searched too.
    const Case cases[] = {
        {"blank-padded query", "  Web \t", 0, {"Web", "webserver", "aaa", "Legacy WEB host"}},
        {"kind restricts", "web", 1, {"webserver", "Legacy WEB host"}},
        {"type word matches every server", "server", 0, {"db-1", "Legacy WEB host", "webserver"}},
        {"no hit", "nothing", 0, {}},
        {"empty query keeps every asset by name", "", 0, {"aaa", "db-1", "Legacy WEB host", "Web", "webserver"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(names_of(all, picks(all, c.query, c.kind_filter)), c.expected);
    }
}

TEST(SearchOrder, ComparesInFullUnicodeLowerCase)
{
    // The two Istanbul names differ only in the dotted capital, so a lower-casing that dropped the
    // combining dot would return both for one query.
    const AssetSummaryList all = test::summary_list({asset("server", 1, "İstanbul edge"), asset("server", 2, "Straße 5"),
                                                     asset("server", 3, "ΟΔΟΣ gateway"), asset("server", 4, "istanbul plain")});
    struct Case {
        const char* name;
        std::string query;
        std::vector<std::string> expected;
    };
    // Query and text have to be lowered by the same rules. STRAẞE becomes straße and is not
    // widened to "strasse", and the sigma that ends the word must come out alike in the query,
    // where the text stops, and in the name, where a space follows.
    const Case cases[] = {
        // U+0130 lowers to i + U+0307 on both sides; a plain i does not match it.
        {"dotted capital I", "İSTANBUL", {"İstanbul edge"}},
        {"capital sharp s", "STRAẞE", {"Straße 5"}},
        {"final sigma", "ΟΔΟΣ", {"ΟΔΟΣ gateway"}},
        {"ideographic space trimmed", "\u3000straße\u3000", {"Straße 5"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(names_of(all, picks(all, c.query)), c.expected);
    }
}

TEST(SearchOrder, TiesGoByTypeThenIdThenPosition)
{
    // All four names are "app" once lowered, so the name decides nothing and only the tie rules
    // are left.
    const AssetSummaryList all = test::summary_list({asset("server", 9, "app"), asset("domain", 2, "App"),
                                                     asset("server", 3, "APP"), asset("server", 3, "app")});
    auto order = picks(all, "app");
    // Position 1 is the domain, and "domain" sorts before "server". Positions 2 and 3 share server
    // id 3 and keep their list order; position 0 has id 9 and goes last.
    EXPECT_EQ(order, (std::vector<std::size_t>{1, 2, 3, 0}));
}

// The global search ranks from an index made once per read: its first 50
// are the plain reference order's first 50 for every query, ties and Unicode included.
TEST(WorkspaceSearch, TheIndexRanksAsTheDirectoryDoes)
{
    std::vector<test::SummaryRow> rows{asset("server", 9, "app"), asset("domain", 2, "App"), asset("server", 3, "APP"),
                                       asset("server", 3, "app"), asset("server", 4, "İstanbul edge", "10.0.0.4"),
                                       asset("business", 5, "Straße 5", "", "", "Ruth"),
                                       asset("service", 6, "mail", "SMTP 25 · app-1", "", "", "production")};
    // Names count down while ids count up: i = 0 gives server 100 the name "app-70" and i = 69
    // gives service 169 the name "app-1". Ordering by id or by position would therefore show up as
    // a wrong result. The 70 rows also push the query "app" past the cap of 50.
    for (int i = 0; i < 70; ++i)
        rows.push_back(asset(i % 2 ? "service" : "server", 100 + i, "app-" + std::to_string(70 - i), "10.1.0." + std::to_string(i)));
    const AssetSummaryList all = test::summary_list(rows);
    const SearchIndex index = search_index_of(all);
    // "APP-1" reaches the three groups at once: "app-1" is exact, "app-10" to "app-19" are
    // prefixes, and "mail" matches through its address. That makes 12 results.
    for (const char* query : {"", "  ", "app", "APP-1", "İSTANBUL", "straße", "ruth", "smtp 25", "10.1.0.1",
                              "production", "server", "nothing"}) {
        SCOPED_TRACE(query);
        const auto ranked = rank_assets(all, query, "");
        const WorkspaceSearch search = search_workspace(all, index, query);
        std::vector<std::string> expected;
        // Only the expected titles are cut at 50; ranked stays whole because its size is the count
        // the summary must report.
        for (std::size_t i = 0; i < ranked.size() && i < 50; ++i)
            expected.emplace_back(all[ranked[i]].name());
        std::vector<std::string> got;
        for (const auto& r : search.results)
            got.push_back(r.title);
        EXPECT_EQ(got, expected);
        // Only the start is compared, since a count above the cap is followed by a note on how
        // many are shown.
        EXPECT_TRUE(search.summary.starts_with(std::to_string(ranked.size()) + (ranked.size() == 1 ? " result" : " results")));
    }
}

// The table's picks without a sort are the reference order for every query
// and kind: exact names, then names starting with the query, then the rest,
// an empty name and no query included; alike whether the search texts were
// made with the directory or by the first query.
TEST(WorkspaceSearch, TablePicksRankAsTheDirectoryDoes)
{
    // "zapp" holds "app" without starting with it, and two rows have no name, so each group and
    // the empty-name case has a row to sort.
    std::vector<test::SummaryRow> rows{asset("server", 9, "app"), asset("domain", 2, "App"), asset("server", 3, ""),
                                       asset("server", 4, "İstanbul edge", "10.0.0.4"), asset("service", 8, "zapp"),
                                       asset("business", 5, "Straße 5", "", "", "Ruth"), asset("service", 7, "")};
    for (int i = 0; i < 40; ++i)
        rows.push_back(asset(i % 2 ? "service" : "server", 100 + i, "app-" + std::to_string(40 - i)));
    const AssetSummaryList all = test::summary_list(rows);
    PreparedDirectory prepared = prepare_directory(all, {});
    // Prepared without search texts: the first query makes them.
    PreparedDirectory lazy = prepare_directory(all, {}, nullptr, {}, SearchTexts::WhenSearched);
    EXPECT_FALSE(lazy.indexed);
    // "pp" starts none of these names and is found only inside them, which leaves name order alone
    // to rank its hits.
    for (const char* typed : {"", "app", "APP-1", "pp", "İSTANBUL", "straße", "server", "nothing"}) {
        for (int kind : {0, 1, 2, 4}) {
            SCOPED_TRACE(std::string(typed) + " kind " + std::to_string(kind));
            DirectoryQuery query;
            query.search_text = typed;
            query.kind_filter = kind;
            const auto expected = rank_assets(all, typed, directory_kind_word(kind));
            EXPECT_EQ(select_directory_entries(all, prepared, query), expected);
            // Made inside the loop because a query with text fills in the index; a shared one
            // would be put to the test unindexed only once.
            PreparedDirectory fresh = prepare_directory(all, {}, nullptr, {}, SearchTexts::WhenSearched);
            EXPECT_EQ(select_directory_entries(all, fresh, query), expected);
            // An empty query keeps rows without reading their texts, so it must leave them unmade.
            // The string_view makes this a comparison of characters; comparing typed itself with
            // "" would compare pointers.
            EXPECT_EQ(fresh.indexed, std::string_view(typed) != "");
        }
        // The workspace search over either gives the same first hits and count.
        const WorkspaceSearch eager = search_workspace(all, prepared.index, typed);
        // This call takes the whole PreparedDirectory and not just its index, so it can make the
        // missing search texts first. lazy is kept across the loop and is indexed by the time it
        // ends.
        const WorkspaceSearch late = search_workspace(all, lazy, typed);
        EXPECT_EQ(late.results, eager.results);
        EXPECT_EQ(late.summary, eager.summary);
    }
    // Made again from a read with search texts, the next keeps making them.
    PreparedDirectory next = prepare_directory(all, {}, &lazy, all, SearchTexts::WhenSearched);
    // True despite WhenSearched, because the directory handed over as the previous one had been
    // searched. This relies on the loop above having run.
    EXPECT_TRUE(next.indexed);
    EXPECT_EQ(next.name_order, prepared.name_order);
}

// The index keeps every text back to back: each row's name and text must
// stay its own, whatever lower-casing does to the length, and a row copied
// from an earlier index must read as one made afresh.
TEST(WorkspaceSearch, IndexRowsKeepTheirOwnNameAndText)
{
    // name and text are the lowered forms the index must hold for the summary, compared in full so
    // that spaces count.
    struct Case {
        test::SummaryRow summary;
        std::string name;
        std::string text;
    };
    test::SummaryRow tagged = asset("service", 4, "Mail", "SMTP 25", "relay", "Ann", "prod");
    tagged.tags = "Edge, MX";
    const std::vector<Case> cases{
        {asset("server", 1, "WEB-01", "10.0.0.1"), "web-01", "web-01 10.0.0.1     server"},
        {asset("server", 2, ""), "", "      server"},  // no name: an empty prefix
        {asset("business", 3, "İstanbul", "", "ÄÖ"), "i̇stanbul", "i̇stanbul  äö    business"},  // lengthens
        {tagged, "mail", "mail smtp 25 relay edge, mx ann prod service"},
        {asset("domain", 5, "Straße.example", "Straße.example"), "straße.example",
         "straße.example straße.example     domain"},
    };
    std::vector<test::SummaryRow> rows;
    for (const auto& c : cases)
        rows.push_back(c.summary);
    const AssetSummaryList all = test::summary_list(rows);
    const SearchIndex made = search_index_of(all);
    SearchIndex copied;
    // Rows are appended in list order, so row i of the copy can be checked against the same case
    // as row i of the source.
    for (std::size_t i = 0; i < all.size(); ++i)
        copied.append_from(made, i);
    // Asserted, not just expected: the loop below indexes both by case number and must not run
    // past a short index.
    ASSERT_EQ(made.size(), cases.size());
    ASSERT_EQ(copied.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(made.name(i), cases[i].name);
        EXPECT_EQ(made.text(i), cases[i].text);
        EXPECT_EQ(copied.name(i), cases[i].name);
        EXPECT_EQ(copied.text(i), cases[i].text);
    }

    // A prepared directory that reuses rows of the last one indexes as a new one.
    AssetContextMap none;
    PreparedDirectory first = prepare_directory(all, none);
    std::vector<test::SummaryRow> changed_rows = rows;
    // An empty name becomes seven letters long, so the unchanged rows behind it start at other
    // offsets than before. A row reused with its old offsets would read its neighbour's text.
    changed_rows[1].name = "Renamed";
    changed_rows[3].owner = "Bob";
    const AssetSummaryList changed = test::summary_list(changed_rows);
    // The previous directory goes in together with the list it was prepared from, which is what
    // the new rows can be compared with. first and all have to stay a pair.
    PreparedDirectory second = prepare_directory(changed, none, &first, all);
    const SearchIndex fresh = search_index_of(changed);
    for (std::size_t i = 0; i < changed.size(); ++i) {
        EXPECT_EQ(second.index.name(i), fresh.name(i));
        EXPECT_EQ(second.index.text(i), fresh.text(i));
    }
    // Both changed values must be found by a real query: "bob" in an owner at position 3,
    // "renamed" in a name at position 1.
    DirectoryQuery query;
    query.search_text = "bob";
    EXPECT_EQ(select_directory_entries(changed, second, query), (std::vector<std::size_t>{3}));
    query.search_text = "renamed";
    EXPECT_EQ(select_directory_entries(changed, second, query), (std::vector<std::size_t>{1}));
}

TEST(DirectoryCaps, CountsEverythingButPublishesAtMostTheCap)
{
    // The cap itself and one above it: 1000 must be shown without a note, 1001 must lose one row
    // but keep its full count.
    for (std::size_t n : {std::size_t{1000}, std::size_t{1001}}) {
        SCOPED_TRACE(n);
        std::vector<test::SummaryRow> rows;
        for (std::size_t i = 0; i < n; ++i)
            rows.push_back(asset("server", static_cast<std::int64_t>(i + 1), "srv " + std::to_string(i)));
        const AssetSummaryList all = test::summary_list(rows);
        auto view = build_asset_directory(all, {}, {});
        EXPECT_EQ(view.rows.size(), 1000u);
        EXPECT_EQ(view.row_keys.size(), 1000u);
        // The last row carries 999 in both rounds, the zero-based place of the thousandth row. It
        // is not the resource id, which is 1000 for "srv 999", the last name when n is 1000.
        EXPECT_EQ(view.rows.back().id, 999);
        EXPECT_EQ(view.match_text, n == 1000 ? "1000 matching assets"
                                             : "1001 matching assets · showing first 1000; refine your search");
    }
    for (std::size_t n : {std::size_t{50}, std::size_t{51}}) {
        SCOPED_TRACE(n);
        std::vector<test::SummaryRow> rows;
        for (std::size_t i = 0; i < n; ++i)
            rows.push_back(asset("domain", static_cast<std::int64_t>(i + 1), "d" + std::to_string(i) + ".example"));
        const AssetSummaryList all = test::summary_list(rows);
        DirectoryQuery q;
        // The global search has its own text and its own cap of 50, apart from the table's
        // search_text and its cap of 1000.
        q.workspace_search_text = "example";
        auto view = build_asset_directory(all, {}, q);
        EXPECT_EQ(view.workspace_search_results.size(), 50u);
        EXPECT_EQ(view.workspace_search_summary,
                  n == 50 ? "50 results" : "51 results · showing first 50; refine your search");
    }
}

TEST(DirectoryCaps, ShortListsHoldFiveAndKeepTheirOrder)
{
    std::vector<test::SummaryRow> rows;
    // Seven businesses, two more than a short list holds, with no owner and no check date.
    for (int i = 1; i <= 7; ++i)
        rows.push_back(asset("business", i, "biz " + std::to_string(i), "", "notes " + std::to_string(i)));
    rows.push_back(asset("server", 10, "b", "10.0.0.1", "", "", "", "2024-05-01 10:20:30"));
    rows.push_back(asset("server", 9, "a", "10.0.0.2", "", "", "", "2024-05-01 10:20:30"));
    rows.push_back(asset("server", 8, "old", "10.0.0.3", "", "", "", "2019-01-01 00:00:00"));
    const AssetSummaryList all = test::summary_list(rows);
    auto view = build_asset_directory(all, {}, {});
    ASSERT_EQ(view.business_group_items.size(), 5u);
    EXPECT_EQ(view.business_group_items[0], (AssetListRow{"business:1", "business · notes 1", "biz 1"}));
    // Only the servers have a check date; the businesses, never checked, are left out and not
    // listed last. The two with equal times go by key as text, where "server:10" precedes
    // "server:9" because '1' sorts before '9'.
    ASSERT_EQ(view.recently_checked_items.size(), 3u);
    // Same second: asset key order, as text.
    EXPECT_EQ(view.recently_checked_items[0], (AssetListRow{"server:10", "Checked 2024-05-01 10:20:30 UTC", "b"}));
    EXPECT_EQ(view.recently_checked_items[1].key, "server:9");
    EXPECT_EQ(view.recently_checked_items[2].key, "server:8");
    // No row has an owner or a context, so all ten are gaps. The count stays at ten while the list
    // beside it stops at five.
    EXPECT_EQ(view.handover_gap_count, 10);
    EXPECT_EQ(view.handover_gap_items.size(), 5u);
    EXPECT_EQ(view.count_text, "10 assets | 3 technical | 7 business groups");
}

TEST(DirectoryView, EmptyWorkspace)
{
    // No summaries, no contexts and a default query: the texts must still be filled in, with the
    // plural used for zero.
    auto view = build_asset_directory({}, {}, {});
    EXPECT_FALSE(view.has_assets);
    EXPECT_TRUE(view.rows.empty());
    EXPECT_EQ(view.handover_gap_count, 0);
    EXPECT_EQ(view.count_text, "0 assets | 0 technical | 0 business groups");
    EXPECT_EQ(view.match_text, "0 matching assets");
    EXPECT_EQ(view.workspace_search_summary, "0 results");
}

TEST(DirectoryView, ColumnSortFilterAndCells)
{
    const AssetSummaryList all = test::summary_list({
        asset("server", 9, "beta", "10.0.0.9", "p", "ops", "prod", "2024-05-01 10:20:30"),
        asset("server", 10, "Alpha", "10.0.0.10", "p", "ops", "prod", "2024-06-01 08:00:00"),
        asset("domain", 3, "gamma.example", "gamma.example", "p", "ops"),
    });
    // Returns the row keys in shown order for one sort number and kind. The sort numbers used
    // below fit twice the column's place among the cells, plus one for descending: type is cell 2,
    // so 4 is ascending type, and last check is cell 6, so 13 is newest first.
    auto keys = [&](int sort, int kind = 0) {
        DirectoryQuery q;
        q.sort = sort;
        q.kind_filter = kind;
        return build_asset_directory(all, {}, q).row_keys;
    };
    EXPECT_EQ(keys(0), (std::vector<std::string>{"server:10", "server:9", "domain:3"}));
    EXPECT_EQ(keys(1), (std::vector<std::string>{"domain:3", "server:9", "server:10"}));
    // Last check, newest first; never checked sorts as the empty text.
    EXPECT_EQ(keys(13), (std::vector<std::string>{"server:10", "server:9", "domain:3"}));
    // Type column ties go by asset key as text: server:10 before server:9.
    EXPECT_EQ(keys(4), (std::vector<std::string>{"domain:3", "server:10", "server:9"}));
    // A kind outside the known range, above or below, filters nothing and acts like 0. Sort -1
    // selects no column.
    EXPECT_EQ(keys(-1, 7), keys(-1, 0));
    EXPECT_EQ(keys(-1, -1), keys(-1, 0));
    EXPECT_EQ(keys(-1, 3), (std::vector<std::string>{"domain:3"}));

    auto view = build_asset_directory(all, {}, {});
    // The last cell shows only the day: "2024-06-01 08:00:00" is cut to "2024-06-01". Sorting by
    // that column still tells apart what the full value holds.
    EXPECT_EQ(view.rows[0].cells,
              (std::vector<std::string>{"Alpha", "10.0.0.10", "server", "p", "prod", "ops", "2024-06-01"}));
    EXPECT_EQ(view.rows[2].cells.back(), "Not checked");
}

// Whether a review is due is passed in as a plain flag, so the gap rules can be tested without a
// clock.
AssetContextRecord context(std::string owner, std::string documentation, bool due)
{
    AssetContextRecord r;
    r.context.owner = std::move(owner);
    r.context.documentation = std::move(documentation);
    r.review_due = due;
    return r;
}

// Rows 1 to 4 each break a different set of rules and row 5 breaks none. Their summaries have no
// owner, so the contact comes from the contexts, where an owner of one blank counts as missing. A
// documentation link makes up for an empty purpose, a due review asks for a check even though a
// date is recorded, and a pending service needs confirming.
TEST(HandoverGaps, Rules)
{
    AssetContextMap contexts;
    contexts.insert_or_assign({"server", 2}, context("Ana", "", true));    // checked 91 days ago
    contexts.insert_or_assign({"server", 3}, context(" ", "https://wiki", false));
    contexts.insert_or_assign({"service", 4}, context("Ana", "", false));
    std::vector<test::SummaryRow> rows{
        asset("server", 1, "bare"),
        asset("server", 2, "stale", "", "runs mail", "", "", "2025-01-01 00:00:00"),
        asset("server", 3, "doc only", "", "", "", "", "2025-06-01 00:00:00"),
        asset("service", 4, "proposed", "", "p", "", "", "2025-06-01 00:00:00"),
        asset("business", 5, "complete", "", "p"),
    };
    // This and the date set below must be in place before summary_list reads the rows.
    rows[3].pending_confirmation = true;
    contexts.insert_or_assign({"business", 5}, context("Bo", "", false));
    rows[4].verified_at = "2025-06-01 00:00:00";
    const AssetSummaryList all = test::summary_list(rows);

    // Gaps come in list order, with an asset's reasons in a fixed order: contact, purpose, check.
    auto gaps = find_handover_gaps(all, contexts);
    ASSERT_EQ(gaps.size(), 4u);
    EXPECT_EQ(gaps[0].key, "server:1");
    EXPECT_EQ(gaps[0].reasons, (std::vector<std::string>{kGapContact, kGapPurpose, kGapCheck}));
    EXPECT_EQ(gaps[1].reasons, (std::vector<std::string>{kGapCheck}));
    EXPECT_EQ(gaps[2].reasons, (std::vector<std::string>{kGapContact}));
    EXPECT_EQ(gaps[3].reasons, (std::vector<std::string>{kGapConfirm}));

    DirectoryQuery only;
    only.handover_gaps_only = true;
    auto view = build_asset_directory(all, contexts, only);
    // The same four assets, now in the table's name order: bare, doc only, proposed, stale.
    EXPECT_EQ(view.row_keys, (std::vector<std::string>{"server:1", "server:3", "service:4", "server:2"}));
    EXPECT_EQ(view.handover_gap_items[0].subtitle,
              "Add a responsible contact | Add purpose or a runbook link | Check recorded details");

    // contexts still has entries for three assets that are not in this list. A context without a
    // summary must not produce a gap or a row.
    const AssetSummaryList none = test::summary_list({rows[4]});
    auto empty = build_asset_directory(none, contexts, only);
    EXPECT_TRUE(empty.rows.empty());
    EXPECT_EQ(empty.match_text, "0 matching assets");
}

}  // namespace
}  // namespace pelvo
