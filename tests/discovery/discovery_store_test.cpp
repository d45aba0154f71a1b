// Saving runs, the inbox page query and the matching of existing assets.

#include <gtest/gtest.h>

#include "discovery/discovery_store.h"
#include "storage/inventory_details.h"
#include "storage/sites.h"
#include "support/settings_db.h"

using namespace pelvo;

namespace {

DiscoveryReport report_with(std::size_t observations, std::size_t warnings = 0)
{
    DiscoveryReport r{.input_url = "https://shop.example.com/", .host = "shop.example.com"};
    for (std::size_t i = 0; i < observations; ++i)
        r.observations.push_back({"ip-candidate", "198.51.100." + std::to_string(i), "dns", "", "confirmed", 40});
    for (std::size_t i = 0; i < warnings; ++i)
        r.warnings.push_back("warning " + std::to_string(i));
    return r;
}

std::int64_t count(sqlite3* db, const char* sql)
{
    return db::query_int64(db, sql).value().value_or(-1);
}

std::int64_t add_domain(sqlite3* db, const std::string& name, bool hidden = false)
{
    Details d;
    d.name = name;
    d.tags = "edge";
    d.notes = "kept";
    EXPECT_TRUE(db::execute(db, "INSERT INTO operational_inventory(kind,data,hidden) VALUES(1,?1,?2)",
                            serialize_details(d).value(), hidden ? 1 : 0));
    return sqlite3_last_insert_rowid(db);
}

class DiscoveryStore : public ::testing::Test {
protected:
    sqlite3* db() { return ws.db(); }
    Workspace ws = test::memory_workspace();
};

}  // namespace

TEST_F(DiscoveryStore, SaveLimitsAndWhatIsStored)
{
    auto r = report_with(3, 150);
    r.warnings[0] = std::string(5000, 'w');
    r.observations[0].confidence = 250;
    auto id = save_discovery_run(db(), r);
    ASSERT_TRUE(id) << id.error().message();
    EXPECT_EQ(count(db(), "SELECT warning_count FROM discovery_runs"), 150);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM discovery_warnings"), 100);
    EXPECT_EQ(count(db(), "SELECT length(message) FROM discovery_warnings LIMIT 1"), 4096);
    EXPECT_EQ(count(db(), "SELECT MAX(confidence) FROM discovery_observations"), 100);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM discovery_observations WHERE verification_status='needs-review'"), 3);
    EXPECT_EQ(load_discovery_warnings(db(), 0).value().size(), 100u);

    struct Case {
        const char* name;
        DiscoveryReport report;
        bool saved;
        const char* message;
    };
    auto long_url = report_with(1);
    long_url.input_url = "https://a.example/" + std::string(2048 - 18, 'p');
    auto too_long_url = long_url;
    too_long_url.input_url += "p";
    auto no_host = report_with(1);
    no_host.host.clear();
    auto big_kind = report_with(2);
    big_kind.observations[1].kind = std::string(65, 'k');
    auto big_source = report_with(2);
    big_source.observations[1].source = std::string(129, 's');
    auto big_evidence = report_with(2);
    big_evidence.observations[1].evidence = std::string(4097, 'e');
    auto duplicate = report_with(2);
    duplicate.observations[1] = duplicate.observations[0];
    const char* oversized = "Import data is invalid: Invalid or oversized discovery report";
    const char* field = "Import data is invalid: Discovery observation exceeds size limit";
    const std::vector<Case> cases = {
        {"2048-byte url", long_url, true, ""},
        {"2049-byte url", too_long_url, false, oversized},
        {"empty host", no_host, false, oversized},
        {"5000 observations", report_with(5000), true, ""},
        {"5001 observations", report_with(5001), false, oversized},
        {"65-byte kind", big_kind, false, field},
        {"129-byte source", big_source, false, field},
        {"4097-byte evidence", big_evidence, false, field},
        {"duplicate observation", duplicate, false, nullptr},
    };
    for (const auto& c : cases) {
        const auto runs = count(db(), "SELECT COUNT(*) FROM discovery_runs");
        const auto rows = count(db(), "SELECT COUNT(*) FROM discovery_observations");
        auto saved = save_discovery_run(db(), c.report);
        EXPECT_EQ(saved.has_value(), c.saved) << c.name;
        EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM discovery_runs"), runs + (c.saved ? 1 : 0)) << c.name;
        if (!saved && c.message)
            EXPECT_EQ(saved.error().message(), c.message) << c.name;
        if (!saved)
            EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM discovery_observations"), rows) << c.name;
    }
}

TEST_F(DiscoveryStore, RunListCountsAndWarningsOfARun)
{
    EXPECT_TRUE(list_discovery_runs(db()).value().empty());
    EXPECT_TRUE(load_discovery_warnings(db(), 0).value().empty());
    const auto first = save_discovery_run(db(), report_with(4, 1)).value();
    const auto empty = save_discovery_run(db(), report_with(0, 2)).value();
    ASSERT_TRUE(db::execute(db(), "UPDATE discovery_observations SET verification_status='ignored' WHERE id=1"));
    auto runs = list_discovery_runs(db()).value();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].id, empty);
    EXPECT_EQ(runs[0].observation_count, 0);
    EXPECT_EQ(runs[0].needs_review_count, 0);
    EXPECT_EQ(runs[1].id, first);
    EXPECT_EQ(runs[1].observation_count, 4);
    EXPECT_EQ(runs[1].needs_review_count, 3);
    EXPECT_FALSE(runs[1].finished_at.empty());
    EXPECT_EQ(load_discovery_warnings(db(), 0).value(), (std::vector<std::string>{"warning 0", "warning 1"}));
    EXPECT_EQ(load_discovery_warnings(db(), first).value(), (std::vector<std::string>{"warning 0"}));
}

