// Whole discovery runs: against stand-ins inside the private network, at
// the deadline, and with lookups that never answer.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <thread>

#include "discovery/discovery_run.h"
#include "discovery/discovery_store.h"
#include "dns_responder.h"
#include "net/host_lookup.h"
#include "private_network.h"
#include "support/settings_db.h"
#include "test_certificates.h"
#include "web_stand_in.h"
#include "support/ip_literal.h"

using namespace pelvo;
using namespace pelvo::test;
using namespace std::chrono_literals;

namespace {

struct Posts {
    std::mutex lock;
    std::vector<std::pair<int, std::string>> items;
    DiscoveryProgress handle()
    {
        return [this](int percent, const std::string& text) {
            std::lock_guard g(lock);
            items.emplace_back(percent, text);
        };
    }
};

TlsIdentity site_identity()
{
    static const TlsIdentity made = [] {
        CertificateShape ca;
        ca.subject_cn = "PELVO run test CA";
        ca.ca = true;
        ca.san = false;
        ca.not_before = std::time(nullptr) - 3600;
        ca.not_after = std::time(nullptr) + 86400;
        const auto authority = make_certificate(ca);
        CertificateShape leaf;
        leaf.dns_names = {"shop.example.test", "www.example.test"};
        leaf.subject_cn = "shop.example.test";
        leaf.not_before = ca.not_before;
        leaf.not_after = ca.not_after;
        const auto cert = make_certificate(leaf, &authority);
        const auto bundle =
            std::filesystem::temp_directory_path() / ("pelvo-run-ca-" + std::to_string(::getpid()) + ".pem");
        std::ofstream(bundle) << authority.certificate_pem;
        ::setenv("CURL_CA_BUNDLE", bundle.c_str(), 1);
        return TlsIdentity{cert.certificate_pem, cert.key_pem};
    }();
    return made;
}

std::string zone(const std::string& query)
{
    const auto q = question_of(query);
    AnswerShape shape;
    std::string name = q.name;
    for (auto& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if ((name == "shop.example.test." || name == "www.example.test.") && q.type == LDNS_RR_TYPE_A)
        shape.records = {q.name + " 60 IN A " + kSiteAddress};
    else if (name == "example.test." && q.type == LDNS_RR_TYPE_MX)
        shape.records = {"example.test. 300 IN MX 10 mail.example.test."};
    else if (name != "shop.example.test." && name != "www.example.test." && name != "example.test.")
        shape.rcode = LDNS_RCODE_NXDOMAIN;
    return make_answer(query, shape);
}

bool has(const DiscoveryReport& r, const std::string& kind, const std::string& value, const std::string& source)
{
    return std::any_of(r.observations.begin(), r.observations.end(), [&](const auto& o) {
        return o.kind == kind && o.value == value && o.source == source;
    });
}

// Lookups given back after a test's stuck resolvers are released.
void wait_for_free_lookups()
{
    while (DnsLookupSlots.load() != 0)
        std::this_thread::sleep_for(10ms);
}

}  // namespace

TEST(DiscoveryRunNetwork, WholeRunAgainstAStandInSite)
{
    const std::string reason = enter_private_network();
    if (!reason.empty())
        GTEST_SKIP() << "network tests skipped: " << reason;
    DnsResponder dns(ip("127.0.0.1"), 53, [](const std::string& query, bool) { return zone(query); });
    ASSERT_TRUE(dns.ok());
    WebStandIn site(ip(kSiteAddress), 443, site_identity(),
                    {{"/", http_response("200 OK", "Server: stand-in\r\n",
                                         "<a href=https://www.example.test/>shop</a>")},
                     {"/robots.txt", http_response("200 OK", "", "User-agent: *\nDisallow:\n")},
                     {"/llms.txt", http_response("200 OK", "", "see www.example.test")}});
    ASSERT_TRUE(site.ok());

    Posts posts;
    const auto report = run_public_discovery(" https://shop.example.test/ ", {}, posts.handle());
    EXPECT_EQ(report.input_url, "https://shop.example.test/");
    EXPECT_EQ(report.host, "shop.example.test");
    EXPECT_TRUE(has(report, "domain", "shop.example.test", "input"));
    EXPECT_TRUE(has(report, "ip-candidate", kSiteAddress, "dns"));
    EXPECT_TRUE(has(report, "ip-candidate", kSiteAddress, "dns-enrichment"));
    EXPECT_TRUE(has(report, "public-endpoint", "https://shop.example.test/", "page"));
    EXPECT_TRUE(has(report, "public-endpoint", "https://shop.example.test/robots.txt", "robots.txt"));
    EXPECT_FALSE(has(report, "public-endpoint", "https://shop.example.test/sitemap.xml", "sitemap.xml"));
    EXPECT_TRUE(has(report, "subdomain-candidate", "www.example.test", "page"));
    EXPECT_TRUE(has(report, "subdomain-candidate", "www.example.test", "llms.txt"));
    EXPECT_TRUE(has(report, "discovery-scope", "example.test", "public-suffix-list"));
    EXPECT_TRUE(std::any_of(report.observations.begin(), report.observations.end(),
                            [](const auto& o) { return o.kind == "tls-certificate"; }));
    EXPECT_TRUE(std::any_of(report.observations.begin(), report.observations.end(),
                            [](const auto& o) { return o.kind == "dns-record"; }));
    for (const auto& o : report.observations)
        EXPECT_EQ(o.verification_status, "needs-review");
    const auto warned = [&](const std::string& text) {
        return std::find(report.warnings.begin(), report.warnings.end(), text) != report.warnings.end();
    };
    EXPECT_TRUE(warned("https://shop.example.test/sitemap.xml: HTTP 404; redirects were recorded, not followed"));
    EXPECT_TRUE(warned("https://shop.example.test/.well-known/security.txt: HTTP 404; redirects were recorded, not "
                       "followed"));
    EXPECT_FALSE(warned(kRunDeadlineText));

    // Progress: the run core's steps in order, then the later stages, never going back.
    const std::vector<std::pair<int, std::string>> core = {
        {0, "Validating URL..."},
        {2, "Resolving shop.example.test..."},
        {5, "Checking page (1 of 5)..."},
        {12, "Checked 1 of 5 public pages"},
        {12, "Checking robots.txt (2 of 5)..."},
        {19, "Checked 2 of 5 public pages"},
        {19, "Checking sitemap.xml (3 of 5)..."},
        {26, "Checked 3 of 5 public pages"},
        {26, "Checking llms.txt (4 of 5)..."},
        {33, "Checked 4 of 5 public pages"},
        {33, "Checking .well-known/security.txt (5 of 5)..."},
        {40, "Checked 5 of 5 public pages"},
        {40, "Resolving www.example.test (1 of 1)..."},
        {55, "Resolved 1 of 1 candidate domains"},
        {55, "Preparing evidence for review..."},
    };
    ASSERT_GT(posts.items.size(), core.size());
    EXPECT_EQ(std::vector(posts.items.begin(), posts.items.begin() + core.size()), core);
    EXPECT_TRUE(std::is_sorted(posts.items.begin(), posts.items.end(),
                               [](const auto& a, const auto& b) { return a.first < b.first; }));
    const auto at = [&](const std::string& text) {
        return std::find_if(posts.items.begin(), posts.items.end(), [&](const auto& p) { return p.second == text; });
    };
    EXPECT_EQ(at("Reading typed DNS records from the system resolver...")->first, 68);
    EXPECT_LT(at("Reading typed DNS records from the system resolver..."),
              at("Checking optional certificate transparency..."));
    EXPECT_LT(at("Checking optional certificate transparency..."),
              at("Resolving discovered name www.example.test..."));
    EXPECT_EQ(posts.items.back(), (std::pair<int, std::string>{95, "Preparing enriched evidence for review..."}));

    // The saved run carries the same observations and warnings.
    Workspace ws = memory_workspace();
    const auto run = save_discovery_run(ws.db(), report);
    ASSERT_TRUE(run) << run.error().message();
    const auto runs = list_discovery_runs(ws.db()).value();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].observation_count, static_cast<std::int64_t>(report.observations.size()));
    EXPECT_EQ(runs[0].needs_review_count, runs[0].observation_count);
    EXPECT_EQ(load_discovery_warnings(ws.db(), *run).value(), report.warnings);
}

