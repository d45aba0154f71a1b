// What discovery may contact: URL rules, public addresses, scope and the
// names a page mentions.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "discovery/public_rules.h"
#include "discovery/scope_domain.h"

using namespace pelvo;

TEST(PublicUrl, AcceptedAndRefusedStartUrls)
{
    struct Case {
        const char* name;
        std::string url;
        std::optional<std::string> host;
    };
    const std::string long_url = "https://shop.example.com/" + std::string(2048 - 25, 'a');
    const Case cases[] = {
        {"plain https", "https://shop.example.com/", "shop.example.com"},
        {"plain http no path", "http://shop.example.com", "shop.example.com"},
        {"surrounding blanks", " \u3000https://Shop.Example.COM/a \n", "shop.example.com"},
        {"default https port", "https://shop.example.com:443/", "shop.example.com"},
        {"default http port", "http://shop.example.com:80/", "shop.example.com"},
        {"http with 443", "http://shop.example.com:443/", std::nullopt},
        {"other port", "https://shop.example.com:8443/", std::nullopt},
        {"empty port", "https://shop.example.com:/", std::nullopt},
        {"port not a number", "https://shop.example.com:https/", std::nullopt},
        {"port too large", "https://shop.example.com:65979/", std::nullopt},
        {"trailing dot", "https://shop.example.com./", "shop.example.com"},
        {"trailing dots", "https://shop.example.com../", "shop.example.com"},
        {"kelvin sign lowers to k", "https://\u212Aey.example.com/", "key.example.com"},
        {"user name", "https://user@shop.example.com/", std::nullopt},
        {"user and password", "https://u:p@shop.example.com/", std::nullopt},
        {"query", "https://shop.example.com/?a=1", std::nullopt},
        {"fragment", "https://shop.example.com/#top", std::nullopt},
        {"upper-case scheme", "HTTPS://shop.example.com/", std::nullopt},
        {"other scheme", "ftp://shop.example.com/", std::nullopt},
        {"no scheme", "shop.example.com", std::nullopt},
        {"control character", "https://shop.example.com/\x01", std::nullopt},
        {"C1 control", "https://shop.example.com/\u0085x", std::nullopt},
        {"DEL", "https://shop.example.com/\x7f", std::nullopt},
        {"invalid UTF-8", "https://shop.example.com/\xff", std::nullopt},
        {"2048 bytes", long_url, "shop.example.com"},
        {"2049 bytes", long_url + "a", std::nullopt},
        {"single label", "https://intranet/", std::nullopt},
        {"localhost", "https://localhost/", std::nullopt},
        {"IPv4 literal", "https://93.184.216.34/", std::nullopt},
        {"IPv6 literal", "https://[2400::1]/", std::nullopt},
        {"short IPv4 form", "https://127.1/", std::nullopt},
        {"hex last label", "https://0x7f.1/", std::nullopt},
        {"numeric last label", "https://shop.example.123/", std::nullopt},
        {"hex-looking last label", "https://shop.example.0xff/", std::nullopt},
        {"bare 0x last label", "https://shop.example.0x/", std::nullopt},
        {"label with digits is fine", "https://shop.example.c0m/", "shop.example.c0m"},
        {"label 63", "https://" + std::string(63, 'a') + ".example.com/", std::string(63, 'a') + ".example.com"},
        {"label 64", "https://" + std::string(64, 'a') + ".example.com/", std::nullopt},
        {"label begins with dash", "https://-shop.example.com/", std::nullopt},
        {"label ends with dash", "https://shop-.example.com/", std::nullopt},
        {"underscore", "https://_dmarc.example.com/", std::nullopt},
        {"empty label", "https://shop..example.com/", std::nullopt},
        {"non-ASCII host", "https://b\u00fccher.example.com/", std::nullopt},
        {"host over 253", "https://" + std::string(60, 'a') + "." + std::string(60, 'b') + "." + std::string(60, 'c') + "." +
                               std::string(60, 'd') + ".example.com/",
         std::nullopt},
        {"backslash authority", "https://shop.example.com\\@evil.example/", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(validate_public_url(c.url), c.host);
    }
}

TEST(PublicUrl, CanonicalFormIsWhatCurlGets)
{
    EXPECT_EQ(canonical_public_url("  https://Shop.Example.com.:443  "), "https://shop.example.com/");
    EXPECT_EQ(canonical_public_url("http://shop.example.com:80/A/b.xml"), "http://shop.example.com/A/b.xml");
    EXPECT_EQ(canonical_public_url("https://shop.example.com../robots.txt"), "https://shop.example.com/robots.txt");
    EXPECT_EQ(canonical_public_url("https://shop.example.com:8080/"), std::nullopt);
}

TEST(PublicAddress, ReservedRangesAreNotPublic)
{
    struct Case {
        const char* address;
        bool is_public;
    };
    constexpr Case cases[] = {
        {"0.1.2.3", false},          {"10.0.0.1", false},        {"100.64.0.1", false},       {"100.127.255.255", false},
        {"100.128.0.1", true},       {"127.0.0.1", false},       {"169.254.1.1", false},      {"172.16.0.1", false},
        {"172.31.255.255", false},   {"172.32.0.1", true},       {"192.0.0.1", false},        {"192.0.2.1", false},
        {"192.0.3.1", true},         {"192.88.99.1", false},     {"192.168.1.1", false},      {"198.18.0.1", false},
        {"198.19.0.1", false},       {"198.20.0.1", true},       {"198.51.100.7", false},     {"203.0.113.9", false},
        {"224.0.0.1", false},        {"240.0.0.1", false},       {"255.255.255.255", false},  {"93.184.216.34", true},
        {"::", false},               {"::1", false},             {"::ffff:10.0.0.1", false},  {"::ffff:93.184.216.34", true},
        {"fe80::1", false},          {"fd00::1", false},         {"ff02::1", false},          {"2001:db8::1", false},
        {"2001:1ff::1", false},      {"2001::1", false},         {"2001:200::1", true},       {"2002::1", false},
        {"3fff:fff::1", false},      {"3fff:1000::1", true},     {"2400::1", true},           {"4000::1", false},
        {"64:ff9b::a00:1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        const auto address = parse_ip_address(c.address);
        ASSERT_TRUE(address);
        EXPECT_EQ(is_public_address(*address), c.is_public);
    }
}

TEST(PublicScope, SameOrSubdomain)
{
    EXPECT_TRUE(is_same_or_subdomain("example.com", "example.com"));
    EXPECT_TRUE(is_same_or_subdomain(" .a.example.com./ ", "example.com"));
    EXPECT_FALSE(is_same_or_subdomain("badexample.com", "example.com"));
    EXPECT_FALSE(is_same_or_subdomain("example.com.evil.test", "example.com"));
    EXPECT_FALSE(is_same_or_subdomain("A.example.com", "a.example.com"));

    // Tenants of a shared-hosting suffix stay apart; a suffix is its own scope.
    EXPECT_EQ(scope_domain("www.shop.example.co.uk"), "example.co.uk");
    EXPECT_EQ(scope_domain("tenant.github.io"), "tenant.github.io");
    EXPECT_EQ(scope_domain("a.b.tenant.github.io"), "tenant.github.io");
    EXPECT_EQ(scope_domain("github.io"), "github.io");
    EXPECT_EQ(scope_domain("shop.example.com"), "example.com");

    DiscoveryReport report;
    report.host = "www.shop.example.co.uk";
    add_discovery_scope_observation(report);
    ASSERT_EQ(report.observations.size(), 1u);
    EXPECT_EQ(report.observations[0].value, "example.co.uk");
    EXPECT_EQ(report.observations[0].kind, "discovery-scope");
    EXPECT_EQ(report.observations[0].confidence, 90);
}

TEST(PublicScope, CandidateNamesInAPageText)
{
    const auto names = extract_candidate_names(
        "Visit _Api.Example.com or SHOP.example.com, not other.test nor example.com.evil.test. "
        "Mail ends a sentence at docs.example.com. Also x.example.com_ and a..example.com and example.com",
        "example.com");
    // The scope test comes before the underscores are trimmed, so a trailing
    // one keeps the name out.
    const std::vector<std::string> expected = {"api.example.com", "docs.example.com.", "example.com",
                                               "shop.example.com"};
    EXPECT_EQ(names, expected);

    // The first 32 in text order win, even when a later one sorts first.
    std::string text;
    for (int i = 0; i < 32; ++i)
        text += "n" + std::to_string(100 + i) + ".example.com ";
    text += "a.example.com";
    const auto capped = extract_candidate_names(text, "example.com");
    ASSERT_EQ(capped.size(), 32u);
    EXPECT_EQ(capped.front(), "n100.example.com");
}
