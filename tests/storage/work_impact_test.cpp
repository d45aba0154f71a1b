/*
 * Checks how a work item's linked assets lead to suggestions of further assets that a change may
 * touch. Suggestions come from walking relationships out from the assets in scope; a suggested
 * asset leaves the list when it is linked or excluded, and an excluded one can return when
 * exclusions are restored. Tests therefore build assets and relationships, link a starting asset
 * to the item, and then compare lists, counts and bulk adds over the same rows. The last tests
 * cover the stored depth and filter preferences and the readiness warnings that draw on these
 * suggestions.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "storage/work_impact.h"
#include "storage/work_readiness.h"
#include "storage/work_scope.h"
#include "work_fixture.h"

using namespace pelvo;

namespace {

// Starts each test with one live project and one work item that has no linked assets.
class Impact : public test::WorkDb {
protected:
    void SetUp() override
    {
        // Must come first: it opens the database, and it archives the projects present at that
        // moment, which would include one created earlier.
        WorkDb::SetUp();
        p = project("Ops");
        w = work("change");
    }

    // "asset_id=reason" rows, in list order.
    static std::vector<std::string> rows(const Result<std::vector<ImpactCandidate>>& list)
    {
        // A failed query is reported here and then yields an empty vector, so a test that expects
        // no rows still fails.
        EXPECT_TRUE(list) << list.error().debug();
        std::vector<std::string> out;
        if (list)
            for (const auto& c : *list)
                out.push_back(fmt::format("{}={}", c.asset_id, c.reason));
        return out;
    }
    std::vector<std::string> reach(std::int64_t depth) { return rows(list_work_impact_candidates(db(), w, depth)); }
    std::vector<std::string> direct() { return rows(list_work_relationships(db(), w)); }
    std::int64_t unreviewed(std::int64_t depth) { return count_unreviewed_impact(db(), w, depth).value_or(-1); }
    static std::string row(std::int64_t id, std::string_view reason) { return fmt::format("{}={}", id, reason); }

    std::int64_t p = 0;
    std::int64_t w = 0;
};

constexpr std::string_view kOneHop = "within 1 relationship hop";
constexpr std::string_view kTwoHops = "within 2 relationship hops";

}  // namespace

// a and b are related, but neither is in scope, so there is no starting point. An unknown item,
// 999, gives an empty list and zero additions rather than an error.
TEST_F(Impact, NoLinkedResourcesSuggestsNothing)
{
    auto a = asset(p, "server", "a");
    auto b = asset(p, "service", "b");
    relate(a, b);
    EXPECT_TRUE(direct().empty());
    EXPECT_TRUE(reach(2).empty());
    EXPECT_EQ(unreviewed(2), 0);
    EXPECT_EQ(count_excluded_impact(db(), w).value_or(-1), 0);
    EXPECT_TRUE(list_work_impact_candidates(db(), 999, 2).value().empty());
    EXPECT_EQ(add_impact_candidates_to_scope(db(), 999, 2, std::nullopt).value_or(-1), 0);
}

TEST_F(Impact, DirectSuggestionsNameTheAnchorAndTheFirstRelationship)
{
    auto a = asset(p, "service", "A");
    auto b = asset(p, "server", "B");
    auto c = asset(p, "service", "C");
    auto d = asset(p, "domain", "D");
    relate(a, b, "deploys_to");
    relate(a, b, "serves");  // later relationship to the same resource: dropped
    // Here the asset in scope is the target, yet A is still named as the anchor, so direction does
    // not affect the reason text.
    relate(c, a, "depends_on");
    relate(b, d, "uses_domain");  // no end in scope
    link_asset(w, a);

    EXPECT_EQ(direct(), (std::vector<std::string>{row(b, "via A · Deploys to"), row(c, "via A · Depends on")}));
    auto list = list_work_relationships(db(), w);
    ASSERT_TRUE(list);
    EXPECT_EQ((*list)[0].label, "Ops · B (server)");
    EXPECT_EQ((*list)[0].kind_label, "Server");

    ASSERT_TRUE(exclude_impact_asset(db(), w, c));
    EXPECT_EQ(direct(), (std::vector<std::string>{row(b, "via A · Deploys to")}));
    // With B in scope its own neighbour D is suggested with B as anchor, while C stays hidden by
    // its exclusion.
    link_asset(w, b);
    EXPECT_EQ(direct(), (std::vector<std::string>{row(d, "via B · Uses domain")}));
}

// b points at both a and d, so the walk from a goes against one arrow to b and along the other to
// d.
TEST_F(Impact, ReachFollowsRelationshipsBothWaysUpToTheDepth)
{
    auto a = asset(p, "service", "a");
    auto b = asset(p, "service", "b");
    auto d = asset(p, "service", "d");
    relate(b, a);
    relate(b, d);
    link_asset(w, a);

    // Depths below 1 act as 1, and those above 2 act as 2: -3 gives b alone, 7 gives b and d.
    for (std::int64_t depth : {1, 0, -3}) {
        SCOPED_TRACE(depth);
        EXPECT_EQ(reach(depth), (std::vector<std::string>{row(b, kOneHop)}));
        EXPECT_EQ(unreviewed(depth), 1);
    }
    for (std::int64_t depth : {2, 7}) {
        SCOPED_TRACE(depth);
        EXPECT_EQ(reach(depth), (std::vector<std::string>{row(b, kOneHop), row(d, kTwoHops)}));
        EXPECT_EQ(unreviewed(depth), 2);
    }

    // Reached at one and at two hops: listed once, at the smaller distance.
    relate(a, d);
    EXPECT_EQ(reach(2), (std::vector<std::string>{row(b, kOneHop), row(d, kOneHop)}));
    EXPECT_EQ(unreviewed(2), 2);

    // Both ends in scope: nothing left to suggest.
    link_asset(w, b);
    link_asset(w, d);
    EXPECT_TRUE(reach(2).empty());
    EXPECT_TRUE(direct().empty());
    EXPECT_EQ(unreviewed(2), 0);
}

TEST_F(Impact, ArchivedRelationshipsResourcesAndProjectsAreNotFollowed)
{
    auto closed = project("Closed");
    auto a = asset(p, "service", "a");
    auto via_archived_rel = asset(p, "service", "r");
    auto archived = asset(p, "service", "x");
    auto behind_archived = asset(p, "service", "y");
    auto in_closed = asset(closed, "service", "z");
    auto live = asset(p, "service", "live");
    archive_relationship(relate(a, via_archived_rel));
    relate(a, archived);
    // y is live itself but reachable only through the archived x, so its absence at depth 2 shows
    // that the walk does not pass through archived assets.
    relate(archived, behind_archived);
    relate(a, in_closed);
    relate(a, live);
    archive_asset(archived);
    // Only the project row is stamped; z itself stays live and must be hidden through its project.
    archive_project(closed);
    link_asset(w, a);

    EXPECT_EQ(reach(2), (std::vector<std::string>{row(live, kOneHop)}));
    EXPECT_EQ(direct(), (std::vector<std::string>{row(live, "via a · Depends on")}));
    EXPECT_EQ(unreviewed(2), 1);

    // An archived scope resource is no seed.
    archive_asset(a);
    EXPECT_TRUE(reach(2).empty());
    EXPECT_EQ(unreviewed(2), 0);
}

TEST_F(Impact, ExclusionsHideSuggestionsUntilLinkedOrRestored)
{
    auto a = asset(p, "service", "a");
    auto b = asset(p, "service", "b");
    auto c = asset(p, "service", "c");
    auto far = asset(p, "service", "far");
    relate(a, b);
    relate(a, c);
    link_asset(w, a);
    ASSERT_TRUE(exclude_impact_asset(db(), w, b));
    ASSERT_TRUE(exclude_impact_asset(db(), w, b));  // renewed, still one
    // far has no relationships, yet its exclusion is stored and counted, so the total is 2 (b and
    // far).
    ASSERT_TRUE(exclude_impact_asset(db(), w, far));

    EXPECT_EQ(reach(1), (std::vector<std::string>{row(c, kOneHop)}));
    EXPECT_EQ(unreviewed(1), 1);
    EXPECT_EQ(count_excluded_impact(db(), w).value_or(-1), 2);
    EXPECT_EQ(list_excluded_impact_assets(db(), w).value(), (std::set<std::int64_t>{b, far}));

    // Linking b drops its exclusion, taking the count from 2 to 1.
    ASSERT_TRUE(test::store_resources(db(), w, {a, b}));
    EXPECT_EQ(count_excluded_impact(db(), w).value_or(-1), 1);

    ASSERT_TRUE(exclude_impact_asset(db(), w, c));
    EXPECT_TRUE(reach(1).empty());
    ASSERT_TRUE(restore_excluded_impacts(db(), w));
    EXPECT_EQ(count_excluded_impact(db(), w).value_or(-1), 0);
    // Only c returns: b is now in scope and far has no relationship to follow.
    EXPECT_EQ(reach(1), (std::vector<std::string>{row(c, kOneHop)}));
}

// The five servers are created and related last but listed first. That leaves 45 places for
// websites, so index 5 is site-00 and index 49 is site-44, while the count reports all 60.
TEST_F(Impact, ListsAreCappedAtFiftyInImpactOrderWhileCountsAreNot)
{
    auto a = asset(p, "server", "hub");
    link_asset(w, a);
    std::vector<std::int64_t> websites;
    std::vector<std::int64_t> servers;
    for (int i = 0; i < 55; ++i)
        websites.push_back(asset(p, "website", fmt::format("site-{:02}", i)));
    for (int i = 0; i < 5; ++i)
        servers.push_back(asset(p, "server", fmt::format("db-{}", i)));
    for (auto id : websites)
        relate(a, id);
    for (auto id : servers)
        relate(id, a);

    auto list = list_work_impact_candidates(db(), w, 1);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 50u);
    EXPECT_EQ(unreviewed(1), 60);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ((*list)[i].asset_id, servers[i]);
    EXPECT_EQ((*list)[5].label, "Ops · site-00 (website)");
    EXPECT_EQ((*list)[49].asset_id, websites[44]);
    EXPECT_EQ(list_work_relationships(db(), w).value().size(), 50u);
}

// The kind is matched by its label, "Website", and filters before the limit of 50 applies. One of
// the five websites is excluded, so four are added.
TEST_F(Impact, AddAllChoosesTheKindBeforeTheCap)
{
    auto a = asset(p, "server", "hub");
    link_asset(w, a);
    std::vector<std::int64_t> domains;
    std::vector<std::int64_t> websites;
    for (int i = 0; i < 55; ++i)
        domains.push_back(asset(p, "domain", fmt::format("d{:02}.test", i)));
    for (int i = 0; i < 5; ++i)
        websites.push_back(asset(p, "website", fmt::format("site-{}", i)));
    for (auto id : domains)
        relate(a, id, "uses_domain");
    for (auto id : websites)
        relate(id, a, "deploys_to");
    ASSERT_TRUE(exclude_impact_asset(db(), w, websites[4]));
    // CURRENT_TIMESTAMP has a resolution of one second, so an old value is planted to make any
    // update visible.
    execute("UPDATE work_items SET updated_at='2000-01-01 00:00:00' WHERE id=?1", w);

    // Websites sort after all 55 domains, yet "add all websites" finds them.
    auto added = add_impact_candidates_to_scope(db(), w, 1, std::string_view("Website"));
    ASSERT_TRUE(added) << added.error().debug();
    EXPECT_EQ(*added, 4);
    EXPECT_EQ(int_of("SELECT COUNT(*) FROM work_item_assets WHERE work_item_id=?1 AND origin='manual'", w), 4);
    EXPECT_NE(text_of("SELECT updated_at FROM work_items WHERE id=?1", w), "2000-01-01 00:00:00");

    EXPECT_EQ(add_impact_candidates_to_scope(db(), w, 1, std::string_view("Certificate")).value_or(-1), 0);
    // Reset again to show that a call which adds nothing leaves updated_at alone.
    execute("UPDATE work_items SET updated_at='2000-01-01 00:00:00' WHERE id=?1", w);
    EXPECT_EQ(add_impact_candidates_to_scope(db(), w, 1, std::string_view("Website")).value_or(-1), 0);
    EXPECT_EQ(text_of("SELECT updated_at FROM work_items WHERE id=?1", w), "2000-01-01 00:00:00");

    // No kind: the first 50 candidates in impact order.
    EXPECT_EQ(add_impact_candidates_to_scope(db(), w, 1, std::nullopt).value_or(-1), 50);
    EXPECT_EQ(unreviewed(1), 5);
    // The 55 domains were the remaining candidates: d00 to d49 are added, d50 to d54 are left.
    EXPECT_EQ(int_of("SELECT COUNT(*) FROM work_item_assets WHERE work_item_id=?1 AND asset_id=?2", w, domains[49]), 1);
    EXPECT_EQ(int_of("SELECT COUNT(*) FROM work_item_assets WHERE work_item_id=?1 AND asset_id=?2", w, domains[50]), 0);
}

// Adding c aborts, and the error must also undo b if it went in first. The remaining count of 1 is
// the hub's own link.
TEST_F(Impact, AddAllIsOneTransaction)
{
    auto a = asset(p, "server", "hub");
    relate(a, asset(p, "service", "b"));
    relate(a, asset(p, "service", "c"));
    link_asset(w, a);
    run("CREATE TEMP TRIGGER refuse_c BEFORE INSERT ON work_item_assets "
        "WHEN NEW.asset_id=(SELECT id FROM assets WHERE name='c') BEGIN SELECT RAISE(ABORT,'refused'); END;");
    auto r = add_impact_candidates_to_scope(db(), w, 1, std::nullopt);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().kind, ErrorKind::Database);
    EXPECT_EQ(int_of("SELECT COUNT(*) FROM work_item_assets WHERE work_item_id=?1", w), 1);
}

// Depth is held within 1 to 2 and filter within 0 to 5: saving 5 and 9 stores "2" and "5", saving
// -1 and -4 stores "1" and "0".
TEST_F(Impact, PreferencesAreNormalisedOnSaveAndRead)
{
    struct Case {
        std::int64_t depth, filter;
        const char* stored_depth;
        const char* stored_filter;
    };
    const Case cases[] = {{5, 9, "2", "5"}, {-1, -4, "1", "0"}, {2, 3, "2", "3"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored_depth + std::string("/") + c.stored_filter);
        ASSERT_TRUE(save_work_impact_preferences(db(), w, c.depth, c.filter));
        EXPECT_EQ(text_of("SELECT value FROM app_settings WHERE key=?1", fmt::format("work_{}_impact_depth", w)),
                  c.stored_depth);
        EXPECT_EQ(text_of("SELECT value FROM app_settings WHERE key=?1", fmt::format("work_{}_impact_filter", w)),
                  c.stored_filter);
    }
    auto back = load_work_impact_preferences(db(), w);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->depth, 2);
    EXPECT_EQ(back->filter, 3);

    auto absent = load_work_impact_preferences(db(), w + 1);
    ASSERT_TRUE(absent);
    EXPECT_EQ(absent->depth, 1);
    EXPECT_EQ(absent->filter, 0);

    // Written past the save function, so the limits must come from the read itself: 9 becomes 2
    // and -2 becomes 0.
    execute("INSERT INTO app_settings(key,value) VALUES(?1,'9'),(?2,'-2')", fmt::format("work_{}_impact_depth", w + 2),
            fmt::format("work_{}_impact_filter", w + 2));
    auto odd = load_work_impact_preferences(db(), w + 2);
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->depth, 2);
    EXPECT_EQ(odd->filter, 0);
}

TEST_F(Impact, ReadinessCountsOutsideResourcesAndPendingSuggestions)
{
    auto other = project("Other");
    auto q1 = asset(other, "service", "q1");
    auto q2 = asset(other, "service", "q2");
    auto mine = asset(p, "service", "mine");
    // Only p is selected, so q1 and q2, which belong to the other project, are the two outside
    // resources.
    ASSERT_TRUE(test::store_projects_and_servers(db(), w, {p}, {}));
    ASSERT_TRUE(test::store_resources(db(), w, {q1, q2, mine}));
    auto r = assess_work_readiness(db(), w);
    ASSERT_TRUE(r) << r.error().debug();
    EXPECT_EQ(r->warnings, (std::vector<std::string>{"2 resources sit outside selected projects"}));
    EXPECT_EQ(r->next_step, ReadinessStep::Scope);

    ASSERT_TRUE(test::store_projects_and_servers(db(), w, {p, other}, {}));
    for (int i = 0; i < 3; ++i)
        relate(mine, asset(p, "domain", fmt::format("n{}.test", i)), "uses_domain");
    // The highest id is the asset created last, n2.test, which leaves two of the three domains
    // pending.
    ASSERT_TRUE(exclude_impact_asset(db(), w, int_of("SELECT MAX(id) FROM assets")));
    r = assess_work_readiness(db(), w);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->warnings, (std::vector<std::string>{"2 potential impacts need review"}));
    EXPECT_EQ(r->next_step, ReadinessStep::Impact);

    // 72 suggestions are now pending, 2 domains and 70 websites, but the warning stops at 50.
    for (int i = 0; i < 70; ++i)
        relate(q1, asset(other, "website", fmt::format("w{}", i)));
    // Set by SQL because a save refuses Ready while suggestions are pending. A due date of blanks
    // counts as none.
    execute("UPDATE work_items SET status='ready',owner='ann',due_at='  ' WHERE id=?1", w);
    r = assess_work_readiness(db(), w);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->warnings, (std::vector<std::string>{"50 potential impacts need review", "Ready work has no due date"}));

    // Unlike the suggestion lists, which are empty for an unknown item, readiness fails for a
    // missing or archived one.
    auto missing = assess_work_readiness(db(), w + 100);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().kind, ErrorKind::Database);
    execute("UPDATE work_items SET archived_at=CURRENT_TIMESTAMP WHERE id=?1", w);
    auto archived = assess_work_readiness(db(), w);
    ASSERT_FALSE(archived);
    EXPECT_EQ(archived.error().kind, ErrorKind::Database);
}