TEST(DiscoveryRun, DeadlineDuringThePagesKeepsWhatWasFound)
{
    DiscoveryRunEnvironment env;
    env.curl = "/nonexistent/curl";
    env.clock.start = std::chrono::steady_clock::now() - kDiscoveryRunDeadline + 1s;
    const RunClock clock = env.clock;
    // The start host answers only once the deadline has passed, so every page is past it.
    env.resolver = [clock](const std::string&) {
        while (!clock.deadline_passed())
            std::this_thread::sleep_for(20ms);
        return std::vector<IpAddress>{ip("198.20.0.10")};
    };
    Posts posts;
    const auto report = run_public_discovery("https://shop.example.com", {.query_ct = true}, posts.handle(), env);
    wait_for_free_lookups();
    EXPECT_TRUE(has(report, "domain", "shop.example.com", "input"));
    EXPECT_TRUE(has(report, "discovery-scope", "example.com", "public-suffix-list"));
    const std::vector<std::string> expected = {
        "https://shop.example.com: Discovery deadline reached",
        "https://shop.example.com/robots.txt: Discovery deadline reached",
        "https://shop.example.com/sitemap.xml: Discovery deadline reached",
        "https://shop.example.com/llms.txt: Discovery deadline reached",
        "https://shop.example.com/.well-known/security.txt: Discovery deadline reached",
        kRunDeadlineText,
    };
    EXPECT_EQ(report.warnings, expected);
    for (const auto& [percent, text] : posts.items)
        EXPECT_FALSE(text.starts_with("Resolving discovered name")) << text;
}

