// The collectors against real curl, a DNS responder, HTTPS stand-ins with a
// CA made here, and a CONNECT proxy, inside a private network namespace.
// Skipped, with the reason, where the namespace cannot be made.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "discovery/ct_search.h"
#include "discovery/curl_fetch.h"
#include "discovery/dns_records.h"
#include "discovery/page_evidence.h"
#include "discovery/text_rules.h"
#include "discovery/tls_evidence.h"
#include "dns_responder.h"
#include "net/host_lookup.h"
#include "private_network.h"
#include "process/program_path.h"
#include "test_certificates.h"
#include "web_stand_in.h"
#include "support/ip_literal.h"

using namespace pelvo;
using namespace pelvo::test;
using namespace std::chrono_literals;

namespace {

struct Pki {
    TestCertificate ca;
    TestCertificate leaf;
};

// A CA made once per process; curl trusts it through its bundle variable,
// which reaches curl because it runs with the program's environment.
const Pki& pki()
{
    static const Pki made = [] {
        Pki p;
        CertificateShape ca;
        ca.subject_cn = "PELVO test CA";
        ca.ca = true;
        ca.san = false;
        ca.not_before = std::time(nullptr) - 3600;
        ca.not_after = std::time(nullptr) + 86400;
        p.ca = make_certificate(ca);
        CertificateShape leaf;
        leaf.dns_names = {"shop.example.test", "www.example.test", "rebind.example.test", "ct.example.test",
                          "*.example.test"};
        leaf.subject_cn = "shop.example.test";
        leaf.not_before = ca.not_before;
        leaf.not_after = ca.not_after;
        leaf.serial = {0x00, 0x9a, 0x01};
        p.leaf = make_certificate(leaf, &p.ca);
        const auto bundle = std::filesystem::temp_directory_path() / ("pelvo-test-ca-" + std::to_string(::getpid()) + ".pem");
        std::ofstream(bundle) << p.ca.certificate_pem;
        ::setenv("CURL_CA_BUNDLE", bundle.c_str(), 1);
        return p;
    }();
    return made;
}

TlsIdentity identity() { return {pki().leaf.certificate_pem, pki().leaf.key_pem}; }

// The names of the namespace. rebind.example.test answers public to the
// first question and private to every later one.
std::string zone(const std::string& query, std::atomic<int>& rebind_asked)
{
    const auto q = question_of(query);
    const std::string name = ascii_lower(q.name);
    AnswerShape shape;
    const auto a = [&](const char* address) {
        if (q.type == LDNS_RR_TYPE_A)
            shape.records = {q.name + " 60 IN A " + address};
    };
    if (name == "shop.example.test." || name == "www.example.test.")
        a(kSiteAddress);
    else if (name == "ct.example.test.")
        a(kCtAddress);
    else if (name == "private.example.test.")
        a("10.0.0.5");
    else if (name == "loopct.example.test.")
        a("127.0.0.1");
    else if (name == "rebind.example.test.")
        a(q.type == LDNS_RR_TYPE_A && rebind_asked++ == 0 ? kSiteAddress : "127.0.0.1");
    else if (name == "example.test." && q.type == LDNS_RR_TYPE_MX)
        shape.records = {"example.test. 300 IN MX 10 mail.example.test."};
    else
        shape.rcode = LDNS_RCODE_NXDOMAIN;
    return make_answer(query, shape);
}

class PrivateNetwork : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string reason = enter_private_network();
        if (!reason.empty())
            GTEST_SKIP() << "network tests skipped: " << reason;
        pki();
        m_dns = std::make_unique<DnsResponder>(ip("127.0.0.1"), 53, [this](const std::string& query, bool) {
            return zone(query, m_rebind_asked);
        });
        ASSERT_TRUE(m_dns->ok());
    }

    std::atomic<int> m_rebind_asked{0};
    std::unique_ptr<DnsResponder> m_dns;
};

std::vector<IpAddress> lookup(const std::string& host) { return resolve_host_with_timeout(host, 3s); }

}  // namespace

