// Site storage: listing, saving and cell edits.

#include <gtest/gtest.h>

#include "schema_fixture.h"
#include "storage/migration.h"
#include "storage/sites.h"

using namespace pelvo;
using namespace pelvo::test;

namespace {

using Rows = std::vector<std::string>;

// Input shared by the tests here, which save it through save_site and then check both the returned
// result and the row read back with plain SQL. Only the name varies. The tags are untidy on
// purpose: " b ", "a", "" and "B" are stored as "b, a", since they are trimmed, the empty one is
// dropped and "B" counts as a repeat of "b". Tests that need a hidden site either set archived_at
// directly or call hide_site.
SiteInput site(std::string name)
{
    return {.name = std::move(name),
            .url = "https://example.org",
            .environment = "production",
            .status = "active",
            .purpose = "",
            .tags = {" b ", "a", "", "B"}};
}

// GoogleTest builds a new fixture object for each test, so each starts with its own in-memory
// database and no rows carry over. The connection is owned by m_db; db() only lends the raw
// handle.
class Sites : public ::testing::Test {
protected:
    void SetUp() override { m_db = memory_database_at(kSchemaVersion); }
    sqlite3* db() const { return m_db.get(); }
    db::Connection m_db;
};

}  // namespace

TEST_F(Sites, SaveStoresNormalisedFieldsAtTheEnd)
{
    auto a = save_site(db(), false, 0, site("a"));
    auto b = save_site(db(), false, 0, site("b"));
    ASSERT_TRUE(a && b);
    // Hides b before c is saved. The new site still gets position 2, not 1, so hidden rows count
    // when the end of the list is worked out.
    run_sql(db(), "UPDATE sites SET archived_at = CURRENT_TIMESTAMP WHERE id = " + std::to_string(*b));
    auto c = save_site(db(), false, 0, site("c"));
    ASSERT_TRUE(c);
    EXPECT_EQ(read_texts(db(), "SELECT name, position, purpose, tags FROM sites ORDER BY id"),
              (Rows{"a|0||b, a", "b|1||b, a", "c|2||b, a"}));

    auto active = list_sites(db(), false);
    auto hidden = list_sites(db(), true);
    ASSERT_TRUE(active && hidden);
    ASSERT_EQ(active->size(), 2u);
    // The active list skips b, so c comes second although its stored position is 2.
    EXPECT_EQ((*active)[1].name, "c");
    EXPECT_EQ((*active)[1].tags, (Rows{"b", "a"}));
    ASSERT_EQ(hidden->size(), 1u);
    EXPECT_EQ((*hidden)[0].id, *b);
}

TEST_F(Sites, HiddenOrMissingSiteIsNotReportedSaved)
{
    auto id = save_site(db(), false, 0, site("a"));
    ASSERT_TRUE(id);
    run_sql(db(), "UPDATE sites SET archived_at = CURRENT_TIMESTAMP");
    // The first target exists but is hidden, the second has no row; an update must refuse both
    // with the same message.
    for (std::int64_t target : {*id, *id + 10}) {
        SCOPED_TRACE(target);
        auto r = save_site(db(), true, target, site("renamed"));
        ASSERT_FALSE(r.has_value());
        EXPECT_EQ(r.error().message(), "Site is hidden or no longer exists");
    }
    EXPECT_EQ(read_text(db(), "SELECT name FROM sites"), "a");
}

TEST_F(Sites, HideOnlyAnActiveSiteAndRestoreIt)
{
    auto id = save_site(db(), false, 0, site("a"));
    ASSERT_TRUE(id);
    ASSERT_TRUE(hide_site(db(), *id));
    EXPECT_EQ(read_text(db(), "SELECT archived_at IS NOT NULL FROM sites"), "1");
    // A second hide, or a hide of a site that does not exist, did nothing.
    for (std::int64_t target : {*id, *id + 10}) {
        SCOPED_TRACE(target);
        auto r = hide_site(db(), target);
        ASSERT_FALSE(r.has_value());
        EXPECT_EQ(r.error().message(), "Site is hidden or no longer exists");
    }
    // Unlike hiding, restoring can be repeated: it fails only when the row is gone.
    ASSERT_TRUE(restore_site(db(), *id));
    EXPECT_EQ(read_text(db(), "SELECT archived_at IS NULL FROM sites"), "1");
    // Restoring an active site again is done already; one that is gone is not done.
    EXPECT_TRUE(restore_site(db(), *id));
    auto gone = restore_site(db(), *id + 10);
    ASSERT_FALSE(gone.has_value());
    EXPECT_EQ(gone.error().message(), "Site no longer exists");
}

TEST_F(Sites, CellEdits)
{
    auto id = save_site(db(), false, 0, site("Portal"));
    ASSERT_TRUE(id);
    // Joins the columns into one string, so a case also notices a change to a cell it did not
    // edit.
    const std::string q = "SELECT name || '|' || url || '|' || environment || '|' || purpose || '|' || tags FROM sites";
    struct Case {
        const char* name;
        unsigned column;
        std::string value;
        std::string expect_row;  // empty: refused
        std::string error = {};
    };
    // The cases run in order on one row and accepted edits stay in place. The purpose case, for
    // example, expects the trimmed URL and the "x, y" left by the two cases before it, so moving a
    // case means changing the expected rows.
    const Case cases[] = {
        {"url trimmed", 1, "  https://portal.example.org  ", "Portal|https://portal.example.org|production||b, a"},
        {"tags", 5, "x, X ,y", "Portal|https://portal.example.org|production||x, y"},
        {"purpose", 4, " docs ", "Portal|https://portal.example.org|production|docs|x, y"},
        {"bad url", 1, "portal.example.org", "", "Enter a URL beginning with http:// or https://"},
        {"blank environment", 2, "  ", "", "Environment is required and must be 64 characters or fewer"},
        {"unknown column", 6, "x", "", "Unknown site column"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken anew for each case, as earlier accepted edits have changed the row; a refused edit
        // must leave exactly this text.
        auto before = read_text(db(), q);
        auto r = update_site_cell(db(), *id, c.column, c.value);
        if (c.expect_row.empty()) {
            ASSERT_FALSE(r.has_value());
            EXPECT_EQ(r.error().message(), c.error);
            EXPECT_EQ(read_text(db(), q), before);
        } else {
            ASSERT_TRUE(r.has_value()) << r.error().debug();
            EXPECT_EQ(read_text(db(), q), c.expect_row);
        }
    }
    // A missing site fails on its read before the column is looked at.
    EXPECT_EQ(update_site_cell(db(), *id + 1, 6, "x").error().kind, ErrorKind::Database);
}