TEST(DiscoveryRun, RefusedStartsEndTheRunWithOneWarning)
{
    struct Case {
        const char* url;
        std::vector<IpAddress> addresses;
        std::string warning;
    };
    const std::vector<Case> cases = {
        {"ftp://shop.example.com/", {}, kInvalidStartUrlText},
        {"https://10.0.0.1/", {}, kInvalidStartUrlText},
        {"https://shop.example.com/", {}, std::string("shop.example.com: ") + kUnresolvedStartHostText},
        {"https://shop.example.com/", {ip("198.20.0.10"), ip("10.0.0.5")}, kPublicOnlyText},
    };
    for (const auto& c : cases) {
        DiscoveryRunEnvironment env;
        env.curl = "/nonexistent/curl";
        env.resolver = [&](const std::string&) { return c.addresses; };
        Posts posts;
        const auto report = run_public_discovery(c.url, {.query_ct = true}, posts.handle(), env);
        EXPECT_TRUE(report.observations.empty()) << c.url;
        EXPECT_EQ(report.warnings, std::vector<std::string>{c.warning}) << c.url;
        for (const auto& [percent, text] : posts.items)
            EXPECT_LE(percent, 2) << text;  // nothing of the later stages
    }
}

TEST(DiscoveryRun, StuckLookupsEndTheRunWithTheirReason)
{
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    DiscoveryRunEnvironment env;
    env.curl = "/nonexistent/curl";
    env.resolver = [released](const std::string&) {
        released.wait();
        return std::vector<IpAddress>{};
    };
    // The lookup gives up after its own limit; the host counts as unresolved.
    auto report = run_public_discovery("https://shop.example.com/", {}, {}, env);
    EXPECT_EQ(report.warnings, std::vector<std::string>{std::string("shop.example.com: ") + kUnresolvedStartHostText});

    // With every lookup slot held, the run says so instead of calling the host private.
    std::vector<std::thread> holders;
    for (unsigned i = 0; i < kMaxLookupsInFlight; ++i)
        holders.emplace_back([released] { (void)resolve_host_or_busy("held.example", 60s, [released](const std::string&) {
            released.wait();
            return std::vector<IpAddress>{};
        }); });
    while (DnsLookupSlots.load() < kMaxLookupsInFlight)
        std::this_thread::sleep_for(5ms);
    report = run_public_discovery("https://shop.example.com/", {}, {}, env);
    release.set_value();
    for (auto& t : holders)
        t.join();
    wait_for_free_lookups();
    EXPECT_EQ(report.warnings,
              std::vector<std::string>{std::string("shop.example.com: ") + kNoLookupSlotText});
    EXPECT_TRUE(report.observations.empty());
}
