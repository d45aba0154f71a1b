/*
 * Checks how projects, servers and assets are linked to a work item, using a database that the
 * fixture fills. The tests create rows with the fixture's helpers, call a storage function, then
 * read the link tables back in SQL, so stored rows are checked as well as returned values. Saving
 * a selection replaces the earlier links as one unit, while adding a single asset touches only
 * that asset. Exclusions of suggested assets are stored apart from links, and both kinds of save
 * can clear them.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "storage/work_impact.h"
#include "storage/work_scope.h"
#include "work_fixture.h"

using namespace pelvo;

namespace {

class WorkScope : public test::WorkDb {
protected:
    // "asset:origin" of the work item's links, by asset id.
    std::string links(std::int64_t work_id)
    {
        // The inner SELECT sorts before group_concat joins, because the join takes rows as they
        // arrive. With no links group_concat gives NULL, which COALESCE turns into an empty
        // string. Assets 3 and 5 could read "3:manual 5:direct".
        return text_of("SELECT COALESCE(group_concat(asset_id||':'||origin, ' '),'') FROM "
                       "(SELECT asset_id,origin FROM work_item_assets WHERE work_item_id=?1 ORDER BY asset_id)",
                       work_id);
    }
    void make_stale(std::int64_t work_id)
    {
        // Two writes within one second would carry the same time in this format. A fixed old value
        // makes a later rewrite visible without a sleep.
        execute("UPDATE work_items SET updated_at='2000-01-01 00:00:00' WHERE id=?1", work_id);
    }
    std::string updated_at(std::int64_t work_id) { return text_of("SELECT updated_at FROM work_items WHERE id=?1", work_id); }
};

}  // namespace

TEST_F(WorkScope, ChoicesListActiveRowsWithLabelsAndSelection)
{
    // Beta is created before Alpha but expected after it, so a list in id order would fail.
    auto p2 = project("Beta", 1);
    auto p1 = project("Alpha", 0);
    auto gone = project("Gone", 2);
    server("web, edge", "10.0.0.1", 0);
    auto s2 = server("", "10.0.0.2", 1);
    // example.test comes first by creation and by name, yet shop is expected ahead of it, so the
    // last argument must decide. db-1 also has 0 but comes last, because assets are grouped by
    // project first.
    auto a1 = asset(p1, "domain", "example.test", 1);
    auto a0 = asset(p1, "website", "shop", 0);
    auto b0 = asset(p2, "server", "db-1", 0);
    asset(gone, "domain", "old.test");
    archive_project(gone);

    // Id 0 matches no work item: the choices are listed in full and none is selected.
    auto fresh = list_work_scope_choices(db(), 0);
    ASSERT_TRUE(fresh) << fresh.error().debug();
    ASSERT_EQ(fresh->projects.size(), 2u);
    EXPECT_EQ(fresh->projects[0].label, "Alpha");
    EXPECT_EQ(fresh->projects[1].id, p2);
    ASSERT_EQ(fresh->servers.size(), 2u);
    EXPECT_EQ(fresh->servers[0].label, "web, edge · 10.0.0.1");
    // A server without a name is labelled by its address alone, with no leading separator.
    EXPECT_EQ(fresh->servers[1].label, "10.0.0.2");
    for (const auto& c : fresh->projects)
        EXPECT_FALSE(c.selected);
    auto fresh_assets = list_work_asset_choices(db(), 0);
    ASSERT_TRUE(fresh_assets);
    ASSERT_EQ(fresh_assets->size(), 3u);
    EXPECT_EQ((*fresh_assets)[0].id, a0);
    EXPECT_EQ((*fresh_assets)[0].label, "Alpha · shop (website)");
    EXPECT_EQ((*fresh_assets)[1].id, a1);
    EXPECT_EQ((*fresh_assets)[2].id, b0);
    for (const auto& c : *fresh_assets) {
        EXPECT_FALSE(c.selected);
        EXPECT_EQ(c.origin, "");
    }

    auto w = work("w");
    // The archived project is linked on purpose; it counts in the last check although it is never
    // offered as a choice.
    ASSERT_TRUE(test::store_projects_and_servers(db(), w, {p2, gone}, {s2}));
    link_asset(w, a1, "manual");
    auto chosen = list_work_scope_choices(db(), w);
    ASSERT_TRUE(chosen);
    EXPECT_FALSE(chosen->projects[0].selected);
    EXPECT_TRUE(chosen->projects[1].selected);
    EXPECT_FALSE(chosen->servers[0].selected);
    EXPECT_TRUE(chosen->servers[1].selected);
    auto chosen_assets = list_work_asset_choices(db(), w);
    ASSERT_TRUE(chosen_assets);
    EXPECT_TRUE((*chosen_assets)[1].selected);
    EXPECT_EQ((*chosen_assets)[1].origin, "manual");

    // Links to archived rows stay stored but leave the choices.
    archive_project(p2);
    archive_server(s2);
    chosen = list_work_scope_choices(db(), w);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->projects.size(), 1u);
    EXPECT_EQ(chosen->servers.size(), 1u);
    EXPECT_EQ(int_of("SELECT COUNT(*) FROM work_item_projects WHERE work_item_id=?1", w), 2);
}

TEST_F(WorkScope, SavingProjectsAndServersReplacesTheLinks)
{
    auto p1 = project("P1");
    auto p2 = project("P2");
    auto p3 = project("P3");
    auto s1 = server("a", "10.0.0.1");
    auto w = work("w");
    ASSERT_TRUE(test::store_projects_and_servers(db(), w, {p1}, {s1}));
    make_stale(w);
    // p3 is passed twice and must give one row. The empty server list means "no servers", not
    // "leave them alone", so the link to s1 goes.
    ASSERT_TRUE(test::store_projects_and_servers(db(), w, {p3, p3, p2}, {}));
    EXPECT_EQ(text_of("SELECT group_concat(project_id) FROM (SELECT project_id FROM work_item_projects "
                      "WHERE work_item_id=?1 ORDER BY project_id)",
                      w),
              std::to_string(p2) + "," + std::to_string(p3));
    EXPECT_EQ(int_of("SELECT COUNT(*) FROM work_item_servers WHERE work_item_id=?1", w), 0);
    EXPECT_NE(updated_at(w), "2000-01-01 00:00:00");

    // An unknown id fails and leaves the previous links.
    auto r = test::store_projects_and_servers(db(), w, {p1, 999}, {s1});
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().kind, ErrorKind::Database);
    // p1 is valid and comes before 999. Had the removal and that insert survived, the count would
    // be 1, not 2.
    EXPECT_EQ(int_of("SELECT COUNT(*) FROM work_item_projects WHERE work_item_id=?1", w), 2);
}

TEST_F(WorkScope, SavingResourcesKeepsOriginsAndClearsTheirExclusions)
{
    auto p = project("P");
    auto kept_manual = asset(p, "domain", "a.test");
    auto kept_direct = asset(p, "domain", "b.test");
    auto dropped = asset(p, "domain", "c.test");
    auto fresh = asset(p, "domain", "d.test");
    auto w = work("w");
    link_asset(w, kept_manual, "manual");
    link_asset(w, kept_direct, "direct");
    link_asset(w, dropped, "manual");
    // One exclusion is on an asset about to be saved, the other on an asset about to lose its
    // link.
    ASSERT_TRUE(exclude_impact_asset(db(), w, fresh));
    ASSERT_TRUE(exclude_impact_asset(db(), w, dropped));

    // A link that exists keeps its origin, and a new one becomes direct. The repeated asset gives
    // a single link.
    ASSERT_TRUE(test::store_resources(db(), w, {fresh, kept_manual, kept_direct, fresh}));
    EXPECT_EQ(links(w), fmt::format("{}:manual {}:direct {}:direct", kept_manual, kept_direct, fresh));
    // The saved resource lost its exclusion; the dropped one keeps its.
    EXPECT_EQ(count_excluded_impact(db(), w).value_or(-1), 1);

    // Unticking and re-ticking a manual link in two saves makes it direct.
    ASSERT_TRUE(test::store_resources(db(), w, {kept_direct}));
    // The origin is kept only as long as the link, so the second save has no earlier "manual" to
    // preserve.
    ASSERT_TRUE(test::store_resources(db(), w, {kept_direct, kept_manual}));
    EXPECT_EQ(links(w), fmt::format("{}:direct {}:direct", kept_manual, kept_direct));

    ASSERT_TRUE(test::store_resources(db(), w, {}));
    EXPECT_EQ(links(w), "");
    EXPECT_EQ(count_excluded_impact(db(), w).value_or(-1), 1);

    // A failing insert rolls the whole replacement back.
    link_asset(w, kept_direct, "manual");
    auto r = test::store_resources(db(), w, {kept_direct, 999});
    ASSERT_FALSE(r);
    // The asset must still be manual: an empty result would mean the removal survived the failure.
    EXPECT_EQ(links(w), fmt::format("{}:manual", kept_direct));
}

TEST_F(WorkScope, AddingOneResourceFromTheSuggestions)
{
    auto p = project("P");
    auto linked = asset(p, "domain", "a.test");
    auto other = asset(p, "website", "shop");
    auto archived = asset(p, "server", "old");
    archive_asset(archived);
    auto w = work("w");
    link_asset(w, linked, "direct");
    // The asset is now both linked and excluded. Adding it must lift the exclusion, leave the
    // origin direct, and renew updated_at even though no link is new.
    ASSERT_TRUE(exclude_impact_asset(db(), w, linked));
    make_stale(w);

    ASSERT_TRUE(add_asset_to_work_scope(db(), w, linked));
    EXPECT_EQ(links(w), fmt::format("{}:direct", linked));
    EXPECT_EQ(count_excluded_impact(db(), w).value_or(-1), 0);
    EXPECT_NE(updated_at(w), "2000-01-01 00:00:00");

    ASSERT_TRUE(add_asset_to_work_scope(db(), w, other));
    EXPECT_EQ(links(w), fmt::format("{}:direct {}:manual", linked, other));

    // An archived asset and an unknown id are refused with the same Conflict, so a caller cannot
    // tell them apart by kind.
    for (std::int64_t refused : {archived, std::int64_t{999}}) {
        SCOPED_TRACE(refused);
        auto r = add_asset_to_work_scope(db(), w, refused);
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error().kind, ErrorKind::Conflict);
    }
    EXPECT_EQ(links(w), fmt::format("{}:direct {}:manual", linked, other));
}
