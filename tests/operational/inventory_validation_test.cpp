// Checks and normalisation of service and domain details.

#include <gtest/gtest.h>

#include "operational/inventory_validation.h"
#include "storage/dns_name.h"
#include "support/test_texts.h"

using namespace pelvo;
using namespace pelvo::test;

namespace {

constexpr const char* kName = "Choose a type and enter a name of 1 to 160 characters";
constexpr const char* kField = "Each field must be 2048 characters or fewer";
constexpr const char* kProtocol = "Use a protocol of at most 40 characters";
constexpr const char* kTransport = "Transport must be TCP, UDP or Unspecified";
constexpr const char* kHost =
    "Use a hostname such as api.example.com; parent must be a DNS suffix such as example.com "
    "(use punycode for international names)";
constexpr const char* kDates = "Use valid YYYY-MM-DD dates; expiry cannot precede registration";
constexpr const char* kPorts = "Ports must be comma-separated numbers from 1 to 65535";

Details named(std::string name)
{
    Details d;
    d.name = std::move(name);
    return d;
}

}  // namespace

TEST(InventoryValidation, RefusalsByRule)
{
    struct Case {
        const char* name;
        int kind;
        void (*edit)(Details&);
        const char* error;  // nullptr: accepted
    };
    const Case cases[] = {
        {"blank name", 0, [](Details& d) { d.name = "  "; }, kName},
        {"name 160", 0, [](Details& d) { d.name = repeat("ñ", 160); }, nullptr},
        {"name 161", 0, [](Details& d) { d.name = repeat("ñ", 161); }, kName},
        {"kind 2", 2, [](Details&) {}, kName},
        {"kind -1", -1, [](Details&) {}, kName},
        {"notes 2048 plus blanks", 0, [](Details& d) { d.notes = repeat("n", 2048) + "   "; }, nullptr},
        {"cdn 2049", 0, [](Details& d) { d.cdn = repeat("c", 2049); }, kField},
        {"field length before name", 0, [](Details& d) { d.name = ""; d.version = repeat("v", 2049); }, kField},
        {"tag 49", 0, [](Details& d) { d.tags = repeat("t", 49); }, "Tags must be 48 characters or fewer"},
        {"business 161", 0, [](Details& d) { d.business = repeat("b", 161); },
         "Business name must be 160 characters or fewer"},
        {"protocol 41", 0, [](Details& d) { d.protocol = repeat("p", 41); }, kProtocol},
        {"transport lower case", 0, [](Details& d) { d.transport = "tcp"; }, kTransport},
        {"transport empty", 0, [](Details& d) { d.transport = ""; }, nullptr},
        {"ports with blanks and plus", 0, [](Details& d) { d.ports = "22, 443,, +8080"; }, nullptr},
        {"port 0", 0, [](Details& d) { d.ports = "0"; }, kPorts},
        {"port 65536", 0, [](Details& d) { d.ports = "22,65536"; }, kPorts},
        {"semicolon", 0, [](Details& d) { d.ports = "22;443"; }, kPorts},
        {"service dates unchecked", 0, [](Details& d) { d.expires = "soon"; d.parent = "x"; }, nullptr},
        {"domain without dot", 1, [](Details& d) { d.name = "localhost"; }, kHost},
        {"domain underscore", 1, [](Details& d) { d.name = "a_b.example.com"; }, kHost},
        {"domain trailing dot", 1, [](Details& d) { d.name = "example.com."; }, kHost},
        {"parent not at a dot", 1, [](Details& d) { d.name = "www.myexample.com"; d.parent = "example.com"; }, kHost},
        {"parent equal to name", 1, [](Details& d) { d.parent = "www.example.com"; }, kHost},
        {"leap day", 1, [](Details& d) { d.registered = "2024-02-29"; }, nullptr},
        {"not a leap day", 1, [](Details& d) { d.registered = "2023-02-29"; }, kDates},
        {"1899", 1, [](Details& d) { d.expires = "1899-12-31"; }, kDates},
        {"expiry before registration", 1,
         [](Details& d) {
             d.registered = "2025-01-02";
             d.expires = "2025-01-01";
         },
         kDates},
        {"equal dates", 1,
         [](Details& d) {
             d.registered = "2025-01-01";
             d.expires = "2025-01-01";
         },
         nullptr},
        {"domain ports unchecked", 1, [](Details& d) { d.ports = "nope"; }, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = named(c.kind == 1 ? "www.example.com" : "web");
        c.edit(d);
        auto r = validate_inventory_details(d, c.kind);
        if (c.error) {
            ASSERT_FALSE(r.has_value());
            EXPECT_EQ(r.error().message().ends_with(c.error), true) << r.error().message();
        } else {
            EXPECT_TRUE(r.has_value()) << r.error().message();
        }
    }
}

TEST(InventoryValidation, Normalises)
{
    auto service = named(" web ");
    service.tags = "b, a, b,, c";
    service.protocol = " ssh ";
    service.ports = " 22, 443,, +8080 ";
    ASSERT_TRUE(validate_inventory_details(service, 0).has_value());
    EXPECT_EQ(service.name, "web");
    EXPECT_EQ(service.tags, "b, a, c");
    EXPECT_EQ(service.protocol, "SSH");
    EXPECT_EQ(service.ports, "22, 443,, +8080");

    auto domain = named("WWW.Example.COM");
    domain.parent = "eXample.com";
    ASSERT_TRUE(validate_inventory_details(domain, 1).has_value());
    EXPECT_EQ(domain.name, "www.example.com");
    EXPECT_EQ(domain.parent, "example.com");
}

TEST(InventoryValidation, IsoDatesAndHostNames)
{
    EXPECT_TRUE(is_valid_iso_date(""));
    EXPECT_TRUE(is_valid_iso_date("2000-02-29"));
    EXPECT_FALSE(is_valid_iso_date("1900-02-29"));
    EXPECT_FALSE(is_valid_iso_date("2024-04-31"));
    EXPECT_FALSE(is_valid_iso_date("2024-4-01"));
    EXPECT_FALSE(is_valid_iso_date("2024-00-10"));
    EXPECT_FALSE(is_valid_iso_date("2024-01-00"));
    EXPECT_FALSE(is_valid_iso_date("２０２４-01-01"));

    EXPECT_TRUE(is_valid_dns_name("API.Example.com"));
    EXPECT_TRUE(is_valid_dns_name(repeat("a", 63) + ".com"));
    EXPECT_FALSE(is_valid_dns_name(repeat("a", 64) + ".com"));
    EXPECT_FALSE(is_valid_dns_name("-a.com"));
    EXPECT_FALSE(is_valid_dns_name("a..com"));
    EXPECT_FALSE(is_valid_dns_name(".a.com"));
    std::string long_name;
    while (long_name.size() < 251)
        long_name += "abcdefghi.";
    long_name += "com";
    EXPECT_FALSE(is_valid_dns_name(long_name));
    EXPECT_TRUE(is_valid_dns_name(long_name.substr(10)));  // 253 bytes
    EXPECT_FALSE(is_valid_dns_name("bücher.example"));
}
