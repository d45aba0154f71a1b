/*
 * Fills a workspace database through the fixture's helpers and raw SQL, then compares what the
 * topology functions return with expected text. The first tests fix the order, labels and record
 * limit of list_topology_entries; the next covers the adjacency lists that read_topology_snapshot
 * builds from saved links. The last ones keep the stamp of a snapshot and ask db::moved_since
 * whether the data behind it changed, through the same connection, a demo workspace or a second
 * connection on the same directory.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "operational/inventory_records.h"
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

// Joins kind, label and detail with bars and keeps the order received, so one vector comparison
// checks order and text together. An empty detail still leaves its bar, as in "business|Alpha|".
// The id is not part of the line.
std::vector<std::string> entry_lines(const std::vector<TopologyEntry>& entries)
{
    std::vector<std::string> out;
    for (const auto& e : entries)
        out.push_back(e.kind + "|" + e.label + "|" + e.detail);
    return out;
}

// Archived and hidden items are mixed in with the visible ones, and names are added out of order,
// so a result in plain insertion order, or one that lets a hidden item through, fails the single
// comparison at the end.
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
    // Protocol and ports become the detail "SSH / 22". When both are empty the separator stays,
    // which is why other services are expected with " / ".
    auto orphan = add_record(kServiceKind, "orphan", false, "", "SSH", "22");
    // The host is archived, so this service has no listed server to stand under. It comes after
    // the services on live hosts, together with the unhosted one.
    add_host(orphan, gone);
    auto on_third = add_record(kServiceKind, "on-third", false, "", "HTTPS", "443");
    add_host(on_third, third);
    // With two hosts the service takes its place from the one listed earlier. It is linked to
    // third before first, yet it is expected ahead of on-second.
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

// The map reads the documents one at a time: its labels must be the
// inventory's own (a proposed service named after its one host, archived
// hosts included), an unreadable document is left out as the inventory
// leaves it out, and the record limit holds.
TEST_F(Snapshot, EntriesNameAndSkipRecordsAsTheInventoryDoes)
{
    const auto live = add_server("web-1", "10.0.0.7");
    const auto archived = add_server("old-1", "10.0.0.8", true);
    struct Case {
        const char* name;
        std::int64_t host;
        bool pending;
    };
    // The first two cases must be relabelled to "web-1 - HTTPS" and "old-1 - HTTPS". The other
    // three keep the stored name, each for a different reason.
    const std::vector<Case> cases{
        {"10.0.0.7 - HTTPS", live, true},      // named after the live host
        {"imported - HTTPS", archived, true},  // after the archived one
        {"10.0.0.7 - HTTPS", live, false},     // confirmed: its own name
        {"custom", live, true},                // not a generated name
        {"10.0.0.7 - HTTPS", 0, true},         // no host
    };
    for (const auto& c : cases) {
        Details d;
        d.name = c.name;
        d.protocol = "https";
        d.ports = "443";
        d.pending_confirmation = c.pending;
        auto json = serialize_details(d);
        ASSERT_TRUE(json.has_value());
        run("INSERT INTO operational_inventory(kind,data) VALUES(0,'" + *json + "')");
        // The row id has to be read straight after the insert, before another insert on this
        // connection replaces it. Host 0 means that no host link is written.
        if (c.host != 0)
            add_host(sqlite3_last_insert_rowid(db()), c.host);
    }
    run("INSERT INTO operational_inventory(kind,data) VALUES(1,'not a document')");
    add_record(kDomainKind, "kept.test");

    auto records = list_inventory_records(db());
    ASSERT_TRUE(records.has_value()) << records.error().debug();
    std::vector<std::string> expected;
    for (const auto& r : *records)
        expected.push_back(std::to_string(r.id) + " " + std::string(r.name()));
    // The two lists come in different orders, so both are sorted as text before they are compared.
    std::ranges::sort(expected);
    auto entries = list_topology_entries(db());
    ASSERT_TRUE(entries.has_value()) << entries.error().debug();
    std::vector<std::string> got;
    for (const auto& e : *entries)
        if (e.kind == "service" || e.kind == "domain")
            got.push_back(std::to_string(e.id) + " " + e.label);
    std::ranges::sort(got);
    EXPECT_EQ(got, expected);
    // One match shows that the live host's name went to the pending service alone, and not to the
    // confirmed one or the one without a host.
    EXPECT_EQ(std::ranges::count_if(got, [](const std::string& s) { return s.ends_with("web-1 - HTTPS"); }), 1);
    EXPECT_EQ(std::ranges::count_if(got, [](const std::string& s) { return s.ends_with("old-1 - HTTPS"); }), 1);
    EXPECT_EQ(got.size(), cases.size() + 1);  // the unreadable one is left out

    // Hidden records count toward the limit as well.
    run("WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 5000 - " +
        std::to_string(cases.size() + 2) + ") INSERT INTO operational_inventory(kind,data,hidden) "
        "SELECT 1, (SELECT data FROM operational_inventory WHERE kind=1 AND data<>'not a document' LIMIT 1), 1 FROM c");
    // The table held 7 rows: 5 cases, the unreadable one and kept.test. The recursion adds 5000 -
    // 7 = 4993 hidden ones, so this read meets exactly 5000 and still passes. The next record is
    // number 5001, and it is hidden too.
    EXPECT_TRUE(list_topology_entries(db()).has_value());
    add_record(kDomainKind, "one-too-many.test", true);
    auto over = list_topology_entries(db());
    ASSERT_FALSE(over.has_value());
    EXPECT_EQ(over.error().text, "Inventory exceeds the 5000-record limit");
}

TEST_F(Snapshot, LinksFormAdjacencyByKey)
{
    auto server = add_server("host");
    auto svc = add_record(kServiceKind, "web");
    auto api = add_record(kServiceKind, "api");
    auto business = add_business("Shop");
    ASSERT_TRUE(save_resource_link(db(), 0, "service", svc, "server", server, "hosted_on", ""));
    ASSERT_TRUE(save_resource_link(db(), 0, "service", svc, "service", api, "depends_on", ""));
    // A second link between the same two services, with another relation, to see whether api turns
    // up twice among the neighbours of web.
    ASSERT_TRUE(save_resource_link(db(), 0, "service", svc, "service", api, "balances_to", ""));
    ASSERT_TRUE(save_resource_link(db(), 0, "business", business, "service", api, "owns", ""));
    // A link to a hidden endpoint still counts.
    run("UPDATE server_records SET archived_at=CURRENT_TIMESTAMP WHERE id=" + std::to_string(server));

    auto read = read_topology_snapshot(db());
    ASSERT_TRUE(read.has_value()) << read.error().debug();
    const TopologySnapshot& snap = *read;
    const auto s = "service:" + std::to_string(svc);
    const auto a = "service:" + std::to_string(api);
    const auto h = "server:" + std::to_string(server);
    const auto b = "business:" + std::to_string(business);
    EXPECT_EQ(snap.links.size(), 4u);
    // Neighbours are found from either end of a link and listed once, even where two links join
    // the pair. The expected order agrees with the key text: "server:" before "service:", and
    // "business:" before "service:" although the owns link was saved last.
    EXPECT_EQ(neighbour_keys(snap, s), (Keys{h, a}));
    EXPECT_EQ(neighbour_keys(snap, a), (Keys{b, s}));
    // Only the whole key text names a resource.
    EXPECT_TRUE(neighbour_keys(snap, s.substr(0, s.size() - 1)).empty());
    // "service:" is 8 characters long, so for id 1 this asks for "service:01". The same number
    // written differently must find nothing.
    EXPECT_TRUE(neighbour_keys(snap, "service:0" + s.substr(8)).empty());
    // Of the four links, hosted_on and owns produce a parent and a child. The server is the parent
    // although its link starts at the service; the business is the parent at the start of its
    // link. depends_on and balances_to add nothing here.
    EXPECT_EQ(snap.children, (KeyLists{{h, {s}}, {b, {a}}}));
    EXPECT_EQ(snap.parents, (KeyLists{{s, {h}}, {a, {b}}}));

    // An empty workspace is a valid snapshot with empty lists, not an error.
    auto fresh = open_demo_database();
    ASSERT_TRUE(fresh.has_value());
    auto none = read_topology_snapshot(fresh->db());
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->entries.empty() && none->links.empty() && none->children.empty() && none->parents.empty());
}

// A snapshot stands for the workspace while nothing it read moved: a
// write moves it, and so does another workspace (the demo one), though
// nothing was written there.
TEST_F(Snapshot, ItsStampMovesWithAWriteOrAnotherWorkspace)
{
    // Uses EXPECT because gtest's ASSERT macros cannot return from a lambda that yields a value. A
    // failed query is recorded as a test failure, and value_or then avoids reading a missing
    // result.
    const auto moved = [](sqlite3* db, const TopologySnapshot& snapshot) {
        auto m = db::moved_since(db, snapshot.stamp);
        EXPECT_TRUE(m.has_value());
        return m.value_or(false);
    };
    auto first = read_topology_snapshot(db());
    ASSERT_TRUE(first.has_value());
    EXPECT_FALSE(moved(db(), *first));
    // Asked twice on purpose: the check itself must not make the snapshot look out of date.
    EXPECT_FALSE(moved(db(), *first));

    add_business("Shop");
    EXPECT_TRUE(moved(db(), *first));
    auto after_write = read_topology_snapshot(db());
    ASSERT_TRUE(after_write.has_value());
    EXPECT_FALSE(moved(db(), *after_write));
    EXPECT_EQ(after_write->entries.size(), 1u);

    auto demo = open_demo_database();
    ASSERT_TRUE(demo.has_value());
    // The stamp was taken in one workspace and is checked against the database of another.
    EXPECT_TRUE(moved(demo->db(), *after_write));
    auto flipped = read_topology_snapshot(demo->db());
    ASSERT_TRUE(flipped.has_value());
    EXPECT_TRUE(flipped->entries.empty());
}

TEST(SnapshotFile, ACommitOfAnotherConnectionIsSeen)
{
    // Declared before both connections, so it is destroyed after them and the directory outlives
    // the open databases.
    test::TempDir dir;
    auto ui = open_workspace_in(dir.path());
    auto worker = open_workspace_in(dir.path());
    ASSERT_TRUE(ui && worker);
    auto first = read_topology_snapshot(ui->db());
    ASSERT_TRUE(first.has_value());
    // The insert goes through worker, while ui writes nothing itself and must still notice the
    // change.
    ASSERT_TRUE(db::execute(worker->db(), "INSERT INTO businesses(name) VALUES('Shop')"));
    auto moved = db::moved_since(ui->db(), first->stamp);
    ASSERT_TRUE(moved.has_value());
    EXPECT_TRUE(*moved);
    auto second = read_topology_snapshot(ui->db());
    ASSERT_TRUE(second.has_value());
    ASSERT_EQ(second->entries.size(), 1u);
    EXPECT_EQ(second->entries[0].label, "Shop");
}

}  // namespace
