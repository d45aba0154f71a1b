// The input side of a port check: splitting, ports, target normalisation,
// CIDR expansion, the limits and their refusal texts.

#include <gtest/gtest.h>

#include "port_checks/check_targets.h"

using namespace pelvo;
using Strings = std::vector<std::string>;

namespace {

CheckRequest request_for(std::string_view targets, std::vector<std::uint16_t> ports = {22})
{
    return CheckRequest{split_check_targets(targets), std::move(ports), kCheckTimeout, CheckKind::TcpConnect};
}

std::string many(std::string_view prefix, int count)
{
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += std::string(prefix) + std::to_string(i) + ",";
    return text;
}

}  // namespace

TEST(CheckTargets, SplitKeepsPiecesAsTyped)
{
    EXPECT_EQ(split_check_targets("a.example, 10.0.0.5;10.0.0.5\nB.Example.\t \n"),
              (Strings{"a.example", "10.0.0.5", "10.0.0.5", "B.Example."}));
    EXPECT_TRUE(split_check_targets(" ,;\n\t").empty());
}

TEST(CheckTargets, PortsText)
{
    struct Case {
        const char* text;
        std::optional<std::vector<std::uint16_t>> ports;
    };
    const Case cases[] = {
        {"443, 22 443", std::vector<std::uint16_t>{443, 22, 443}},
        {"", std::vector<std::uint16_t>{}},
        {" ,; ", std::vector<std::uint16_t>{}},
        {"+8080;0", std::vector<std::uint16_t>{8080, 0}},
        {"65535", std::vector<std::uint16_t>{65535}},
        {"65536", std::nullopt},
        {"22-25", std::nullopt},
        {"ssh", std::nullopt},
        {"++22", std::nullopt},
        {"-22", std::nullopt},
        {"22\n80", std::nullopt},  // a line feed is no separator here
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parse_check_ports(c.text), c.ports);
    }
}

