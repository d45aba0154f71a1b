// The evidence pass over fetched pages: which page gets the certificate
// step, and the crawl stopped by the deadline before anything is fetched.

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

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

TEST(PageEvidence, CrawlSkipsForeignHostsAndSaysWhenNoLookupWasFree)
{
    for (int i = 0; i < 2000 && DnsLookupSlots.load() != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(DnsLookupSlots.load(), 0u);
    std::mutex lock;
    std::condition_variable changed;
    bool open = false;
    const HostResolver stuck = [&](const std::string&) {
        std::unique_lock guard(lock);
        changed.wait(guard, [&] { return open; });
        return std::vector<IpAddress>{};
    };
    for (int i = 0; i < 4; ++i)
        resolve_host_with_timeout("stuck.example.com", std::chrono::milliseconds(10), stuck);

    DnsAddressCache cache;
    auto report = report_for("https://shop.example.com/");
    std::vector<std::string> posts;
    collect_tls_evidence(report,
                         {page("https://shop.example.com/robots.txt", 200,
                               "Sitemap: https://maps.other.test/a.xml\nSitemap: https://shop.example.com/b.xml\n")},
                         cache, RunClock{}, [&](int percent, const std::string& text) {
                             posts.push_back(std::to_string(percent) + " " + text);
                         },
                         "/nonexistent/curl");
    // The foreign sitemap costs nothing; the busy lookup is not called a
    // private address.
    EXPECT_EQ(posts, std::vector<std::string>{"55 Reading sitemap 5 of 12..."});
    EXPECT_EQ(report.warnings, std::vector<std::string>{"https://shop.example.com/b.xml: all host lookups were busy, "
                                                        "so its addresses were not checked"});
    {
        std::lock_guard guard(lock);
        open = true;
    }
    changed.notify_all();
    // The stuck lookups use this frame's lock until they give their slots back.
    for (int i = 0; i < 2000 && DnsLookupSlots.load() != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(DnsLookupSlots.load(), 0u);
}
