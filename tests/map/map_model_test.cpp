// What the map shows for one small topology under each view state: focus,
// reveal, business scope, hidden and collapsed branches, the restore list,
// the grouped overview, paging, context and the link limit.

#include <gtest/gtest.h>

#include <algorithm>

#include <fmt/format.h>

#include "map/map_model.h"
#include "snapshot_builder.h"

namespace pelvo {
namespace {

using maptest::SnapshotBuilder;

// Acme owns acme.test, which contains shop.acme.test, whose origin is db;
// db hosts pg and backup, web hosts nginx; Beta owns pg and beta.test;
// nginx depends on pg.
TopologySnapshot small()
{
    // Entry order is part of the fixture: domain 11 is added after domain 12, which puts it at
    // position 4 of the resource choices that ChoicesFilterIndexAndSearch reads.
    return SnapshotBuilder()
        .entry("business", 1, "Acme")
        .entry("business", 2, "Beta")
        .entry("domain", 10, "acme.test")
        .entry("domain", 12, "beta.test")
        .entry("domain", 11, "shop.acme.test", "Subdomain of acme.test")
        .entry("server", 20, "web", "10.0.0.1")
        .entry("server", 21, "db", "10.0.0.2")
        .entry("service", 30, "nginx", "tcp / 443")
        .entry("service", 32, "pg", "tcp / 5432")
        .entry("service", 34, "backup", " / ")
        .link("business", 1, "owns", "domain", 10)
        .link("domain", 10, "contains", "domain", 11)
        .link("domain", 11, "origin_on", "server", 21)
        .link("service", 32, "hosted_on", "server", 21)
        .link("service", 34, "hosted_on", "server", 21)
        .link("business", 2, "owns", "service", 32)
        .link("service", 30, "hosted_on", "server", 20)
        .link("business", 2, "owns", "domain", 12)
        .link("service", 30, "depends_on", "service", 32)
        .build();
}

// Position decides the group index: 0 stands for all businesses, 1 for Acme and 2 for Beta. The
// ids match the business entries of small().
const std::vector<BusinessRecord> kBusinesses{{1, "Acme", "", ""}, {2, "Beta", "", ""}};

// Joins the nodes as sorted kind:id keys, so that a test compares which nodes are shown without
// depending on the order the model returns them in. The sort is by text, so expected strings must
// be in text order too. A node present twice would appear twice, and an empty map gives an empty
// string.
std::string node_keys(const MapModel& m)
{
    std::vector<std::string> keys;
    for (const auto& n : m.nodes)
        keys.push_back(n.kind + ":" + std::to_string(n.id));
    std::ranges::sort(keys);
    return fmt::format("{}", fmt::join(keys, ","));
}

TEST(MapModel, VisibilityFollowsFocusScopeHiddenAndCollapsed)
{
    // hidden_count covers the nodes in scope that are not shown, whatever the cause, while restore
    // lists only hidden or collapsed branches. A focus on server:20 therefore gives 8 hidden nodes
    // and an empty restore list.
    struct Case {
        const char* name;
        MapViewState view;
        const char* shown;
        int hidden_count;
        std::vector<std::string> restore;
    };
    const char* all = "business:1,business:2,domain:10,domain:11,domain:12,server:20,server:21,service:30,"
                      "service:32,service:34";
    // Focus on server:20 shows it and nginx, so 10 - 2 = 8 are hidden; pg stays out, being a
    // neighbour of nginx and not of the server. Collapsing both domains hides the subdomain, db
    // and backup, which makes 3, while pg stays because Beta owns it. Hiding business:2 removes
    // that node alone, so beta.test and pg remain. The last row also mixes \r\n with a trailing
    // newline, and its restore list puts Acme's backup before Beta although the keys come the
    // other way round.
    const Case cases[] = {
        {"everything", {}, all, 0, {}},
        {"focus: the resource, its neighbours and their ancestors",
         {.focus_key = "server:20"}, "server:20,service:30", 8, {}},
        {"revealed keys add their neighbourhood",
         {.focus_key = "server:20", .revealed_keys = "domain:11"},
         "business:1,domain:10,domain:11,server:20,server:21,service:30", 4, {}},
        {"business scope: what lies below it",
         {.group_index = 2}, "business:2,domain:12,service:32", 0, {}},
        {"a deeper business scope", {.group_index = 1},
         "business:1,domain:10,domain:11,server:21,service:32,service:34", 0, {}},
        {"a focus outside the scope shows nothing", {.group_index = 2, .focus_key = "server:20"}, "", 3, {}},
        {"hidden", {.hidden_keys = "service:34"},
         "business:1,business:2,domain:10,domain:11,domain:12,server:20,server:21,service:30,service:32", 1,
         {"Show service: backup"}},
        {"collapsed server keeps a service another business owns", {.collapsed_keys = "server:21"},
         "business:1,business:2,domain:10,domain:11,domain:12,server:20,server:21,service:30,service:32", 1,
         {"Expand server: db"}},
        {"collapsed domain and subdomain: the top one stays",
         {.collapsed_keys = "domain:11\ndomain:10"},
         "business:1,business:2,domain:10,domain:12,server:20,service:30,service:32", 3,
         {"Expand domain: acme.test", "Expand domain: shop.acme.test"}},
        {"hidden and collapsed is listed once, to show",
         {.hidden_keys = "domain:12", .collapsed_keys = "domain:12"},
         "business:1,business:2,domain:10,domain:11,server:20,server:21,service:30,service:32,service:34", 1,
         {"Show domain: beta.test"}},
        {"hidden outside the scope is neither counted nor offered",
         {.group_index = 1, .hidden_keys = "domain:12"},
         "business:1,domain:10,domain:11,server:21,service:32,service:34", 0, {}},
        {"restore list in the diagram's business groups",
         {.hidden_keys = "business:2\r\nservice:34\n"},
         "business:1,domain:10,domain:11,domain:12,server:20,server:21,service:30,service:32", 2,
         {"Show service: backup", "Show business: Beta"}},
    };
    const auto snapshot = small();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto m = build_map_view(snapshot, kBusinesses, c.view);
        // Ten nodes at most are far below the 121 at which the grouped overview takes over.
        EXPECT_FALSE(m.overview);
        EXPECT_EQ(node_keys(m), c.shown);
        EXPECT_EQ(m.hidden_count, c.hidden_count);
        EXPECT_EQ(m.restore_labels, c.restore);
        // Labels and keys are parallel lists: a label is the text for the key at the same
        // position.
        EXPECT_EQ(m.restore_labels.size(), m.restore_keys.size());
    }
}

TEST(MapModel, ChoicesFilterIndexAndSearch)
{
    const auto snapshot = small();
    // The query is trimmed and compared without regard to case, so it acts as "tcp / 5", which
    // fits pg's "tcp / 5432" but not nginx's "tcp / 443".
    auto m = build_map_view(snapshot, kBusinesses, {.group_index = 3, .search_query = "  TCP / 5 "});
    EXPECT_EQ(m.group_choices, (std::vector<std::string>{"All businesses", "Acme", "Beta"}));
    EXPECT_EQ(m.group_index, 0);  // out of range: back to all businesses
    // The resource choices cover the whole snapshot in entry order; the search narrows only its
    // own result list.
    ASSERT_EQ(m.resource_choices.size(), snapshot.entries.size());
    EXPECT_EQ(m.resource_choices[4], "domain: shop.acme.test");
    EXPECT_EQ(m.resource_keys[4], "domain:11");
    EXPECT_EQ(m.search.labels, (std::vector<std::string>{"service: pg"}));
    EXPECT_EQ(m.search.keys, (std::vector<std::string>{"service:32"}));
    // A negative index falls back to all businesses just as one past the end does; the valid range
    // here is 0 to 2.
    EXPECT_EQ(build_map_view(snapshot, kBusinesses, {.group_index = -1}).group_index, 0);
    // A query of blanks is empty once trimmed and then filters nothing out.
    EXPECT_EQ(search_topology_entries(snapshot.entries, " ").keys.size(), snapshot.entries.size());
}

// The search for positions alone picks exactly what the search with texts
// picks: letter case on both sides, text beyond ASCII (a
// final sigma, a dotted capital I), a match across the kind, label and
// detail, blank and padded queries.
TEST(MapModel, SearchWithoutTextsPicksWhatTheSearchWithTextsPicks)
{
    const std::vector<TopologyEntry> entries = {
        {"business", "ACME Holding", "tags: Retail", 1},
        {"domain", "Shop.Example.TEST", "Subdomain of example.test", 10},
        {"server", "ΟΔΟΣ", "10.0.0.1", 20},
        {"server", "İstanbul-01", "10.0.0.2", 21},
        {"service", "nginx", "TCP / 443", 30},
        {"service", "", " / ", 31},
        {"widget", "Odd", "", 40},
    };
    const char* queries[] = {"",       "   ",        "acme",   " ACME ", "server ο",      "οδος",    "ς 10",
                             "i̇stan", "istanbul", "tcp / 4", "shop.example.test su", "e nginx", "service  ", "widget odd",
                             "nothing", "0.0.",    "Σ"};
    for (const char* query : queries) {
        SCOPED_TRACE(query);
        const MapResourceSearch found = search_topology_entries(entries, query, false);
        // Agreement would also hold if both searches found nothing, so the counts after the loop
        // pin down real results.
        EXPECT_EQ(found.positions, search_topology_entries(entries, query).positions);
        EXPECT_TRUE(found.labels.empty());
        EXPECT_TRUE(found.keys.empty());
    }
    // The query ends in the final sigma while the label ends in the capital one, and still exactly
    // one entry is found.
    EXPECT_EQ(search_topology_entries(entries, "οδος", false).positions.size(), 1u);
    EXPECT_EQ(search_topology_entries(entries, " ", false).positions.size(), entries.size());
    EXPECT_TRUE(search_topology_entries({}, "x", false).positions.empty());
}

TEST(MapModel, KindFilterPagesAndContext)
{
    // The filter picks the three services that are paged; the other six nodes are context reached
    // by walking up from them. beta.test is missing because no service lies below it.
    const auto m = build_map_view(small(), kBusinesses, {.kind_filter = "service"});
    // The services, and above them their servers, domains and businesses.
    EXPECT_EQ(node_keys(m),
              "business:1,business:2,domain:10,domain:11,server:20,server:21,service:30,service:32,service:34");
    EXPECT_EQ(m.summary, "1-3 of 3 services | 6 context assets");
    // The status counts the whole scope, here all ten entries, and not just the nine nodes on the
    // page.
    EXPECT_EQ(m.status, "10 assets in scope. Select a node to trace links; + / - expands or collapses its branch.");
}

// Makes unlinked assets, so none of them brings in context and the counts come from n and
// businesses alone. Server ids start at 101.
TopologySnapshot servers(int n, int businesses = 0)
{
    SnapshotBuilder b;
    for (int i = 1; i <= businesses; ++i)
        b.entry("business", i, fmt::format("b{}", i));
    for (int i = 1; i <= n; ++i)
        b.entry("server", 100 + i, fmt::format("s{}", i));
    return b.build();
}

TEST(MapModel, GroupedOverviewFromOneHundredTwentyOneVisible)
{
    // The limit counts all visible assets, not one kind: 120 servers are still drawn one by one,
    // while one more asset of another kind makes 121 and groups them.
    EXPECT_FALSE(build_map_view(servers(120), {}, {}).overview);
    // The requested page 3 has no meaning in the overview, which is a single page, so the index
    // comes back as 0.
    const auto grouped = build_map_view(servers(120, 1), {}, {.page_index = 3});
    ASSERT_TRUE(grouped.overview);
    ASSERT_EQ(grouped.nodes.size(), 2U);
    // Each group node carries its count in the label, in the singular for one asset.
    EXPECT_EQ(grouped.nodes[0].label, "1 business");
    EXPECT_EQ(grouped.nodes[1].label, "120 servers");
    EXPECT_FLOAT_EQ(grouped.nodes[1].x, 620);  // the server column, though domains are absent
    EXPECT_EQ(grouped.nodes[1].child_count, 120);
    EXPECT_TRUE(grouped.nodes[1].group && grouped.nodes[1].collapsed);
    EXPECT_EQ(grouped.nodes[1].detail, "Open this group to browse assets");
    EXPECT_TRUE(grouped.links.empty());
    EXPECT_DOUBLE_EQ(grouped.height, 180.0);
    EXPECT_EQ(grouped.page_index, 0);
    EXPECT_EQ(grouped.page_count, 1);
    EXPECT_EQ(grouped.summary, "121 assets in this scope | Open a group or search any asset");

    // An explicit "all" filter opens the flat list although 121 assets would otherwise be grouped.
    // At 80 assets a page, 121 need two pages.
    const auto browsed = build_map_view(servers(121), {}, {.kind_filter = "all"});
    EXPECT_FALSE(browsed.overview);
    EXPECT_EQ(browsed.page_count, 2);
    EXPECT_EQ(browsed.nodes.size(), 80U);
    EXPECT_EQ(browsed.summary, "1-80 of 121 assets | 0 context assets");
}

TEST(MapModel, PageIndexIsClampedAndEmptyWorkspaceHasOnePage)
{
    // 100 assets fill pages 0 and 1, so index 5 is cut to 1. That page starts at asset 81 and
    // holds the remaining 20.
    const auto m = build_map_view(servers(100), {}, {.page_index = 5});
    EXPECT_EQ(m.page_index, 1);
    EXPECT_EQ(m.summary, "81-100 of 100 assets | 0 context assets");
    EXPECT_EQ(m.nodes.size(), 20U);

    // An empty workspace still has one page, which keeps index 0 valid; the range then reads 0-0
    // instead of 1-0.
    const auto empty = build_map_view(TopologySnapshot{}, {}, {.page_index = -2});
    EXPECT_EQ(empty.page_index, 0);
    EXPECT_EQ(empty.page_count, 1);
    EXPECT_EQ(empty.summary, "0-0 of 0 assets | 0 context assets");
    EXPECT_DOUBLE_EQ(empty.height, 80.0);
    EXPECT_EQ(empty.status,
              "0 assets in scope. Select a node to trace links; + / - expands or collapses its branch.");
}

// One service hosted on 100 servers has 100 ancestors. 80 of them join the service, giving 81
// nodes, and the other 20 are only counted in the summary.
TEST(MapModel, AtMostEightyContextAssetsPerPage)
{
    SnapshotBuilder b;
    for (int i = 1; i <= 100; ++i)
        b.entry("server", i, fmt::format("s{}", i));
    b.entry("service", 500, "spread");
    for (int i = 1; i <= 100; ++i)
        b.link("service", 500, "hosted_on", "server", i);
    // The filter is what makes the servers context; without it they would be paged as assets in
    // their own right.
    const auto m = build_map_view(b.build(), {}, {.kind_filter = "service"});
    EXPECT_EQ(m.nodes.size(), 81U);
    EXPECT_EQ(m.summary,
              "1-1 of 1 service | 80 context assets | 20 ancestors outside this page; focus an asset to inspect");
}

// The limit must not cost the map its structure: a hosting link is kept ahead of dependency links
// even when it was added last.
TEST(MapModel, LinksBeyondFiveHundredTwelveAreOmittedStructuralFirst)
{
    SnapshotBuilder b;
    for (int i = 1; i <= 24; ++i)
        b.entry("service", i, fmt::format("s{}", i));
    b.entry("server", 100, "host");
    int links = 0;
    // 24 services allow 24 * 23 = 552 ordered pairs. Both loops stop at 512, which is services 1
    // to 22 with 23 links each, 506 in all, and 6 more from service 23.
    for (int i = 1; i <= 24 && links < 512; ++i)
        for (int j = 1; j <= 24 && links < 512; ++j)
            if (i != j) {
                b.link("service", i, "depends_on", "service", j);
                ++links;
            }
    b.link("service", 24, "hosted_on", "server", 100);  // the 513th, structural
    // All 25 nodes fit on one page, so no link is lost for want of an end and the limit is the
    // only reason to drop one.
    const auto m = build_map_view(b.build(), {}, {});
    ASSERT_EQ(m.links.size(), 512U);
    EXPECT_EQ(m.links.front().relation, "hosted on");
    // The leading space pins the number to exactly 1; without it a count such as 21 would match
    // too.
    EXPECT_TRUE(m.status.ends_with(
        " 1 additional links omitted here; focus an asset to inspect its connections."));
}

}  // namespace
}  // namespace pelvo
