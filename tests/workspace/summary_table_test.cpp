/*
 * Checks that SummaryTable gives back the rows appended to it, and that the directory and search
 * code get the same results from it as from a plain vector. Both tests take their rows from
 * cases(), with the vector serving as the reference. The second test goes on to prepare a
 * directory for a changed table with the help of the earlier one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "workspace/asset_directory.h"
#include "workspace/summary_table.h"

namespace pelvo {
namespace {

// The texts after the id share one type, so a swapped pair still compiles; calls must follow the
// order of the parameters.
AssetSummary summary(std::string type, std::int64_t id, std::string name, std::string address, std::string purpose,
                     std::string tags, std::string owner, std::string environment, std::string verified_at,
                     std::string expires, bool pending = false)
{
    AssetSummary s;
    s.resource_type = std::move(type);
    s.resource_id = id;
    s.name = std::move(name);
    s.address = std::move(address);
    s.purpose = std::move(purpose);
    s.tags = std::move(tags);
    s.owner = std::move(owner);
    s.environment = std::move(environment);
    s.verified_at = std::move(verified_at);
    s.expires = std::move(expires);
    s.pending_confirmation = pending;
    return s;
}

std::vector<AssetSummary> cases()
{
    // The rows cover the awkward shapes: a negative id, non-ASCII names, a text of 5000 characters
    // and a row with hardly any text. The first and last differ only in their id, 1 against 6.
    return {
        summary("server", 1, "web-01", "10.0.0.1", "front", "web, edge", "Ann", "prod", "2026-01-02 03:04:05", ""),
        summary("server", 2, "", "", "", "", "", "", "", ""),  // every text empty
        summary("service", -3, "Straße İ", "SMTP 25 · web-01", std::string(5000, 'n'), "", "", "", "", "", true),
        summary("domain", 4, "soon.example", "soon.example", "", "", "Bob", "", "", "2026-12-28"),
        summary("business", 5, "Acme", "", "notes", "e2e", "", "", "2025-05-05 00:00:00", ""),
        summary("server", 6, "web-01", "10.0.0.1", "front", "web, edge", "Ann", "prod", "2026-01-02 03:04:05", ""),
    };
}

// Each row reads back exactly what went in, whatever its neighbours hold.
TEST(SummaryTable, RowsReadBackWhatWentIn)
{
    const std::vector<AssetSummary> all = cases();
    SummaryTable table;
    table.reserve(1, 1);  // a short estimate only grows
    for (const auto& s : all)
        table.append(s);
    table.shrink_to_fit();
    // This has to stop the test on a mismatch, since the loop below indexes both containers by the
    // same position.
    ASSERT_EQ(table.size(), all.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(table.summary(i), all[i]);
        EXPECT_EQ(table[i], view_of(all[i]));
        EXPECT_EQ(asset_key(table[i]), asset_key(all[i]));
    }
    // Same texts under another id is another row: a kept row is never reused for it.
    EXPECT_NE(table[0], table[5]);
}

// The directory reads the table as it reads a plain list.
TEST(SummaryTable, TheDirectoryReadsItAsAList)
{
    const std::vector<AssetSummary> all = cases();
    SummaryTable table;
    for (const auto& s : all)
        table.append(s);
    const AssetContextMap none;
    PreparedDirectory from_list = prepare_directory(all, none);
    PreparedDirectory from_table = prepare_directory(table, none);
    EXPECT_EQ(from_table.count_text, from_list.count_text);
    EXPECT_EQ(from_table.name_order, from_list.name_order);
    EXPECT_EQ(from_table.has_gap, from_list.has_gap);
    EXPECT_EQ(from_table.recently_checked_items, from_list.recently_checked_items);
    EXPECT_EQ(from_table.business_group_items, from_list.business_group_items);
    EXPECT_EQ(from_table.handover_gap_items, from_list.handover_gap_items);
    // Results are compared between table and list, not with fixed answers, so a text that finds
    // nothing in either one passes too. The "ß" and "SS" spellings exercise case folding beyond
    // ASCII, and "nnn" occurs inside the 5000-character purpose.
    for (const char* text : {"", "web", "STRASSE", "straße", "acme", "bob", "nnn"}) {
        for (int sort : {-1, 0, 3, 12}) {
            SCOPED_TRACE(std::string(text) + " " + std::to_string(sort));
            DirectoryQuery query{.search_text = text, .sort = sort};
            EXPECT_EQ(select_directory_entries(table, from_table, query),
                      select_directory_entries(all, from_list, query));
        }
        EXPECT_EQ(search_workspace(table, from_table.index, text).results,
                  search_workspace(all, from_list.index, text).results);
    }
    for (std::size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ(directory_cells(table[i]), directory_cells(all[i]));

    // A read that changed one row reuses the rest and indexes as a new one.
    std::vector<AssetSummary> changed = all;
    // Only the owner at index 3 changes, from "Bob" to "Carol"; the other five rows stay equal to
    // those in the earlier table.
    changed[3].owner = "Carol";
    SummaryTable next;
    for (const auto& s : changed)
        next.append(s);
    // The earlier directory was prepared from the earlier table, so the two are passed as a pair.
    // If row 3 were taken over from it unchanged, the index would still hold "Bob" and the search
    // for "carol" would come back empty.
    PreparedDirectory again = prepare_directory(next, none, &from_table, table);
    DirectoryQuery query{.search_text = "carol"};
    EXPECT_EQ(select_directory_entries(next, again, query), (std::vector<std::size_t>{3}));
}

}  // namespace
}  // namespace pelvo