TEST(CheckTargets, AcceptedTargetsInProbingOrder)
{
    struct Case {
        const char* name;
        std::string targets;
        Strings expected;
    };
    const Case cases[] = {
        {"names and a repeated address", "db.example,10.0.0.5;10.0.0.5\nWeb.Example.",
         {"10.0.0.5", "db.example", "web.example"}},
        {"/30 in byte order", "10.0.0.9/30", {"10.0.0.10", "10.0.0.11", "10.0.0.8", "10.0.0.9"}},
        {"/32 and +prefix", "10.0.0.7/+32", {"10.0.0.7"}},
        {"ipv6 /125", "2001:db8::/125",
         {"2001:db8::", "2001:db8::1", "2001:db8::2", "2001:db8::3", "2001:db8::4", "2001:db8::5", "2001:db8::6",
          "2001:db8::7"}},
        {"ipv6 literal canonicalised before repeats go", "2001:DB8:0::1 2001:db8::1/128 2001:0db8::0001",
         {"2001:db8::1"}},
        {"loopback and private stay allowed", "127.0.0.1 ::1 192.168.1.1 fd00::1", {"127.0.0.1", "192.168.1.1", "::1", "fd00::1"}},
        {"single label and 63-byte label", "router " + std::string(63, 'a') + ".example",
         {std::string(63, 'a') + ".example", "router"}},
        {"surrounding white space", "\xC2\xA0host.example\r", {"host.example"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto plan = plan_checks(request_for(c.targets));
        ASSERT_TRUE(plan) << plan.error().message();
        EXPECT_EQ(plan->targets, c.expected);
    }
}

TEST(CheckTargets, RefusalsAndLimits)
{
    const std::string cidr_limit = "CIDR range limited to 64 hosts";
    const std::string cidr_exceeds = "CIDR range exceeds 64 hosts";
    const std::string pairs = "Check limit is 256 target-port pairs";
    std::vector<std::uint16_t> sixteen;
    for (std::uint16_t p = 1; p <= 16; ++p)
        sixteen.push_back(p);
    std::vector<std::uint16_t> seventeen_with_repeats(17, 80);

    struct Case {
        const char* name;
        CheckRequest request;
        std::string refusal;  // empty: accepted
    };
    const Case cases[] = {
        {"empty", request_for(""), "Select at least one authorized target"},
        {"only separators", request_for(" ;,\n"), "Select at least one authorized target"},
        {"/26 alone", request_for("10.0.0.0/26"), ""},
        {"/26 plus one of its own", request_for("10.0.0.0/26 10.0.0.1"), "Target limit is 64 hosts"},
        {"/25", request_for("10.0.0.0/25"), cidr_limit},
        {"/33", request_for("10.0.0.0/33"), cidr_exceeds},
        {"/0", request_for("10.0.0.0/0"), cidr_limit},
        {"ipv6 /64", request_for("2001:db8::/64"), cidr_exceeds},
        {"ipv6 /120", request_for("2001:db8::/120"), cidr_limit},
        {"ipv6 /129", request_for("2001:db8::/129"), cidr_exceeds},
        {"host name block", request_for("db.example/24"), "Invalid CIDR address"},
        {"empty prefix", request_for("10.0.0.0/"), "Invalid CIDR prefix"},
        {"word prefix", request_for("10.0.0.0/2x"), "Invalid CIDR prefix"},
        {"prefix above 255", request_for("10.0.0.0/256"), "Invalid CIDR prefix"},
        {"second slash", request_for("10.0.0.0/30/1"), "Invalid CIDR prefix"},
        {"underscore", request_for("db_1.example"), "Invalid authorized target: db_1.example"},
        {"64-byte label", request_for(std::string(64, 'a')), "Invalid authorized target: " + std::string(64, 'a')},
        {"leading hyphen", request_for("-x.example"), "Invalid authorized target: -x.example"},
        {"bracketed ipv6", request_for("[::1]"), "Invalid authorized target: [::1]"},
        {"zone", request_for("fe80::1%eth0"), "Invalid authorized target: fe80::1%eth0"},
        {"user part", request_for("root@db"), "Invalid authorized target: root@db"},
        {"short ipv4 form", request_for("127.1"), ""},  // a valid host name, not an address
        {"name of 254 bytes", request_for(std::string(126, 'a') + "." + std::string(127, 'b')),
         "Invalid authorized target: " + std::string(126, 'a') + "." + std::string(127, 'b')},
        {"piece kept as typed", request_for("Bad_Host."), "Invalid authorized target: Bad_Host."},
        {"unspecified ipv4", request_for("0.0.0.0"), "Invalid authorized target: 0.0.0.0"},
        {"unspecified ipv6", request_for("::"), "Invalid authorized target: ::"},
        {"broadcast", request_for("255.255.255.255"), "Invalid authorized target: 255.255.255.255"},
        {"ipv4 multicast", request_for("239.1.2.3"), "Invalid authorized target: 239.1.2.3"},
        {"ipv6 multicast", request_for("ff02::1"), "Invalid authorized target: ff02::1"},
        {"mapped unspecified", request_for("::ffff:0.0.0.0"), "Invalid authorized target: ::ffff:0.0.0.0"},
        {"block holding 0.0.0.0", request_for("0.0.0.0/30"), "Invalid authorized target: 0.0.0.0/30"},
        {"block holding broadcast", request_for("255.255.255.254/31"), "Invalid authorized target: 255.255.255.254/31"},
        {"multicast block", request_for("224.0.0.0/29"), "Invalid authorized target: 224.0.0.0/29"},
        {"invalid target before the count", request_for("10.0.0.0/26 10.1.0.0/26 bad_name"),
         "Invalid authorized target: bad_name"},
        {"no ports", request_for("db", {}), "Select at least one port"},
        {"17 ports with repeats", request_for("db", seventeen_with_repeats), "Port limit is 16"},
        {"port 0", request_for("db", {0, 22}), "Port must be between 1 and 65535"},
        {"16 by 16", request_for(many("h", 16), sixteen), ""},
        {"17 by 16", request_for(many("h", 17), sixteen), pairs},
        {"zero timeout", CheckRequest{{"db"}, {22}, std::chrono::milliseconds(0), CheckKind::TcpConnect},
         "Timeout must be between 1 and 30 seconds"},
        {"31 s timeout", CheckRequest{{"db"}, {22}, std::chrono::milliseconds(30001), CheckKind::TcpConnect},
         "Timeout must be between 1 and 30 seconds"},
        {"30 s timeout", CheckRequest{{"db"}, {22}, std::chrono::milliseconds(30000), CheckKind::TcpConnect}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto plan = plan_checks(c.request);
        if (c.refusal.empty()) {
            EXPECT_TRUE(plan) << plan.error().message();
        } else {
            ASSERT_FALSE(plan);
            EXPECT_EQ(plan.error().kind, ErrorKind::Refused);
            EXPECT_EQ(plan.error().message(), c.refusal);
        }
    }
}

TEST(CheckTargets, PortsSortedWithoutRepeatsAndKindTexts)
{
    auto plan = plan_checks(request_for("db", {443, 22, 443}));
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->ports, (std::vector<std::uint16_t>{22, 443}));
    EXPECT_EQ(plan->probe_count(), 2u);

    EXPECT_EQ(check_kind_from_int(1), CheckKind::HttpHead);
    EXPECT_EQ(check_kind_from_int(2), CheckKind::HttpsHead);
    EXPECT_EQ(check_kind_from_int(3), CheckKind::TcpConnect);
    EXPECT_EQ(check_kind_from_int(-1), CheckKind::TcpConnect);
    EXPECT_EQ(check_kind_text(CheckKind::HttpsHead), "HTTPS HEAD (certificate validation required)");
}
