// The certificate-transparency command and the reading of its answer.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "discovery/ct_search.h"
#include "support/ip_literal.h"
#include "support/temp_dir.h"

using namespace pelvo;
using namespace pelvo::test;

TEST(CtSearch, ArgumentsWithAndWithoutAProxy)
{
    const CtService service{"ct.example.test", "Test log"};
    const std::vector<std::string> common = {"--disable", "--globoff", "--silent", "--show-error", "--fail", "--proto", "=https",
                                             "--max-time", "8", "--connect-timeout", "4", "--max-filesize", "2097152"};
    auto direct = common;
    direct.insert(direct.end(), {"--noproxy", "*", "https://ct.example.test/?q=%25.example.com&output=json"});
    EXPECT_EQ(ct_search_arguments(service, "example.com", std::nullopt).value(), direct);

    auto proxied = common;
    proxied.insert(proxied.end(), {"--proxy", "socks5h://127.0.0.1:1080", "--noproxy", "",
                                   "https://ct.example.test/?q=%25.example.com&output=json"});
    EXPECT_EQ(ct_search_arguments(service, "example.com", "socks5h://127.0.0.1:1080").value(), proxied);
    EXPECT_TRUE(ct_search_arguments(service, "example.com", "https://proxy.example.net:8443"));
    EXPECT_TRUE(ct_search_arguments(service, "example.com", "http://proxy.example.net:3128"));

    for (const char* proxy : {"socks5://127.0.0.1:1080", "http://user@proxy.example.net:3128",
                              "http://user:secret@proxy.example.net:3128", "not a url", "ftp://proxy.example.net"}) {
        SCOPED_TRACE(proxy);
        EXPECT_EQ(ct_search_arguments(service, "example.com", std::string(proxy)).error(), "Invalid CT proxy");
    }
    EXPECT_EQ(ct_search_arguments({"ct.example.test:8443", "x"}, "example.com", std::nullopt).error(),
              "Invalid CT provider target");
    EXPECT_EQ(ct_search_arguments({"user@ct.example.test", "x"}, "example.com", std::nullopt).error(),
              "Invalid CT provider target");
    EXPECT_EQ(ct_search_arguments({"ct example", "x"}, "example.com", std::nullopt).error(), "Invalid CT provider URL");
}

TEST(CtSearch, AnswersAndTheirNames)
{
    EXPECT_EQ(read_ct_names("[]", "example.com").value(), std::vector<std::string>{});
    EXPECT_EQ(read_ct_names("{}", "example.com").error(), "Certificate transparency response was not a list");
    EXPECT_EQ(read_ct_names("[", "example.com").error(), "Invalid certificate transparency response");
    EXPECT_EQ(read_ct_names("[\"\xff\"]", "example.com").error(), "Invalid CT response encoding");

    const auto names = read_ct_names(
        R"([{"name_value":"example.com\r\n API.Example.com. \n*.example.com\nother.test\nexample.com.evil.test\nbad_name.example.com"},
            {"name_value":["x.example.com"]}, "y.example.com", {"name_value":"z.example.com"}])",
        "example.com");
    EXPECT_EQ(names.value(), (std::vector<std::string>{"api.example.com", "example.com", "z.example.com"}));

    // Only the first 64 lines of an entry, the first 1000 entries, 32 names.
    std::string lines;
    for (int i = 0; i < 70; ++i)
        lines += "l" + std::to_string(i) + ".example.com\\n";
    EXPECT_EQ(read_ct_names("[{\"name_value\":\"" + lines + "\"}]", "example.com")->size(), 32u);
    std::string many = "[";
    for (int i = 0; i < 1000; ++i)
        many += "{\"name_value\":\"\"},";
    many += "{\"name_value\":\"late.example.com\"}]";
    EXPECT_TRUE(read_ct_names(many, "example.com")->empty());
    std::string first_win = "[";
    for (int i = 0; i < 32; ++i)
        first_win += "{\"name_value\":\"n" + std::to_string(i + 10) + ".example.com\"},";
    first_win += "{\"name_value\":\"a.example.com\"}]";
    const auto kept = read_ct_names(first_win, "example.com");
    ASSERT_EQ(kept->size(), 32u);
    EXPECT_EQ(kept->front(), "n10.example.com");  // the 33rd is not kept, though it sorts first
}

