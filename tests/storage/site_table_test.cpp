// The compact bookmark table: texts and tags come back as stored, the search
// finds a lower-cased query inside one text but never across two, and a
// read gives the same sites in the same order as the list of records.

#include <gtest/gtest.h>

#include "storage/site_table.h"
#include "storage/sites.h"
#include "storage/tags.h"
#include "storage/workspace.h"
#include "support/temp_dir.h"

using namespace pelvo;

namespace {

// Builds the two-row table that the stored-text and search tests share; the third test fills its
// own table from a workspace database and compares it with the record list. Rows are addressed by
// insertion index, not by id, so id 7 is row 0 and id 3 is row 1. The rows differ on purpose: one
// has mixed case, an empty last field and untidy tags, the other has non-ASCII letters and no
// tags.
SiteTable two_sites()
{
    SiteTable t;
    const std::string_view docs[SiteTable::kFields] = {"Docs", "https://Docs.example", "Production", "Active", ""};
    const std::string_view wiki[SiteTable::kFields] = {"Wiki Ünïcode", "https://wiki", "staging", "Down", "notes"};
    t.add(7, docs, " team , ,ops");
    t.add(3, wiki, "");
    t.shrink();
    return t;
}

}  // namespace

TEST(SiteTable, TextsAndTagsComeBackAsStored)
{
    const SiteTable t = two_sites();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t.id(0), 7);
    EXPECT_EQ(t.field(0, 1), "https://Docs.example");
    EXPECT_EQ(t.field(0, 4), "");
    EXPECT_EQ(t.field(1, 0), "Wiki Ünïcode");
    EXPECT_EQ(t.tag_count(0), 2u);
    // The stored " team , ,ops" is split at commas, each piece trimmed and the blank one dropped,
    // which leaves two tags.
    EXPECT_EQ(t.joined_tags(0), "team, ops");
    EXPECT_EQ(t.tag_count(1), 0u);
    EXPECT_EQ(t.joined_tags(1), "");
    // Column 5 lies past the text fields 0 to 4 and sorts by tags: the key is "team", not the
    // joined "team, ops", and is empty for a row without tags.
    EXPECT_EQ(t.sort_key(0, 5), "team");
    EXPECT_EQ(t.sort_key(1, 5), "");
    EXPECT_EQ(t.sort_key(1, 3), "Down");
}

TEST(SiteTable, SearchFindsTheLoweredQueryInsideOneText)
{
    const SiteTable t = two_sites();
    struct Case {
        const char* query;  // lower-cased, as the list passes it
        bool docs;
        bool wiki;
    };
    const Case cases[] = {
        {"", true, true},
        {"docs.example", true, false},   // lower-cased URL
        {"production", true, false},
        {"ops", true, false},            // a tag
        {"ünïcode", false, true},        // beyond ASCII
        {"activehttps", false, false},   // never across two texts
        {"docsproduction", false, false},
        {"teamops", false, false},
        {"notes", false, true},
        {"missing", false, false},
    };
    // Both rows are checked for each query, so a match that leaks from one row into the other
    // fails too.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(t.matches(0, c.query), c.docs);
        EXPECT_EQ(t.matches(1, c.query), c.wiki);
    }
}

TEST(SiteTable, AReadHoldsWhatTheRecordsHold)
{
    test::TempDir dir;
    auto ws = open_workspace_in(dir.path());
    ASSERT_TRUE(ws.has_value()) << ws.error().debug();
    for (const char* name : {"b", "a", "c"}) {
        SiteInput in{.name = name, .url = std::string("https://") + name + ".example", .environment = "production",
                     .status = "active", .purpose = "p", .tags = {"x", name}};
        ASSERT_TRUE(save_site(ws->db(), false, 0, in).has_value());
    }
    // Hides the second site saved, "a", so the active read holds "b" and "c" and the hidden read
    // holds "a".
    ASSERT_TRUE(hide_site(ws->db(), 2).has_value());
    for (bool hidden : {false, true}) {
        SCOPED_TRACE(hidden);
        auto records = list_sites(ws->db(), hidden);
        auto table = read_site_table(ws->db(), hidden);
        ASSERT_TRUE(records && table);
        // Has to stop the test on a mismatch, because the loop below uses the record index for the
        // table as well.
        ASSERT_EQ(table->size(), records->size());
        for (std::size_t i = 0; i < records->size(); ++i) {
            const SiteRecord& r = (*records)[i];
            EXPECT_EQ(table->id(i), r.id);
            EXPECT_EQ(table->field(i, 0), r.name);
            EXPECT_EQ(table->field(i, 1), r.url);
            EXPECT_EQ(table->field(i, 2), r.environment);
            EXPECT_EQ(table->field(i, 3), r.status);
            EXPECT_EQ(table->field(i, 4), r.purpose);
            EXPECT_EQ(table->joined_tags(i), join_tags(r.tags));
        }
    }
}