TEST_F(PrivateNetwork, FetchesArePinnedAndSplitByCurlsHeaderCount)
{
    const std::string odd_body = "HTTP/1.1 302 Found\r\nLocation: https://evil.test/\r\n\r\nrest";
    WebStandIn https(ip(kSiteAddress), 443, identity(),
                     {{"/", "HTTP/1.1 103 Early Hints\r\nLink: </early.css>\r\n\r\n" +
                                http_response("200 OK", "Server: stand-in\r\nContent-Type: text/html\r\n",
                                              "<a href=https://www.example.test/>w</a>")},
                      {"/odd", http_response("200 OK", "", odd_body)}});
    WebStandIn http(ip(kSiteAddress), 80, std::nullopt, {{"/", http_response("301 Moved", "Location: https://shop.example.test/\r\n", "")}});
    ASSERT_TRUE(https.ok() && http.ok());
    const auto addresses = lookup("shop.example.test");
    ASSERT_EQ(addresses, std::vector<IpAddress>{ip(kSiteAddress)});

    const auto page = run_discovery_curl("https://shop.example.test/", addresses, system_curl_path());
    ASSERT_TRUE(page) << page.error();
    EXPECT_EQ(page->status, 200);
    EXPECT_EQ(page->headers.at("server"), "stand-in");
    EXPECT_FALSE(page->headers.contains("link"));  // the interim block's
    EXPECT_EQ(page->body, "<a href=https://www.example.test/>w</a>");
    ASSERT_NE(page->certificates.find("-----BEGIN CERTIFICATE-----"), std::string::npos);

    DiscoveryReport report;
    report.host = "shop.example.test";
    collect_certificate_evidence(report, "example.test", "https://shop.example.test/", page->certificates);
    ASSERT_TRUE(report.warnings.empty()) << report.warnings[0];
    EXPECT_NE(report.observations.back().evidence.find("\"serial\":\"00:9a:01\""), std::string::npos);

    const auto odd = run_discovery_curl("https://shop.example.test/odd", addresses, system_curl_path());
    ASSERT_TRUE(odd) << odd.error();
    EXPECT_EQ(odd->body, odd_body);
    EXPECT_FALSE(odd->headers.contains("location"));

    const auto plain = run_discovery_curl("http://shop.example.test:80/", addresses, system_curl_path());
    ASSERT_TRUE(plain) << plain.error();
    EXPECT_EQ(plain->status, 301);  // not followed
    EXPECT_EQ(plain->certificates, "");
    EXPECT_EQ(http.requests(), std::vector<std::string>{"GET / shop.example.test"});

    // An IPv6 pin is written in brackets, and curl connects there.
    WebStandIn v6(ip(kSiteAddress6), 443, identity(), {{"/", http_response("200 OK", "", "over IPv6")}});
    ASSERT_TRUE(v6.ok());
    const auto six = run_discovery_curl("https://shop.example.test/", {ip(kSiteAddress6)}, system_curl_path());
    ASSERT_TRUE(six) << six.error();
    EXPECT_EQ(six->body, "over IPv6");
}

TEST_F(PrivateNetwork, ATrailingDotCannotLeaveThePin)
{
    WebStandIn public_site(ip(kSiteAddress), 443, identity(), {{"/", http_response("200 OK", "", "public")}});
    WebStandIn private_site(ip("127.0.0.1"), 443, identity(), {{"/", http_response("200 OK", "", "private")}});
    ASSERT_TRUE(public_site.ok() && private_site.ok());

    // Public to our lookup, private to anyone who asks after it.
    const auto addresses = lookup("rebind.example.test.");
    ASSERT_EQ(addresses, std::vector<IpAddress>{ip(kSiteAddress)});
    const auto fetched = run_discovery_curl("https://rebind.example.test./", addresses, system_curl_path());
    ASSERT_TRUE(fetched) << fetched.error();
    EXPECT_EQ(fetched->body, "public");
    EXPECT_TRUE(private_site.requests().empty());

    // The trap is real: the dotted URL with the same pin makes curl resolve
    // the name itself and land on the private address.
    const auto dotted = run_collector(
        system_curl_path(), discovery_curl_arguments("https://rebind.example.test./", "rebind.example.test", addresses[0]),
        kDiscoveryOutputLimit);
    ASSERT_TRUE(dotted) << dotted.error();
    EXPECT_EQ(parse_curl_output(*dotted)->body, "private");
}

TEST_F(PrivateNetwork, ProxyVariablesDoNotReachDiscoveryFetches)
{
    WebStandIn site(ip(kSiteAddress), 443, identity(), {{"/", http_response("200 OK", "", "direct")}});
    ConnectProxy proxy(ip(kProxyAddress), 3128);
    ASSERT_TRUE(site.ok() && proxy.ok());
    const std::string proxy_url = std::string("http://") + kProxyAddress + ":3128";
    for (const char* name : {"https_proxy", "HTTPS_PROXY", "http_proxy", "ALL_PROXY"})
        ::setenv(name, proxy_url.c_str(), 1);
    const auto fetched = run_discovery_curl("https://shop.example.test/", lookup("shop.example.test"), system_curl_path());
    for (const char* name : {"https_proxy", "HTTPS_PROXY", "http_proxy", "ALL_PROXY"})
        ::unsetenv(name);
    ASSERT_TRUE(fetched) << fetched.error();
    EXPECT_EQ(fetched->body, "direct");
    EXPECT_TRUE(proxy.requests().empty());
}

