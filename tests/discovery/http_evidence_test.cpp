// Evidence from one fetched page: headers, links, Link header, robots and
// sitemaps; nothing is followed, only in-scope sitemaps are queued.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "discovery/http_evidence.h"

using namespace pelvo;

namespace {

constexpr const char* kPage = "https://shop.example.com/";

DiscoveryReport new_report()
{
    DiscoveryReport report;
    report.input_url = kPage;
    report.host = "shop.example.com";
    return report;
}

CurlResponse response(std::uint16_t status, std::string body, std::map<std::string, std::string> headers = {})
{
    CurlResponse r;
    r.status = status;
    r.body = std::move(body);
    r.headers = std::move(headers);
    return r;
}

// kind|value|source of each observation, in order.
std::vector<std::string> keys(const DiscoveryReport& report)
{
    std::vector<std::string> out;
    for (const auto& o : report.observations)
        out.push_back(o.kind + "|" + o.value + "|" + o.source);
    return out;
}

}  // namespace

TEST(ResolvePageLink, References)
{
    struct Case {
        const char* name;
        std::string reference;
        std::optional<std::string> address;
    };
    const Case cases[] = {
        {"relative path", "docs/a.html", "https://shop.example.com/docs/a.html"},
        {"absolute other host", "https://Api.Example.com:443/x#frag", "https://api.example.com/x"},
        {"empty is the page", "", "https://shop.example.com/"},
        {"blanks trimmed", "  /b  ", "https://shop.example.com/b"},
        {"query dropped", "/search?q=1", std::nullopt},
        {"empty query dropped", "/search?", std::nullopt},
        {"credentials", "https://u:p@api.example.com/", std::nullopt},
        {"tab inside", "/a\tb", std::nullopt},
        {"line break", "/a\nb", std::nullopt},
        {"backslash", "\\\\evil.test\\x", std::nullopt},
        {"other scheme", "mailto:a@example.com", std::nullopt},
        {"IP host", "https://93.184.216.34/", std::nullopt},
        {"numeric host", "https://127.1/", std::nullopt},
        {"other port", "https://api.example.com:8443/", std::nullopt},
        {"too long", "/" + std::string(2048, 'a'), std::nullopt},
        {"protocol relative", "//cdn.other.test/lib.js", "https://cdn.other.test/lib.js"},
        {"brackets and braces escaped", "/s/[0-99999]{a,b}.xml", "https://shop.example.com/s/%5B0-99999%5D%7Ba,b%7D.xml"},
        {"absolute with brackets", "https://api.example.com/[1-2]", "https://api.example.com/%5B1-2%5D"},
        {"escapes kept", "/a%5Bb", "https://shop.example.com/a%5Bb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(resolve_page_link(kPage, c.reference), c.address);
    }
}

TEST(HtmlLinks, TagsAttributesAndLimits)
{
    const auto links = scan_html_links(
        "<link rel=\"alternate CANONICAL\" href='/c' src=/s>"
        "<a HREF=\"/x?a=1&amp;b=2\">x</a><a href=\"/bad&b\">y</a><img src=/i.png alt=x>"
        "<a href=\"/q>after\">z</a><a title=x>no link</a>");
    const std::vector<HtmlLink> expected = {{"/c", true},  {"/s", false},     {"/x?a=1&b=2", false},
                                            {"/i.png", false}, {"/q", false}};
    EXPECT_EQ(links, expected);

    // A tag over 8192 bytes is skipped; the count stops at 128 (129 when the
    // last tag had both attributes).
    EXPECT_TRUE(scan_html_links("<a href=/x " + std::string(8192, ' ') + ">").empty());
    std::string many;
    for (int i = 0; i < 127; ++i)
        many += "<a href=/" + std::to_string(i) + ">";
    many += "<img href=/h src=/s><a href=/late>";
    EXPECT_EQ(scan_html_links(many).size(), 129u);
}

TEST(HttpEvidence, RedirectIsRecordedNotFollowed)
{
    auto report = new_report();
    SitemapQueue queue;
    collect_http_evidence(report, "example.com", kPage,
                          response(301, "<a href=https://a.example.com/>x</a>",
                                   {{"location", "https://www.example.com/"}, {"server", "demo"}, {"link", "<x>"}}),
                          queue, 0);
    const std::vector<std::string> expected = {"http-evidence|https://shop.example.com/|http",
                                               "subdomain-candidate|www.example.com|http-redirect",
                                               "link-evidence|https://www.example.com/|http-redirect"};
    EXPECT_EQ(keys(report), expected);
    EXPECT_EQ(report.observations[0].evidence,
              "HTTP 301\nserver: demo\nServer/CDN headers are self-reported; they do not establish software versions "
              "or origins.");

    auto bare = new_report();
    collect_http_evidence(bare, "example.com", kPage, response(204, ""), queue, 0);
    EXPECT_EQ(bare.observations[0].evidence,
              "HTTP 204\n\nServer/CDN headers are self-reported; they do not establish software versions or origins.");
}

TEST(HttpEvidence, LinksCanonicalAndLinkHeader)
{
    auto report = new_report();
    SitemapQueue queue;
    std::string link_header;
    for (int i = 0; i < 20; ++i)
        link_header += "<https://l" + std::to_string(i) + ".example.com/>; rel=preload,";
    collect_http_evidence(report, "example.com", kPage,
                          response(200,
                                   "<link rel=canonical href=\"https://shop.example.com/\">"
                                   "<a href=/own>own host</a><a href=https://cdn.other.test/>x</a>"
                                   "<a href=https://api.example.com/?q=1>query</a>",
                                   {{"link", link_header}}),
                          queue, 0);
    const auto k = keys(report);
    // A canonical to the run's own host: link evidence, no host observation.
    EXPECT_NE(std::find(k.begin(), k.end(), "link-evidence|https://shop.example.com/|html-canonical"), k.end());
    EXPECT_EQ(std::count_if(k.begin(), k.end(), [](const auto& s) { return s.find("shop.example.com|") != s.npos && s.starts_with("subdomain"); }), 0);
    EXPECT_NE(std::find(k.begin(), k.end(), "external-reference|cdn.other.test|html-link"), k.end());
    EXPECT_EQ(std::find(k.begin(), k.end(), "subdomain-candidate|api.example.com|html-link"), k.end());
    // Only the first 16 pieces of the Link header.
    EXPECT_NE(std::find(k.begin(), k.end(), "link-evidence|https://l15.example.com/|http-link"), k.end());
    EXPECT_EQ(std::find(k.begin(), k.end(), "link-evidence|https://l16.example.com/|http-link"), k.end());
    EXPECT_TRUE(queue.empty());
}

TEST(HttpEvidence, RobotsSitemapLinesAndTheQueue)
{
    auto report = new_report();
    SitemapQueue queue;
    collect_http_evidence(report, "example.com", "https://shop.example.com/robots.txt",
                          response(200,
                                   "User-agent: *\r\n SITEMAP : https://shop.example.com/s1.xml\r\n"
                                   "sitemap:\thttps://shop.example.com/tab.xml\n"
                                   "Sitemap: https://maps.other.test/s.xml\n"
                                   "Sitemap: https://www.example.com/s2.xml # comment stays"),
                          queue, 0);
    // The comment is not cut off: its blank is encoded and the rest is a fragment.
    ASSERT_EQ(queue.size(), 2u);
    EXPECT_EQ(queue[0].url, "https://shop.example.com/s1.xml");
    EXPECT_EQ(queue[0].depth, 1);
    EXPECT_EQ(queue[1].url, "https://www.example.com/s2.xml%20");
    const auto k = keys(report);
    EXPECT_NE(std::find(k.begin(), k.end(), "external-reference|maps.other.test|robots-sitemap"), k.end());

    // A full queue still files the host.
    SitemapQueue full(12, QueuedSitemap{"https://shop.example.com/q.xml", 1});
    auto more = new_report();
    collect_http_evidence(more, "example.com", "https://shop.example.com/robots.txt",
                          response(200, "Sitemap: https://new.example.com/s.xml"), full, 0);
    EXPECT_EQ(full.size(), 12u);
    EXPECT_EQ(keys(more).back(), "subdomain-candidate|new.example.com|robots-sitemap");
}

TEST(HttpEvidence, SitemapIndexDepthAndReadFailures)
{
    const std::string index =
        "<sitemapindex><sitemap><loc>https://shop.example.com/a.xml</loc></sitemap>"
        "<sitemap><loc>https://other.test/b.xml</loc></sitemap></sitemapindex>";
    for (std::uint8_t depth : {0, 1, 2}) {
        SCOPED_TRACE(depth);
        auto report = new_report();
        SitemapQueue queue;
        collect_http_evidence(report, "example.com", "https://shop.example.com/sitemap.xml", response(200, index),
                              queue, depth);
        EXPECT_EQ(queue.size(), depth < 2 ? 1u : 0u);
        if (!queue.empty()) {
            EXPECT_EQ(queue[0].depth, depth + 1);
        }
        EXPECT_EQ(report.observations[0].source, depth == 0 ? "http" : "sitemap");
    }

    // An ordinary sitemap is never queued; a content type naming xml counts.
    auto plain = new_report();
    SitemapQueue queue;
    collect_http_evidence(plain, "example.com", "https://shop.example.com/map",
                          response(200, "  <urlset><url><loc>https://www.example.com/p</loc></url></urlset>",
                                   {{"content-type", "application/xml"}}),
                          queue, 0);
    EXPECT_TRUE(queue.empty());
    EXPECT_EQ(keys(plain).back(), "subdomain-candidate|www.example.com|sitemap");

    auto broken = new_report();
    collect_http_evidence(broken, "example.com", "https://shop.example.com/sitemap.xml",
                          response(200, "<urlset><loc>https://www.example.com/</loc><!DOCTYPE x></urlset>"), queue, 0);
    ASSERT_EQ(broken.warnings.size(), 1u);
    EXPECT_EQ(broken.warnings[0], "https://shop.example.com/sitemap.xml: Sitemap DTD is not supported");
    EXPECT_EQ(broken.observations.size(), 1u);  // locations read before the failure are dropped
}
