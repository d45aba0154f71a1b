#include <gtest/gtest.h>

#include "storage/inventory_details.h"
#include "storage/sqlite.h"
#include "support/temp_dir.h"
#include "topology/resource_links.h"
#include "topology/topology_snapshot.h"
#include "topology_fixture.h"

using namespace pelvo;

namespace {

using Snapshot = topotest::Topology;
using Keys = std::vector<std::string>;

std::vector<std::string> entry_lines(const std::vector<TopologyEntry>& entries)
{
    std::vector<std::string> out;
    for (const auto& e : entries)
        out.push_back(e.kind + "|" + e.label + "|" + e.detail);
    return out;
}

TEST_F(Snapshot, EntriesStandInTheMapOrder)
{
    auto first = add_server("first", "10.0.0.1");
    auto second = add_server("second", "10.0.0.2");
    auto third = add_server("third", "10.0.0.3");
    auto gone = add_server("gone", "10.0.0.4", true);
    add_business("zeta");
    add_business("Alpha");
    add_business("hidden", true);
    add_record(kDomainKind, "a.example.com", false, "example.com");
    add_record(kDomainKind, "example.com", false, "", "", "", "Edge CDN");
    add_record(kDomainKind, "plain.test");
    add_record(kDomainKind, "old.test", true);
    auto unhosted = add_record(kServiceKind, "unhosted");
    (void)unhosted;
    auto orphan = add_record(kServiceKind, "orphan", false, "", "SSH", "22");
    add_host(orphan, gone);
    auto on_third = add_record(kServiceKind, "on-third", false, "", "HTTPS", "443");
    add_host(on_third, third);
    auto on_both = add_record(kServiceKind, "on-third-and-first", false, "", "", "");
    add_host(on_both, third);
    add_host(on_both, first);
    auto on_second = add_record(kServiceKind, "on-second");
    add_host(on_second, second);
    add_record(kServiceKind, "hidden service", true);

    auto entries = list_topology_entries(db());
    ASSERT_TRUE(entries.has_value()) << entries.error().debug();
    // Inventory records come newest first, servers in list order.
    EXPECT_EQ(entry_lines(*entries), (std::vector<std::string>{
                                         "business|Alpha|",
                                         "business|zeta|",
                                         "domain|plain.test|",
                                         "domain|example.com|Edge CDN",
                                         "domain|a.example.com|Subdomain of example.com",
                                         "server|first|10.0.0.1",
                                         "server|second|10.0.0.2",
                                         "server|third|10.0.0.3",
                                         "service|on-third-and-first| / ",
                                         "service|on-second| / ",
                                         "service|on-third|HTTPS / 443",
                                         "service|orphan|SSH / 22",
                                         "service|unhosted| / ",
                                     }));
}

TEST_F(Snapshot, LinksFormAdjacencyByKey)
{
    auto server = add_server("host");
    auto svc = add_record(kServiceKind, "web");
    auto api = add_record(kServiceKind, "api");
    auto business = add_business("Shop");
    ASSERT_TRUE(save_resource_link(db(), 0, "service", svc, "server", server, "hosted_on", ""));
    ASSERT_TRUE(save_resource_link(db(), 0, "service", svc, "service", api, "depends_on", ""));
    ASSERT_TRUE(save_resource_link(db(), 0, "service", svc, "service", api, "balances_to", ""));
    ASSERT_TRUE(save_resource_link(db(), 0, "business", business, "service", api, "owns", ""));
    // A link to a hidden endpoint still counts.
    run("UPDATE server_records SET archived_at=CURRENT_TIMESTAMP WHERE id=" + std::to_string(server));

    TopologySnapshotCache cache;
    auto snap = load_topology_snapshot(db(), false, cache);
    ASSERT_TRUE(snap.has_value()) << snap.error().debug();
    const auto s = "service:" + std::to_string(svc);
    const auto a = "service:" + std::to_string(api);
    const auto h = "server:" + std::to_string(server);
    const auto b = "business:" + std::to_string(business);
    EXPECT_EQ((*snap)->links.size(), 4u);
    EXPECT_EQ(neighbour_keys(**snap, s), (Keys{h, a}));
    EXPECT_EQ(neighbour_keys(**snap, a), (Keys{b, s}));
    // Only the whole key text names a resource.
    EXPECT_TRUE(neighbour_keys(**snap, s.substr(0, s.size() - 1)).empty());
    EXPECT_TRUE(neighbour_keys(**snap, "service:0" + s.substr(8)).empty());
    EXPECT_EQ((*snap)->children, (KeyLists{{h, {s}}, {b, {a}}}));
    EXPECT_EQ((*snap)->parents, (KeyLists{{s, {h}}, {a, {b}}}));

    TopologySnapshotCache empty_cache;
    auto fresh = open_demo_database();
    ASSERT_TRUE(fresh.has_value());
    auto none = load_topology_snapshot(fresh->db(), false, empty_cache);
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE((*none)->entries.empty() && (*none)->links.empty() && (*none)->children.empty() &&
                (*none)->parents.empty());
}

TEST_F(Snapshot, CacheIsReusedUntilSomethingChanges)
{
    TopologySnapshotCache cache;
    auto first = load_topology_snapshot(db(), false, cache);
    ASSERT_TRUE(first.has_value());
    auto same = load_topology_snapshot(db(), false, cache);
    ASSERT_TRUE(same.has_value());
    EXPECT_EQ(first->get(), same->get());

    add_business("Shop");
    auto after_write = load_topology_snapshot(db(), false, cache);
    ASSERT_TRUE(after_write.has_value());
    EXPECT_NE(after_write->get(), first->get());
    EXPECT_EQ((*after_write)->entries.size(), 1u);

    auto flipped = load_topology_snapshot(db(), true, cache);
    ASSERT_TRUE(flipped.has_value());
    EXPECT_NE(flipped->get(), after_write->get());
    EXPECT_EQ(cache.get(), flipped->get());
}

TEST(SnapshotFile, ACommitOfAnotherConnectionIsSeen)
{
    test::TempDir dir;
    auto ui = open_workspace_in(dir.path());
    auto worker = open_workspace_in(dir.path());
    ASSERT_TRUE(ui && worker);
    TopologySnapshotCache cache;
    auto first = load_topology_snapshot(ui->db(), false, cache);
    ASSERT_TRUE(first.has_value());
    ASSERT_TRUE(db::execute(worker->db(), "INSERT INTO businesses(name) VALUES('Shop')"));
    auto second = load_topology_snapshot(ui->db(), false, cache);
    ASSERT_TRUE(second.has_value());
    EXPECT_NE(first->get(), second->get());
    ASSERT_EQ((*second)->entries.size(), 1u);
    EXPECT_EQ((*second)->entries[0].label, "Shop");
}

}  // namespace
