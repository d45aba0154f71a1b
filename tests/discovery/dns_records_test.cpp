// Typed DNS records against a responder on loopback: matching, truncation
// and TCP, response codes, CNAME chains and the evidence JSON.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>

#include "discovery/dns_records.h"
#include "dns_responder.h"
#include "support/ip_literal.h"

using namespace pelvo;
using namespace pelvo::test;
using namespace std::chrono_literals;

namespace {

struct Run {
    DiscoveryReport report;
    std::vector<std::string> progress;
};

Run query_all(const DnsResponder& responder, RunClock clock = {})
{
    Run run;
    run.report.host = "shop.example.com";
    query_typed_dns_records_at(run.report, DnsServer{ip("127.0.0.1"), responder.port()}, "shop.example.com",
                               "example.com", clock,
                               [&](int percent, const std::string& text) {
                                   run.progress.push_back(std::to_string(percent) + " " + text);
                               });
    return run;
}

std::vector<std::string> values(const DiscoveryReport& report, const std::string& kind = "dns-record")
{
    std::vector<std::string> out;
    for (const auto& o : report.observations) {
        if (o.kind == kind)
            out.push_back(o.value);
    }
    return out;
}

}  // namespace

TEST(ResolverConfig, FirstUsableNameserver)
{
    struct Case {
        const char* name;
        const char* text;
        const char* server;  // empty: the no-resolver warning
    };
    constexpr Case cases[] = {
        {"IPv6 first", "nameserver ::1\nnameserver 192.0.3.1\n", "[::1]:53"},
        {"unspecified and multicast", "nameserver 0.0.0.0\nnameserver 224.0.0.1\nnameserver ::\nnameserver ff02::1\n", ""},
        {"leading blank and comment", " nameserver 192.0.3.1\n#nameserver 192.0.3.2\nnameserver 192.0.3.3 # x\n",
         "192.0.3.3:53"},
        {"zone suffix skipped", "nameserver fe80::1%eth0\nnameserver 127.0.0.53\r\n", "127.0.0.53:53"},
        {"upper case keyword", "NAMESERVER 192.0.3.1\n", ""},
        {"no token", "nameserver\nnameserver   \n", ""},
        {"last line without line feed", "search x\nnameserver 192.0.3.9", "192.0.3.9:53"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto server = parse_resolver_config(c.text);
        if (*c.server) {
            ASSERT_TRUE(server);
            EXPECT_EQ(server->text(), c.server);
        } else {
            ASSERT_FALSE(server);
            EXPECT_EQ(server.error(), "No usable system DNS resolver; OS address lookups remain available");
        }
    }
}

TEST(DnsRecords, ChainsEvidenceAndProgress)
{
    DnsResponder responder(ip("127.0.0.1"), 0, [](const std::string& query, bool) {
        const auto q = question_of(query);
        AnswerShape shape;
        if (q.type == LDNS_RR_TYPE_A)
            shape.records = {"Shop.Example.com. 300 IN CNAME edge.cdn.test.", "edge.cdn.test. 60 IN A 192.0.3.1",
                             "unrelated.test. 60 IN A 192.0.3.2"};
        if (q.type == LDNS_RR_TYPE_MX)
            shape.records = {"example.com. 3600 IN MX 10 mail.example.com."};
        if (q.type == LDNS_RR_TYPE_AAAA)
            shape.rcode = LDNS_RCODE_NXDOMAIN;
        return make_answer(query, shape);
    });
    ASSERT_TRUE(responder.ok());
    const auto run = query_all(responder);
    EXPECT_TRUE(run.report.warnings.empty());
    const std::vector<std::string> expected = {"shop.example.com CNAME edge.cdn.test.", "edge.cdn.test A 192.0.3.1",
                                               "example.com MX 10 mail.example.com."};
    EXPECT_EQ(values(run.report), expected);
    EXPECT_EQ(run.report.observations[0].evidence,
              "{\"version\":1,\"owner\":\"shop.example.com\",\"record_type\":\"CNAME\",\"value\":\"edge.cdn.test.\","
              "\"ttl_seconds\":300,\"resolver\":\"127.0.0.1:" +
                  std::to_string(responder.port()) + "\",\"transport\":\"udp\",\"dnssec_validated\":false}");
    // The CNAME target is filed as a host: outside the scope here.
    EXPECT_EQ(values(run.report, "external-reference"), std::vector<std::string>{"edge.cdn.test"});
    ASSERT_EQ(run.progress.size(), 8u);
    EXPECT_EQ(run.progress[0], "68 Reading A records...");
    EXPECT_EQ(run.progress[7], "82 Reading SRV records...");
}

TEST(DnsRecords, MismatchesCodesAndTruncation)
{
    DnsResponder responder(ip("127.0.0.1"), 0, [](const std::string& query, bool tcp) {
        const auto q = question_of(query);
        AnswerShape shape;
        switch (q.type) {
        case LDNS_RR_TYPE_A: shape.id_delta = 1; break;
        case LDNS_RR_TYPE_AAAA: shape.rcode = LDNS_RCODE_SERVFAIL; break;
        case LDNS_RR_TYPE_CNAME: shape.rcode = LDNS_RCODE_REFUSED; break;
        case LDNS_RR_TYPE_MX:
            shape.question_name = "EXAMPLE.COM.";  // letter case does not matter
            shape.records = {"example.com. 60 IN MX 5 mx.example.com."};
            break;
        case LDNS_RR_TYPE_TXT:
            shape.truncated = !tcp;
            shape.records = {"example.com. 60 IN TXT \"v=spf1 -all\""};
            break;
        case LDNS_RR_TYPE_CAA: shape.question_name = "other.test."; break;
        case LDNS_RR_TYPE_SRV: return std::string();  // silence
        default: break;
        }
        return make_answer(query, shape);
    });
    ASSERT_TRUE(responder.ok());
    const auto run = query_all(responder);
    const std::vector<std::string> warnings = {
        "DNS A: DNS response did not match its transaction and question",
        "DNS AAAA: DNS resolver returned Server Failure",
        "DNS CNAME: DNS resolver returned Query Refused",
        "DNS CAA: DNS response did not match its transaction and question",
        "DNS SRV: System DNS query timed out or failed",
    };
    EXPECT_EQ(run.report.warnings, warnings);
    // The owner keeps the answer's letter case (here the question's, which
    // the responder's name compression reuses).
    const std::vector<std::string> expected = {"EXAMPLE.COM MX 5 mx.EXAMPLE.COM.", "example.com TXT \"v=spf1 -all\""};
    EXPECT_EQ(values(run.report), expected);
    EXPECT_NE(run.report.observations[1].evidence.find("\"transport\":\"tcp\""), std::string::npos);
    // Only the truncated answer went to TCP, not the mismatched one.
    EXPECT_EQ(responder.tcp_queries.load(), 1);
}

TEST(DnsRecords, BoundsOnChainsRecordsAndValues)
{
    DnsResponder responder(ip("127.0.0.1"), 0, [](const std::string& query, bool) {
        const auto q = question_of(query);
        AnswerShape shape;
        if (q.type == LDNS_RR_TYPE_A) {
            // 18 links, last first, so each pass of the chase finds one:
            // it stops after 16.
            std::string owner = "shop.example.com.";
            for (int i = 0; i < 18; ++i) {
                const std::string next = "c" + std::to_string(i) + ".example.com.";
                shape.records.insert(shape.records.begin(), owner + " 60 IN CNAME " + next);
                owner = next;
            }
            shape.records.insert(shape.records.begin(), owner + " 60 IN A 192.0.3.1");
        }
        if (q.type == LDNS_RR_TYPE_AAAA) {
            // 20 links in chain order: still one link a pass.
            std::string owner = "shop.example.com.";
            for (int i = 0; i < 20; ++i) {
                const std::string next = "d" + std::to_string(i) + ".example.com.";
                shape.records.push_back(owner + " 60 IN CNAME " + next);
                owner = next;
            }
            shape.records.push_back(owner + " 60 IN AAAA 2400::1");
        }
        if (q.type == LDNS_RR_TYPE_TXT) {
            std::string strings;
            for (int i = 0; i < 12; ++i)
                strings += " \"" + std::string(250, 'a' + i) + "\"";
            shape.records = {"example.com. 60 IN TXT" + strings, "example.com. 60 IN TXT \"short\""};
        }
        if (q.type == LDNS_RR_TYPE_NS) {
            for (int i = 0; i < 70; ++i)
                shape.records.push_back("example.com. 60 IN NS ns" + std::to_string(i) + ".example.net.");
        }
        return make_answer(query, shape);
    });
    ASSERT_TRUE(responder.ok());
    const auto run = query_all(responder);
    EXPECT_TRUE(run.report.warnings.empty());
    const auto v = values(run.report);
    const auto count = [&](std::string_view part) {
        return std::count_if(v.begin(), v.end(), [&](const auto& s) { return s.find(part) != std::string::npos; });
    };
    EXPECT_EQ(count(" CNAME c"), 17);  // the owner's link and 16 chased
    EXPECT_EQ(count(" A 192.0.3.1"), 0);
    EXPECT_EQ(count(" CNAME d"), 17);
    EXPECT_EQ(count(" AAAA "), 0);
    EXPECT_EQ(count(" NS "), 64);
    EXPECT_EQ(count(" TXT "), 1);  // the long one is over 2048 bytes and dropped quietly
}

TEST(DnsRecords, DeadlineAndDamagedAnswers)
{
    int asked = 0;
    DnsResponder responder(ip("127.0.0.1"), 0, [&](const std::string& query, bool) {
        ++asked;
        std::string answer = make_answer(query, {});
        // A name pointer that points at itself.
        answer += std::string("\xc0\x0c", 2);
        answer[7] = 1;  // one answer record
        return answer;
    });
    ASSERT_TRUE(responder.ok());
    RunClock late;
    late.start -= kDiscoveryRunDeadline;
    EXPECT_TRUE(query_all(responder, late).report.warnings.empty());
    EXPECT_EQ(asked, 0);

    const auto run = query_all(responder);
    ASSERT_EQ(run.report.warnings.size(), 8u);
    EXPECT_EQ(run.report.warnings[0], "DNS A: Invalid DNS response");
}

TEST(DnsRecords, OwnerThatIsNoName)
{
    DnsServer nowhere{ip("127.0.0.1"), 9};
    EXPECT_EQ(exchange_dns_query(nowhere, std::string(300, 'a'), LDNS_RR_TYPE_A).error(), "Invalid DNS owner");
}
