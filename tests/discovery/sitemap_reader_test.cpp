// Sitemap documents from hostile sites.

#include <gtest/gtest.h>

#include <string>

#include "discovery/sitemap_reader.h"

using namespace pelvo;

namespace {

std::string nested(int depth)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "<e>";
    for (int i = 0; i < depth; ++i)
        text += "</e>";
    return text;
}

}  // namespace

TEST(SitemapReader, LocationsAndIndex)
{
    const auto set = read_sitemap_locations(
        "<?xml version=\"1.0\"?><!-- c --><urlset xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\">"
        "<url><loc> https://a.example.com/ </loc></url><url><loc>https://b.example.com/?a=1&amp;b=2</loc></url>"
        "<url><s:loc xmlns:s=\"x\">https://c.example.com/</s:loc><LOC>ignored</LOC><Loc>ignored</Loc></url>"
        "<url><loc></loc><loc/><loc><![CDATA[https://d.example.com/]]></loc></url></urlset>");
    ASSERT_TRUE(set) << set.error();
    const std::vector<std::string> expected = {"https://a.example.com/", "https://b.example.com/?a=1&b=2",
                                               "https://c.example.com/", "", "https://d.example.com/"};
    EXPECT_EQ(set->locations, expected);
    EXPECT_FALSE(set->index_seen);

    const auto index = read_sitemap_locations(
        "<sitemapindex><sitemap><loc>https://a.example.com/1.xml</loc></sitemap>"
        "<sitemap><loc>https://a.example.com/2.xml</loc></sitemap></sitemapindex>");
    ASSERT_TRUE(index);
    EXPECT_EQ(index->locations.size(), 2u);
    EXPECT_TRUE(index->index_seen);
}

TEST(SitemapReader, RefusedDocuments)
{
    struct Case {
        const char* name;
        std::string document;
        const char* error;
    };
    const Case cases[] = {
        {"DTD", "<!DOCTYPE urlset [<!ENTITY e \"x\">]><urlset><url><loc>&e;</loc></url></urlset>",
         "Sitemap DTD is not supported"},
        {"undeclared entity in loc", "<urlset><url><loc>https://a.example.com/&nbsp;</loc></url></urlset>",
         "Unsupported sitemap entity"},
        {"33 levels", nested(33), "Sitemap XML nesting exceeded limit"},
        {"mismatched end tag", "<urlset><url></urlset>", "Invalid sitemap XML"},
        {"bare ampersand", "<urlset><loc>a & b</loc></urlset>", "Invalid sitemap XML"},
        {"cut off", "<urlset><url><loc>https://a.example.com/", "Incomplete sitemap XML"},
        {"location over 2048", "<urlset><loc>" + std::string(2049, 'a') + "</loc></urlset>",
         "Sitemap location exceeded limit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = read_sitemap_locations(c.document);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error(), c.error);
    }
}

TEST(SitemapReader, BoundsThatDropRatherThanFail)
{
    EXPECT_TRUE(read_sitemap_locations(nested(32)));
    // An undeclared entity outside loc is ignored.
    const auto outside = read_sitemap_locations("<urlset><note>&nbsp;</note><loc>https://a.example.com/</loc></urlset>");
    ASSERT_TRUE(outside) << outside.error();
    EXPECT_EQ(outside->locations.size(), 1u);

    // 2048 bytes of text are kept; 2049 bytes of CDATA are dropped quietly.
    const auto sized = read_sitemap_locations("<urlset><loc>" + std::string(2048, 'a') + "</loc><loc><![CDATA[" +
                                              std::string(2049, 'b') + "]]></loc></urlset>");
    ASSERT_TRUE(sized) << sized.error();
    ASSERT_EQ(sized->locations.size(), 1u);
    EXPECT_EQ(sized->locations[0].size(), 2048u);

    // Past 128 locations the rest are dropped, but a later error still fails.
    std::string many = "<urlset>";
    for (int i = 0; i < 130; ++i)
        many += "<loc>https://a.example.com/" + std::to_string(i) + "</loc>";
    const auto capped = read_sitemap_locations(many + "</urlset>");
    ASSERT_TRUE(capped);
    EXPECT_EQ(capped->locations.size(), kMaxSitemapLocations);
    EXPECT_EQ(capped->locations.back(), "https://a.example.com/127");
    EXPECT_EQ(read_sitemap_locations(many + "</wrong>").error(), "Invalid sitemap XML");
}
