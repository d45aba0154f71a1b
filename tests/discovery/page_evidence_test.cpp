// The evidence pass over fetched pages: which page gets the certificate
// step, and the crawl stopped by the deadline before anything is fetched.

#include <gtest/gtest.h>

#include <algorithm>

#include "discovery/page_evidence.h"

using namespace pelvo;

namespace {

FetchedPage page(const std::string& url, std::uint16_t status, std::string body = "", std::string certificates = "")
{
    FetchedPage p;
    p.url = url;
    p.response.status = status;
    p.response.body = std::move(body);
    p.response.certificates = std::move(certificates);
    return p;
}

DiscoveryReport report_for(const std::string& url)
{
    DiscoveryReport report;
    report.input_url = url;
    report.host = "shop.example.com";
    return report;
}

}  // namespace

TEST(PageEvidence, CertificateStepOnlyForTheHttpsStartUrl)
{
    DnsAddressCache cache;
    cache.resolver = [](const std::string&) { return std::vector<IpAddress>{}; };
    const std::string missing = "System curl did not provide a leaf certificate; update curl for certificate discovery";

    // The start URL fetched twice (it is also a fixed page): both copies get the step.
    auto https = report_for("https://shop.example.com/robots.txt");
    collect_tls_evidence(https,
                         {page("https://shop.example.com/robots.txt", 200), page("https://shop.example.com/sitemap.xml", 404),
                          page("https://shop.example.com/robots.txt", 200)},
                         cache, RunClock{}, {}, "/nonexistent/curl");
    EXPECT_EQ(https.warnings, (std::vector<std::string>{missing, missing}));
    EXPECT_EQ(std::count_if(https.observations.begin(), https.observations.end(),
                            [](const auto& o) { return o.kind == "http-evidence"; }),
              2);

    auto plain = report_for("http://shop.example.com/");
    collect_tls_evidence(plain, {page("http://shop.example.com/", 200)}, cache, RunClock{}, {}, "/nonexistent/curl");
    EXPECT_TRUE(plain.warnings.empty());
}

TEST(PageEvidence, CrawlAfterTheDeadlineFetchesNothing)
{
    DnsAddressCache cache;
    int asked = 0;
    cache.resolver = [&](const std::string&) {
        ++asked;
        return std::vector<IpAddress>{};
    };
    RunClock late;
    late.start -= kDiscoveryRunDeadline;
    auto report = report_for("https://shop.example.com/");
    int posts = 0;
    collect_tls_evidence(report,
                         {page("https://shop.example.com/robots.txt", 200,
                               "Sitemap: https://shop.example.com/a.xml\nSitemap: https://shop.example.com/b.xml\n")},
                         cache, late, [&](int, const std::string&) { ++posts; }, "/nonexistent/curl");
    EXPECT_EQ(report.warnings,
              std::vector<std::string>{"Sitemap request/deadline limit reached; remaining links were not fetched"});
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(posts, 0);
}