TEST_F(DiscoveryStore, PagesClampFilterAndSearch)
{
    auto r = report_with(45);
    r.observations[3].evidence = "Server: DemoWeb";
    r.observations[4].value = "\u00c9t\u00e9";
    r.observations[5].evidence = "100% up";
    r.observations[6].kind = "dns-record";
    r.observations[7].evidence = std::string(256, 'q');
    save_discovery_run(db(), r).value();
    const auto second = save_discovery_run(db(), report_with(2)).value();

    auto page = load_discovery_page(db(), {.run_id = 1, .page = 7}).value();
    EXPECT_EQ(page.total, 45);
    EXPECT_EQ(page.page, 2u);
    ASSERT_EQ(page.observations.size(), 5u);
    EXPECT_EQ(page.observations.front().id, 5);  // newest first: ids 5..1
    EXPECT_EQ(page.observations.back().id, 1);

    struct Case {
        DiscoveryPageFilter filter;
        std::int64_t total;
    };
    const std::vector<Case> cases = {
        {{}, 47},
        {{.run_id = second}, 2},
        {{.kind = "dns-record"}, 1},
        {{.status = "ignored"}, 0},
        {{.search = "DEMOWEB"}, 1},
        {{.search = "\u00e9T\u00c9"}, 0},  // non-ASCII letters keep their case
        {{.search = "\u00c9t\u00e9"}, 1},
        {{.search = "%"}, 1},
        {{.search = "_"}, 0},
        {{.search = std::string(256, 'q') + "zzz"}, 1},  // used as its first 256 characters
    };
    for (const auto& c : cases) {
        auto p = load_discovery_page(db(), c.filter).value();
        EXPECT_EQ(p.total, c.total) << c.filter.search << c.filter.kind;
    }
    auto none = load_discovery_page(db(), {.status = "stale", .page = 3}).value();
    EXPECT_EQ(none.total, 0);
    EXPECT_EQ(none.page, 0u);
    EXPECT_TRUE(none.observations.empty());
}

TEST_F(DiscoveryStore, MatchesDomainsAndBookmarksByIdentity)
{
    const auto shown = add_domain(db(), "Shop.Example.com.");
    const auto hidden = add_domain(db(), "shop.example.com", true);
    add_domain(db(), "other.example.com");
    auto m = find_matching_assets(db(), "subdomain-candidate", "shop.example.com", "tls-san").value();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].key, "domain:" + std::to_string(shown));
    EXPECT_EQ(m[0].label, "Shop.Example.com. (#" + std::to_string(shown) + ")");
    EXPECT_EQ(m[0].description,
              "Domain: Shop.Example.com.\nTags: edge\nNotes: kept\nExisting host links and fields are preserved.");
    EXPECT_EQ(m[1].label, "shop.example.com [hidden] (#" + std::to_string(hidden) + ")");
    EXPECT_TRUE(m[1].description.ends_with("\nThis asset stays hidden."));

    SiteInput site{.name = "Shop", .url = "https://SHOP.example.com:443", .environment = "production",
                   .status = "active", .purpose = "sales", .tags = {}};
    const auto plain = save_site(db(), false, 0, site).value();
    site.url = "https://shop.example.com/Cart";
    save_site(db(), false, 0, site).value();
    auto s = find_matching_assets(db(), "public-endpoint", "https://shop.example.com/", "page").value();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].key, "site:" + std::to_string(plain));
    EXPECT_EQ(s[0].description, "Site: Shop\nURL: https://SHOP.example.com:443\nPurpose: sales\nExisting fields are preserved.");
    EXPECT_TRUE(find_matching_assets(db(), "public-endpoint", "https://shop.example.com/", "robots.txt").value().empty());
    EXPECT_TRUE(find_matching_assets(db(), "public-endpoint", "http://10.0.0.1/", "page").value().empty());
    EXPECT_TRUE(find_matching_assets(db(), "ip-candidate", "shop.example.com", "dns").value().empty());
}

TEST_F(DiscoveryStore, DamagedDomainDocumentMarksOnlyItsOwnRow)
{
    ASSERT_TRUE(db::execute(db(), "INSERT INTO operational_inventory(kind,data) VALUES(1,?1)",
                            "{\"name\":\"bad.example.com\""));
    ASSERT_TRUE(db::execute(db(), "INSERT INTO operational_inventory(kind,data) VALUES(1,?1)",
                            "{\"name\":\"bad.example.com\",\"tags\":7}"));
    DiscoveryReport r{.input_url = "https://example.com/", .host = "example.com"};
    r.observations.push_back({"subdomain-candidate", "bad.example.com", "sitemap", "", "", 50});
    r.observations.push_back({"subdomain-candidate", "good.example.com", "sitemap", "", "", 50});
    save_discovery_run(db(), r).value();
    EXPECT_EQ(find_matching_assets(db(), "domain", "bad.example.com", "x").error().kind, ErrorKind::Json);
    auto page = load_discovery_page(db(), {});
    ASSERT_TRUE(page) << page.error().message();
    ASSERT_EQ(page->observations.size(), 2u);
    EXPECT_TRUE(page->observations[0].matches.empty());
    ASSERT_EQ(page->observations[1].matches.size(), 1u);
    EXPECT_EQ(page->observations[1].matches[0].key, "");
    EXPECT_EQ(page->observations[1].matches[0].label, kUnreadableMatchLabel);
}