TEST_F(PrivateNetwork, CertificateTransparencyDirectAndThroughTheProxy)
{
    const std::string answer =
        R"([{"name_value":"example.test\nWWW.Example.test.\n*.example.test\nother.test"},{"name_value":"api.example.test"},5,{"name_value":7}])";
    WebStandIn ct(ip(kCtAddress), 443, identity(),
                  {{"/?q=%25.example.test&output=json", http_response("200 OK", "Content-Type: application/json\r\n", answer)}});
    ConnectProxy proxy(ip(kProxyAddress), 3128);
    ASSERT_TRUE(ct.ok() && proxy.ok());
    const CtService service{"ct.example.test", "Test CT log"};

    DiscoveryReport direct;
    search_certificate_transparency(direct, "example.test", std::nullopt, service, system_curl_path(),
                                    system_resolve_host, {});
    ASSERT_TRUE(direct.warnings.empty()) << direct.warnings[0];
    std::vector<std::string> names;
    for (const auto& o : direct.observations)
        names.push_back(o.value);
    EXPECT_EQ(names, (std::vector<std::string>{"api.example.test", "example.test", "www.example.test"}));
    EXPECT_EQ(direct.observations[0].evidence,
              "Historical Test CT log certificate entry; not proof of current DNS, reachability or ownership");
    EXPECT_TRUE(proxy.requests().empty());

    DiscoveryReport proxied;
    search_certificate_transparency(proxied, "example.test", std::string("http://") + kProxyAddress + ":3128", service,
                                    system_curl_path(), system_resolve_host, {});
    ASSERT_TRUE(proxied.warnings.empty()) << proxied.warnings[0];
    EXPECT_EQ(proxied.observations.size(), 3u);
    EXPECT_EQ(proxy.requests(), std::vector<std::string>{"CONNECT ct.example.test:443 HTTP/1.1"});

    // A refused proxy sends nothing.
    const auto asked = ct.requests().size();
    DiscoveryReport refused;
    search_certificate_transparency(refused, "example.test", std::string("socks5://") + kProxyAddress + ":1080", service,
                                    system_curl_path(), system_resolve_host, {});
    EXPECT_EQ(refused.warnings, std::vector<std::string>{"Certificate transparency: Invalid CT proxy"});
    EXPECT_EQ(ct.requests().size(), asked);
}

TEST_F(PrivateNetwork, CertificateTransparencyStaysOnPublicAddresses)
{
    const std::string answer = R"([{"name_value":"inside.example.test"}])";
    WebStandIn inside(ip("127.0.0.1"), 443, identity(),
                      {{"/?q=%25.example.test&output=json", http_response("200 OK", "", answer)}});
    ASSERT_TRUE(inside.ok());
    for (const char* host : {"loopct.example.test", "private.example.test"}) {
        SCOPED_TRACE(host);
        DiscoveryReport report;
        search_certificate_transparency(report, "example.test", std::nullopt, {host, "Test CT log"},
                                        system_curl_path(), system_resolve_host, {});
        EXPECT_EQ(report.warnings, std::vector<std::string>{"Certificate transparency: HTTP target did not resolve "
                                                            "exclusively to public addresses"});
        EXPECT_TRUE(report.observations.empty());
    }
    EXPECT_TRUE(inside.requests().empty());
}

TEST_F(PrivateNetwork, BracketsAndBracesInAddressesAreNoRanges)
{
    WebStandIn site(ip(kSiteAddress), 443, identity(),
                    {{"/robots.txt", http_response("200 OK", "", "Sitemap: https://shop.example.test/s[0-9].xml\n")},
                     {"/s%5B0-9%5D.xml", http_response("200 OK", "", "<urlset></urlset>")}});
    ASSERT_TRUE(site.ok());
    const auto addresses = lookup("shop.example.test");

    // A typed address goes to curl as it is: one request.
    const auto typed = run_discovery_curl("https://shop.example.test/p{a,b}[1-3]", addresses, system_curl_path());
    ASSERT_TRUE(typed) << typed.error();
    EXPECT_EQ(site.requests(), std::vector<std::string>{"GET /p{a,b}[1-3] shop.example.test"});

    // A sitemap a page names is fetched once, escaped.
    DiscoveryReport report;
    report.input_url = "https://shop.example.test/";
    report.host = "shop.example.test";
    const auto robots = run_discovery_curl("https://shop.example.test/robots.txt", addresses, system_curl_path());
    ASSERT_TRUE(robots) << robots.error();
    DnsAddressCache cache;
    collect_tls_evidence(report, {{"https://shop.example.test/robots.txt", *robots}}, cache, RunClock{},
                         [](int, const std::string&) {}, system_curl_path());
    EXPECT_TRUE(report.warnings.empty()) << report.warnings[0];
    const std::vector<std::string> requests = {"GET /p{a,b}[1-3] shop.example.test", "GET /robots.txt shop.example.test",
                                               "GET /s%5B0-9%5D.xml shop.example.test"};
    EXPECT_EQ(site.requests(), requests);
}