namespace {

HostResolver answers(std::vector<IpAddress> addresses)
{
    return [addresses](const std::string&) { return addresses; };
}

}  // namespace

TEST(CtSearch, FailuresBecomeOneWarning)
{
    pelvo::test::TempDir dir;
    const auto fake = dir.path() / "curl";
    {
        std::ofstream script(fake);
        script << "#!/bin/sh\nprintf '%s' '{\"not\":\"a list\"}'\n";
    }
    std::filesystem::permissions(fake, std::filesystem::perms::owner_all);
    DiscoveryReport report;
    const auto public_host = answers({ip("192.0.3.1")});
    search_certificate_transparency(report, "example.com", std::nullopt, {}, fake.string(), public_host, {});
    search_certificate_transparency(report, "example.com", std::nullopt, {}, "/bin/false", public_host, {});
    const std::vector<std::string> expected = {
        "Certificate transparency: Certificate transparency response was not a list",
        "Certificate transparency: Collector failed or timed out (exit code 1)"};
    EXPECT_EQ(report.warnings, expected);
    EXPECT_TRUE(report.observations.empty());
}

TEST(CtSearch, TheServiceIsPinnedToAPublicAddress)
{
    pelvo::test::TempDir dir;
    const auto logged = dir.path() / "args";
    const auto fake = dir.path() / "curl";
    {
        std::ofstream script(fake);
        script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << logged.string()
               << "'\nprintf '[]'\n";
    }
    std::filesystem::permissions(fake, std::filesystem::perms::owner_all);
    const auto read_log = [&] {
        std::ifstream in(logged);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const CtService service{"ct.example.test", "Test log"};

    DiscoveryReport pinned;
    search_certificate_transparency(pinned, "example.com", std::nullopt, service, fake.string(),
                                    answers({ip("2400::1")}), {});
    EXPECT_TRUE(pinned.warnings.empty());
    EXPECT_EQ(read_log(), "--disable\n--globoff\n--silent\n--show-error\n--fail\n--proto\n=https\n--max-time\n8\n"
                          "--connect-timeout\n4\n--max-filesize\n2097152\n--noproxy\n*\n--resolve\n"
                          "ct.example.test:443:[2400::1]\nhttps://ct.example.test/?q=%25.example.com&output=json\n");

    struct Case {
        const char* name;
        std::vector<IpAddress> addresses;
    };
    const Case refused[] = {
        {"loopback", {ip("127.0.0.1")}},
        {"private", {ip("10.0.0.5")}},
        {"public and private", {ip("192.0.3.1"), ip("10.0.0.5")}},
        {"no address", {}},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(logged);
        DiscoveryReport report;
        search_certificate_transparency(report, "example.com", std::nullopt, service, fake.string(),
                                        answers(c.addresses), {});
        EXPECT_EQ(report.warnings, std::vector<std::string>{"Certificate transparency: HTTP target did not resolve "
                                                            "exclusively to public addresses"});
        EXPECT_FALSE(std::filesystem::exists(logged));  // curl never ran
    }

    // Through a proxy the proxy resolves the name; nothing is looked up here.
    std::filesystem::remove(logged);
    bool asked = false;
    DiscoveryReport proxied;
    search_certificate_transparency(proxied, "example.com", std::string("http://proxy.example.net:3128"), service,
                                    fake.string(),
                                    [&](const std::string&) {
                                        asked = true;
                                        return std::vector<IpAddress>{};
                                    },
                                    {});
    EXPECT_TRUE(proxied.warnings.empty());
    EXPECT_FALSE(asked);
    EXPECT_EQ(read_log().find("--resolve"), std::string::npos);
}
