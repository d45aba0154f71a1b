/*
 * Saves and lists businesses through the store functions and checks both the returned value and
 * what the database then holds. Refused saves are compared with a state() text taken beforehand,
 * which shows that nothing was left behind. Accepted ones are read back with SQL, including the
 * copies of a business name inside inventory records and the context stored beside it.
 */
#include <gtest/gtest.h>

#include "storage/inventory_details.h"
#include "topology/topology_store.h"
#include "topology_fixture.h"
#include "support/test_texts.h"

using namespace pelvo;
using namespace pelvo::test;
using pelvo::topotest::Topology;

namespace {

}  // namespace

using BusinessStore = Topology;

TEST_F(BusinessStore, RefusalsComeBeforeAnyWrite)
{
    add_business("Existing");
    const std::string before = state();
    struct Case {
        const char* name;
        std::string business;
        std::string tags;
        std::string notes;
        const char* message;
    };
    // The lengths lie one past the limit: 161 characters for a name, 2049 for tags or notes. The
    // last case collides with "Existing" only after trimming and folding the case.
    const Case cases[] = {
        {"blank name", "   ", "", "", kBusinessNameText},
        {"161 accented letters", repeat("\xC3\xA9", 161), "", "", kBusinessNameText},
        {"tags of 2049", "Shop", std::string(2049, 't'), "", kBusinessTextLimitText},
        {"notes of 2049", "Shop", "", std::string(2049, 'n'), kBusinessTextLimitText},
        {"same name in other case and blanks", "  existing ", "", "", "A project or resource with this name already exists"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = save_business(db(), 0, c.business, c.tags, c.notes, std::nullopt);
        ASSERT_FALSE(r.has_value());
        EXPECT_EQ(r.error().message(), c.message);
        EXPECT_EQ(state(), before);
    }
}

TEST_F(BusinessStore, LimitsCountCharactersOfTheTrimmedTexts)
{
    // Each accented letter takes two bytes in UTF-8, so a limit counted in bytes would refuse this
    // name. The blanks around it are trimmed before counting.
    const std::string name = repeat("\xC3\xA9", 160);  // 320 bytes
    auto id = save_business(db(), 0, "  " + name + "\t", std::string(2048, 't'), " note ", std::nullopt);
    ASSERT_TRUE(id.has_value()) << id.error().debug();
    EXPECT_EQ(one("SELECT name||'|'||length(tags)||'|'||notes FROM businesses WHERE id=" + std::to_string(*id)),
              name + "|2048|note");
}

TEST_F(BusinessStore, RenameReachesEveryOwnedRecordAndTheContext)
{
    auto id = add_business("Shop");
    auto a = add_record(kDomainKind, "a.example.com");
    auto b = add_record(kDomainKind, "b.example.com");
    auto other = add_record(kDomainKind, "c.example.com");
    run("UPDATE operational_inventory SET business_id=" + std::to_string(id) + " WHERE id IN (" + std::to_string(a) +
        "," + std::to_string(b) + ")");

    ResponsibilityInfo context;
    context.owner = "Ana";
    auto r = save_business(db(), id, "Shop Two", "web", "", context);
    ASSERT_TRUE(r.has_value()) << r.error().debug();
    EXPECT_EQ(*r, id);
    // The name is also stored inside each record's JSON, so a rename has to rewrite it there. The
    // third record belongs to no business and keeps an empty value.
    EXPECT_EQ(rows("SELECT id,json_extract(data,'$.business') FROM operational_inventory ORDER BY id"),
              (topotest::Rows{std::to_string(a) + "|Shop Two", std::to_string(b) + "|Shop Two",
                              std::to_string(other) + "|"}));
    EXPECT_EQ(one("SELECT json_extract(data,'$.owner') FROM asset_context WHERE resource_type='business'"), "Ana");
}

TEST_F(BusinessStore, HiddenOrMissingBusinessIsNotUpdated)
{
    auto hidden = add_business("Old", true);
    const std::string before = state();
    // The second id lies 100 past the hidden one and matches no row. Both get the same refusal.
    for (std::int64_t id : {hidden, hidden + 100}) {
        auto r = save_business(db(), id, "New", "", "", std::nullopt);
        ASSERT_FALSE(r.has_value());
        EXPECT_EQ(r.error().message(), kBusinessGoneText);
        EXPECT_EQ(state(), before);
    }
}

TEST_F(BusinessStore, AFailingContextTakesTheBusinessBack)
{
    // The business itself is valid and the context is what fails, so an unchanged state shows that
    // the two are saved as one unit.
    const std::string before = state();
    ResponsibilityInfo context;
    context.documentation = "ftp://not-a-web-link";
    context.documentation_state = 3;
    auto r = save_business(db(), 0, "Shop", "", "", context);
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(state(), before);
}

TEST_F(BusinessStore, BusinessRowsListOneSideOrderedByFoldedName)
{
    add_business("beta", true);
    add_business("Alpha", true);
    add_business("Visible");
    auto hidden = list_business_rows(db(), true);
    ASSERT_TRUE(hidden.has_value());
    ASSERT_EQ(hidden->size(), 2u);
    EXPECT_EQ((*hidden)[0].name, "Alpha");
    EXPECT_EQ((*hidden)[1].name, "beta");

    // Adds 1005 rows to the one already visible, 1006 in all, of which the list returns 1000.
    run("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<1005) "
        "INSERT INTO businesses(name) SELECT 'b'||i FROM n");
    auto visible = list_business_rows(db(), false);
    ASSERT_TRUE(visible.has_value());
    EXPECT_EQ(visible->size(), 1000u);

    // Fields can be loaded for a hidden business as well, while an unknown id gives no value.
    auto fields = load_business_fields(db(), (*hidden)[0].id);
    ASSERT_TRUE(fields.has_value());
    EXPECT_EQ(fields->name, "Alpha");
    EXPECT_FALSE(load_business_fields(db(), 999999).has_value());
}