TEST_F(PrivateNetwork, SitemapCrawlWithinItsBudget)
{
    std::map<std::string, std::string> pages = {
        {"/robots.txt", http_response("200 OK", "",
                                      "Sitemap: https://shop.example.test/index.xml\n"
                                      "Sitemap: https://private.example.test/s.xml\n"
                                      "Sitemap: https://shop.example.test/index.xml\n")},
    };
    std::string index = "<sitemapindex>";
    for (int i = 1; i <= 9; ++i) {
        index += "<sitemap><loc>https://shop.example.test/s" + std::to_string(i) + ".xml</loc></sitemap>";
        pages["/s" + std::to_string(i) + ".xml"] =
            http_response(i == 2 ? "404 Not Found" : "200 OK", "",
                          "<urlset><url><loc>https://deep" + std::to_string(i) + ".example.test/</loc></url></urlset>");
    }
    pages["/index.xml"] = http_response("200 OK", "", index + "</sitemapindex>");
    WebStandIn site(ip(kSiteAddress), 443, identity(), pages);
    ASSERT_TRUE(site.ok());

    DiscoveryReport report;
    report.input_url = "https://shop.example.test/";
    report.host = "shop.example.test";
    DnsAddressCache cache;
    std::vector<FetchedPage> fetched;
    for (const char* url : {"https://shop.example.test/robots.txt"}) {
        const auto response = run_discovery_curl(url, lookup("shop.example.test"), system_curl_path());
        ASSERT_TRUE(response) << response.error();
        fetched.push_back({url, *response});
    }
    std::vector<int> percents;
    collect_tls_evidence(report, fetched, cache, RunClock{},
                         [&](int percent, const std::string&) { percents.push_back(percent); }, system_curl_path());

    // index, the private host (counted, not fetched), s1..s5; then the budget.
    EXPECT_EQ(percents, (std::vector<int>{55, 56, 58, 60, 61, 63, 65}));
    const std::vector<std::string> warnings = {
        "https://private.example.test/s.xml: public address validation failed",
        "Sitemap request/deadline limit reached; remaining links were not fetched"};
    EXPECT_EQ(report.warnings, warnings);
    const auto requests = site.requests();
    ASSERT_EQ(requests.size(), 7u);
    EXPECT_EQ(requests.back(), "GET /s5.xml shop.example.test");
    const auto has = [&](const std::string& kind, const std::string& value, const std::string& source) {
        return std::any_of(report.observations.begin(), report.observations.end(), [&](const auto& o) {
            return o.kind == kind && o.value == value && o.source == source;
        });
    };
    EXPECT_TRUE(has("public-endpoint", "https://shop.example.test/s1.xml", "sitemap"));
    EXPECT_FALSE(has("public-endpoint", "https://shop.example.test/s2.xml", "sitemap"));  // 404
    EXPECT_TRUE(has("subdomain-candidate", "deep2.example.test", "sitemap"));            // still read
    EXPECT_FALSE(has("subdomain-candidate", "deep6.example.test", "sitemap"));
    EXPECT_TRUE(has("http-evidence", "https://shop.example.test/s3.xml", "sitemap"));
}

TEST_F(PrivateNetwork, TypedRecordsFromTheSystemResolver)
{
    const auto server = read_system_resolver();
    ASSERT_TRUE(server) << server.error();
    EXPECT_EQ(server->text(), "127.0.0.1:53");
    DiscoveryReport report;
    report.host = "shop.example.test";
    query_typed_dns_records(report, "shop.example.test", "example.test", RunClock{}, {});
    EXPECT_TRUE(report.warnings.empty());
    std::vector<std::string> values;
    for (const auto& o : report.observations)
        values.push_back(o.value);
    EXPECT_EQ(values, (std::vector<std::string>{"shop.example.test A 198.20.0.10", "example.test MX 10 mail.example.test."}));
}
