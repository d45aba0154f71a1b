// The diagram's boxes and routes for a fixture worked out by hand: servers
// with their hosted services beside them, domains and businesses moved up to
// what lies below them, and links spread over ports, lanes and detours.

#include <gtest/gtest.h>

#include "map/map_layout.h"
#include "snapshot_builder.h"
#include "topology/topology_orderings.h"

namespace pelvo {
namespace {

using maptest::SnapshotBuilder;

// business:1 owns domain:10 and service:33; domain:10 has its origin on
// server:21 and resolves to service:31; server:20 hosts services 30 and 31,
// server:21 hosts service:32; service:30 depends on service:32.
TopologySnapshot fixture()
{
    return SnapshotBuilder()
        .entry("business", 1, "Acme", "retail")
        .entry("domain", 10, "acme.test")
        .entry("server", 20, "web1", "10.0.0.1")
        .entry("server", 21, "db1", "10.0.0.2")
        .entry("service", 30, "nginx")
        .entry("service", 31, "api")
        .entry("service", 32, "pg")
        .entry("service", 33, "cron")
        .link("business", 1, "owns", "domain", 10)
        .link("domain", 10, "origin_on", "server", 21)
        .link("service", 30, "hosted_on", "server", 20)
        .link("service", 31, "hosted_on", "server", 20)
        .link("service", 32, "hosted_on", "server", 21)
        .link("business", 1, "owns", "service", 33)
        .link("service", 30, "depends_on", "service", 32)
        .link("domain", 10, "resolves_to", "service", 31)
        .build();
}

MapDiagram lay_out(const TopologySnapshot& s, const KeySet& hidden = {}, const KeySet& collapsed = {})
{
    return lay_out_map_diagram(s.entries, s, node_key_set(s.entries), hidden, collapsed);
}

TEST(MapLayout, CardsStandInColumnsWithHostedServicesBesideTheirServer)
{
    const auto d = lay_out(fixture());
    struct Card { const char* kind; int id; float x; float y; };
    // Business group first (business, domain, server, services), then what
    // has no business; a server takes one row per hosted service.
    const Card expected[] = {
        {"business", 1, 20, 48},  {"domain", 10, 320, 48},  {"server", 21, 620, 48},
        {"service", 31, 920, 156}, {"service", 32, 920, 48}, {"service", 33, 920, 372},
        {"server", 20, 620, 156}, {"service", 30, 920, 264},
    };
    ASSERT_EQ(d.nodes.size(), std::size(expected));
    for (std::size_t i = 0; i < d.nodes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(d.nodes[i].kind, expected[i].kind);
        EXPECT_EQ(d.nodes[i].id, expected[i].id);
        EXPECT_FLOAT_EQ(d.nodes[i].x, expected[i].x);
        EXPECT_FLOAT_EQ(d.nodes[i].y, expected[i].y);
        EXPECT_FALSE(d.nodes[i].group);
    }
    EXPECT_EQ(d.rows, (std::array<int, 4>{1, 1, 3, 4}));
    EXPECT_EQ(d.nodes[0].child_count, 2);  // domain:10 and service:33
    EXPECT_EQ(d.nodes[0].detail, "retail");
}

TEST(MapLayout, RoutesSpreadOverPortsLanesAndDetours)
{
    const auto d = lay_out(fixture());
    struct Route {
        float lane_a, lane_b, mid, sx, sy, ex, ey;
        bool right, structural;
        const char* relation;
    };
    const float third = 50.0F / 3, two_thirds = 100.0F / 3;
    const Route expected[] = {
        // owns business -> domain: adjacent columns, one lane in gap 0
        {248 + 64.0F / 3, 248 + 64.0F / 3, 48 + 33, 240, 48 + 8 + third, 320, 48 + 33, false, true, "owns"},
        // origin on domain -> server
        {548 + 64.0F / 3, 548 + 64.0F / 3, 48 + 33, 540, 48 + 8 + third, 620, 48 + 33, false, true, "origin on"},
        // hosted on, service -> server: leaves left, enters the server's right side
        {848 + 64.0F / 6, 848 + 64.0F / 6, 156 + 8 + third, 920, 264 + 33, 840, 156 + 8 + third, true, true,
         "hosted on"},
        {848 + 128.0F / 6, 848 + 128.0F / 6, 156 + 8 + two_thirds, 920, 156 + 8 + third, 840, 156 + 8 + two_thirds,
         true, true, "hosted on"},
        {848 + 192.0F / 6, 848 + 192.0F / 6, 48 + 33, 920, 48 + 33, 840, 48 + 33, true, true, "hosted on"},
        // owns business -> service: detours through gaps 0 and 2 below row 0
        {248 + 128.0F / 3, 848 + 256.0F / 6, 48 + 92 + 14.0F / 3, 240, 48 + 8 + two_thirds, 920, 372 + 33, false,
         false, "owns"},
        // same column: out and back in on the right, lane in gap 3
        {1148 + 32, 1148 + 32, 48 + 33, 1140, 264 + 33, 1140, 48 + 33, true, false, "depends on"},
        // resolves to domain -> service: the second detour of row 0
        {548 + 128.0F / 3, 848 + 320.0F / 6, 48 + 92 + 28.0F / 3, 540, 48 + 8 + two_thirds, 920, 156 + 8 + two_thirds,
         false, true, "resolves to"},
    };
    ASSERT_EQ(d.links.size(), std::size(expected));
    for (std::size_t i = 0; i < d.links.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& l = d.links[i];
        const auto& e = expected[i];
        EXPECT_NEAR(l.lane_a_x, e.lane_a, 1e-3);
        EXPECT_NEAR(l.lane_b_x, e.lane_b, 1e-3);
        EXPECT_NEAR(l.mid_y, e.mid, 1e-3);
        EXPECT_NEAR(l.start_x, e.sx, 1e-3);
        EXPECT_NEAR(l.start_y, e.sy, 1e-3);
        EXPECT_NEAR(l.end_x, e.ex, 1e-3);
        EXPECT_NEAR(l.end_y, e.ey, 1e-3);
        EXPECT_EQ(l.end_on_right, e.right);
        EXPECT_EQ(l.structural, e.structural);
        EXPECT_EQ(l.relation, e.relation);
        EXPECT_EQ(l.id, static_cast<int>(i) + 1);
        EXPECT_TRUE(l.drawn);
    }
    EXPECT_EQ(d.links[7].description, "acme.test -> resolves to -> api");
    EXPECT_EQ(d.links[7].source_key, "domain:10");
    EXPECT_EQ(d.links[7].target_key, "service:31");
}

TEST(MapLayout, AnchoringMovesUpOnlyAndSkipsTakenRows)
{
    // Two root domains: the second has its origin on the first server, on
    // row 0, which the first domain holds already; the third's server is on
    // row 2. A business with nothing below keeps its own row.
    const auto s = SnapshotBuilder()
                       .entry("business", 1, "Lone")
                       .entry("domain", 10, "a.test")
                       .entry("domain", 11, "b.test")
                       .entry("domain", 12, "c.test")
                       .entry("server", 20, "s0")
                       .entry("server", 21, "s1")
                       .entry("server", 22, "s2")
                       .link("domain", 11, "origin_on", "server", 20)
                       .link("domain", 12, "origin_on", "server", 22)
                       .build();
    const auto d = lay_out(s);
    auto y_of = [&](const char* kind, int id) {
        for (const auto& n : d.nodes)
            if (n.kind == kind && n.id == id)
                return n.y;
        return -1.0F;
    };
    EXPECT_FLOAT_EQ(y_of("domain", 10), 48);        // counter row 0
    EXPECT_FLOAT_EQ(y_of("domain", 11), 48 + 108);  // row 0 taken: next free
    EXPECT_FLOAT_EQ(y_of("domain", 12), 48 + 216);  // its server's row, 2
    EXPECT_FLOAT_EQ(y_of("business", 1), 48);
    EXPECT_EQ(d.rows[1], 3);
}

TEST(MapLayout, CollapsedAndHiddenMarksAndUnshownEnds)
{
    const auto s = fixture();
    // server:20 collapsed, service:30 hidden; layout of all but service:31.
    std::vector<TopologyEntry> shown;
    for (const auto& e : s.entries)
        if (!(e.kind == "service" && e.id == 31))
            shown.push_back(e);
    const auto d = lay_out_map_diagram(shown, s, node_key_set(s.entries), {"service:30"}, {"server:20"});
    const MapNode* server = nullptr;
    for (const auto& n : d.nodes)
        if (n.kind == "server" && n.id == 20)
            server = &n;
    ASSERT_NE(server, nullptr);
    EXPECT_TRUE(server->collapsed);
    EXPECT_EQ(server->detail, "10.0.0.1 | Branch collapsed");
    EXPECT_EQ(server->child_count, 1);  // service:31; service:30 is hidden
    for (const auto& l : d.links)
        EXPECT_NE(l.target_key, "service:31") << "a link to a resource not shown";
    EXPECT_EQ(d.links.size(), 6U);
}

TEST(MapLayout, EmptyPageHasNoRows)
{
    const TopologySnapshot empty;
    const auto d = lay_out(empty);
    EXPECT_TRUE(d.nodes.empty());
    EXPECT_TRUE(d.links.empty());
    EXPECT_EQ(d.rows, (std::array<int, 4>{0, 0, 0, 0}));
}

}  // namespace
}  // namespace pelvo
