/*
 * Seeds the demo workspace into a fresh in-memory database under a fixed date and reads the
 * outcome back through SQL. Rows come back as text joined with '|', so a whole seeding is compared
 * as counts and as links written by name. The first tests cover a repeated seeding, the expiry
 * date and which resources are marked as checked; the later ones cover two refusals, a host that
 * is not there and a database that lives in a file. Each fixture test starts unseeded and calls
 * the seed itself if it needs the data.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "storage/servers.h"
#include "storage/sqlite.h"
#include "support/temp_dir.h"
#include "topology/demo_seed.h"
#include "topology_fixture.h"
#include "workspace/calendar_clock.h"

using namespace pelvo;
using pelvo::topotest::Rows;

namespace {

class DemoSeed : public topotest::Topology {
protected:
    Rows counts()
    {
        // Six counts come back as one row: "8|5|4|1|3|4" means 8 servers, 5 sites, 4 custom
        // columns, 1 business, 3 domains (kind 1) and 4 services (kind 0).
        return rows("SELECT (SELECT count(*) FROM server_records),(SELECT count(*) FROM sites),"
                    "(SELECT count(*) FROM server_custom_columns),(SELECT count(*) FROM businesses),"
                    "(SELECT count(*) FROM operational_inventory WHERE kind=1),"
                    "(SELECT count(*) FROM operational_inventory WHERE kind=0)");
    }

    // Links by the names of their ends, so two seedings compare equal.
    Rows named_links()
    {
        // An end can live in one of three tables, and each join applies only to its own type, so
        // at most one of the three names is non-null and coalesce picks it. Notes come last, so a
        // link with empty notes ends in a bare '|'.
        return rows("SELECT l.relation_type,"
                    "coalesce(sb.name,ss.name,json_extract(si.data,'$.name')),"
                    "coalesce(tb.name,ts.name,json_extract(ti.data,'$.name')),l.notes FROM resource_links l "
                    "LEFT JOIN businesses sb ON l.source_type='business' AND sb.id=l.source_id "
                    "LEFT JOIN server_records ss ON l.source_type='server' AND ss.id=l.source_id "
                    "LEFT JOIN operational_inventory si ON l.source_type IN ('service','domain') AND si.id=l.source_id "
                    "LEFT JOIN businesses tb ON l.target_type='business' AND tb.id=l.target_id "
                    "LEFT JOIN server_records ts ON l.target_type='server' AND ts.id=l.target_id "
                    "LEFT JOIN operational_inventory ti ON l.target_type IN ('service','domain') AND ti.id=l.target_id "
                    "ORDER BY 1,2,3");
    }

    FixedCalendarClock clock{"2026-02-20", "2026-02-20 09:00:00"};
};

TEST_F(DemoSeed, SeedingAgainGivesTheSameWorkspace)
{
    ASSERT_TRUE(seed_demo_workspace(db(), clock).has_value());
    const Rows links = named_links();
    EXPECT_EQ(counts(), (Rows{"8|5|4|1|3|4"}));

    // A reset after the user changed things in the demo.
    run("INSERT INTO businesses(name) VALUES('Extra'); DELETE FROM resource_links WHERE relation_type='depends_on';");
    // Seeding runs on top of the changed data, so it has to drop 'Extra' and bring back the
    // deleted depends_on links; the counts alone would not show the links.
    ASSERT_TRUE(seed_demo_workspace(db(), clock).has_value());
    EXPECT_EQ(counts(), (Rows{"8|5|4|1|3|4"}));
    EXPECT_EQ(named_links(), links);

    for (const char* link : {"contains|shopfront.test|app.shopfront.test|", "contains|shopfront.test|api.shopfront.test|",
                             "owns|Customer platform|shopfront.test|",
                             "depends_on|Customer HTTPS|Orders API|Portal calls the API",
                             "depends_on|Orders API|PostgreSQL primary|API reads and writes orders",
                             "replicates_to|PostgreSQL primary|PostgreSQL replica|Streaming replication",
                             "fails_over_to|PostgreSQL primary|PostgreSQL replica|Promote replica during recovery",
                             "balances_to|Customer HTTPS|Orders API|Example upstream routing",
                             "hosted_on|PostgreSQL replica|backup-01|", "origin_on|app.shopfront.test|edge-01|"}) {
        SCOPED_TRACE(link);
        EXPECT_NE(std::ranges::find(links, link), links.end());
    }
    // Links between services also have rows in operational_relations, where replicates_to is kind
    // 1 and fails_over_to is kind 2.
    EXPECT_EQ(rows("SELECT json_extract(a.data,'$.name')||'>'||r.kind||'>'||json_extract(b.data,'$.name') "
                   "FROM operational_relations r JOIN operational_inventory a ON a.id=r.source_id "
                   "JOIN operational_inventory b ON b.id=r.target_id WHERE a.data LIKE '%PostgreSQL primary%' ORDER BY r.kind"),
              (Rows{"PostgreSQL primary>1>PostgreSQL replica", "PostgreSQL primary>2>PostgreSQL replica"}));
    // DISTINCT leaves this single row only if every domain and service carries the same business
    // name.
    EXPECT_EQ(rows("SELECT DISTINCT json_extract(data,'$.business') FROM operational_inventory"),
              (Rows{"Customer platform"}));
    EXPECT_EQ(one("SELECT json_extract(data,'$.parent') FROM operational_inventory WHERE data LIKE '%\"app.shopfront%'"),
              "shopfront.test");
}

TEST_F(DemoSeed, RootDomainExpiresTwelveDaysAfterToday)
{
    ASSERT_TRUE(seed_demo_workspace(db(), clock).has_value());
    // 2026 is no leap year: 8 days lead from 20 to 28 February and 4 more to 4 March.
    EXPECT_EQ(one("SELECT json_extract(data,'$.expires') FROM operational_inventory WHERE "
                  "json_extract(data,'$.name')='shopfront.test'"),
              "2026-03-04");
    // Twelve days from 25 December cross the year: 6 to the 31st, then 6 into January.
    FixedCalendarClock year_end{"2026-12-25", "2026-12-25 10:00:00"};
    EXPECT_EQ(demo_expiry_date(db(), year_end).value_or(""), "2027-01-06");
}

TEST_F(DemoSeed, EveryResourceIsCheckedButTheFirstServer)
{
    ASSERT_TRUE(seed_demo_workspace(db(), clock).has_value());
    // The server count is 7 although 8 are seeded; the next query names the one left out.
    EXPECT_EQ(rows("SELECT resource_type,count(*) FROM asset_context WHERE verified_at IS NOT NULL AND "
                   "verified_by='Ines (demo)' AND json_extract(data,'$.owner')='Ines (demo)' GROUP BY 1 ORDER BY 1"),
              (Rows{"business|1", "domain|3", "server|7", "service|4"}));
    EXPECT_EQ(one("SELECT s.name||'|'||ifnull(c.verified_at,'due') FROM asset_context c JOIN server_records s "
                  "ON c.resource_type='server' AND s.id=c.resource_id WHERE c.verified_at IS NULL"),
              "edge-01|due");
}

TEST_F(DemoSeed, AMissingHostStopsTheSeed)
{
    auto servers = list_servers_with_custom_values(db(), false);
    ASSERT_TRUE(servers.has_value());
    auto r = find_demo_server_id(*servers, "edge-01");
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error().message(), kDemoHostMissingText);
}

TEST(DemoSeedFile, AWorkspaceFileIsRefusedAndUntouched)
{
    test::TempDir dir;
    std::string before;
    {
        // The workspace closes at the end of this block, so the second read of the file also sees
        // whatever closing it left on disk.
        auto ws = open_workspace_in(dir.path());
        ASSERT_TRUE(ws.has_value());
        ASSERT_TRUE(db::execute(ws->db(), "INSERT INTO server_records(name,purpose,ip_address,ports) "
                                          "VALUES('real','web','10.0.0.1','22')"));
        std::ifstream in(dir.path() / "pelvo.db", std::ios::binary);
        before.assign(std::istreambuf_iterator<char>(in), {});
        FixedCalendarClock clock{"2026-02-20", "2026-02-20 09:00:00"};
        auto r = seed_demo_workspace(ws->db(), clock);
        ASSERT_FALSE(r.has_value());
        EXPECT_EQ(r.error().message(), kDemoNeedsMemoryText);
    }
    std::ifstream in(dir.path() / "pelvo.db", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), before);
}

}  // namespace
