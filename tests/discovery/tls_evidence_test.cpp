// The leaf certificate curl reports, turned into evidence.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>

#include "discovery/tls_evidence.h"
#include "test_certificates.h"

using namespace pelvo;
using namespace pelvo::test;

namespace {

constexpr const char* kStart = "https://shop.example.com/";

// Starts every call with an empty report, so the observations and warnings a test counts all come
// from this one certificate text.
DiscoveryReport run(const std::string& certificates)
{
    DiscoveryReport report;
    report.input_url = kStart;
    report.host = "shop.example.com";
    collect_certificate_evidence(report, "example.com", kStart, certificates);
    return report;
}

// Finds the first tls-certificate observation and parses its evidence. Without one, the null
// pointer becomes a JSON null, so callers can use is_null() to tell that no summary was written.
nlohmann::json summary_of(const DiscoveryReport& report)
{
    const auto it = std::find_if(report.observations.begin(), report.observations.end(),
                                 [](const auto& o) { return o.kind == "tls-certificate"; });
    if (it == report.observations.end())
        return nullptr;
    return nlohmann::json::parse(it->evidence);
}

// Any count other than one comes back as text such as "warnings: 0", so a failed comparison shows
// how many there were.
std::string one_warning(const DiscoveryReport& report)
{
    return report.warnings.size() == 1 ? report.warnings[0] : "warnings: " + std::to_string(report.warnings.size());
}

}  // namespace

TEST(Base64Strict, CanonicalOnly)
{
    EXPECT_EQ(decode_base64_strict("TWFu"), "Man");
    EXPECT_EQ(decode_base64_strict("TWE="), "Ma");
    EXPECT_EQ(decode_base64_strict("TQ=="), "M");
    EXPECT_EQ(decode_base64_strict(""), "");
    EXPECT_EQ(decode_base64_strict("TWF"), std::nullopt);    // no padding
    // Three characters carry 18 bits for two bytes, so the last two must be zero. E is 4 (000100)
    // and passes in "TWE="; F is 5 (000101) and leaves 01. In "TR==" below, R is 17 (010001) and
    // leaves 0001.
    EXPECT_EQ(decode_base64_strict("TWF="), std::nullopt);   // left-over bits set
    EXPECT_EQ(decode_base64_strict("TR=="), std::nullopt);
    EXPECT_EQ(decode_base64_strict("T=Fu"), std::nullopt);   // padding inside
    EXPECT_EQ(decode_base64_strict("TQ==TWFu"), std::nullopt);
    EXPECT_EQ(decode_base64_strict("TW-u"), std::nullopt);   // URL alphabet
}

TEST(TlsEvidence, SummaryOfALeaf)
{
    CertificateShape shape;
    shape.subject_o = "Shop Ltd";
    // A DER integer whose top byte is 0x80 or more needs a leading zero to stay positive; the
    // summary is expected to keep that octet, giving "00:8f".
    shape.serial = {0x00, 0x8F};
    for (int i = 0; i < 12; ++i)
        shape.dns_names.push_back("N" + std::to_string(i) + ".Example.com");
    // These five go ahead of the twelve N names. The first two differ only in case and must merge
    // into one pattern; the other three must add neither a pattern nor a host, so the counts below
    // stay at 1 and 12.
    shape.dns_names.insert(shape.dns_names.begin(), {"*.Example.com", "*.example.com", "*", "a_b.example.com", "93.184.216.34"});
    shape.ip_names = {"192.0.3.1"};
    shape.emails = {"ops@example.com"};
    const auto leaf = make_certificate(shape);
    const auto intermediate = make_certificate(CertificateShape{});
    // The second certificate has no O attribute and another serial, so the checks below fail if
    // anything but the first block is read.
    const auto report = run(leaf.certificate_pem + intermediate.certificate_pem);

    ASSERT_TRUE(report.warnings.empty()) << report.warnings[0];
    const auto summary = summary_of(report);
    // Must stop the test here: indexing a const JSON null by name throws.
    ASSERT_FALSE(summary.is_null());
    EXPECT_EQ(summary["serial"], "00:8f");
    EXPECT_EQ(summary["not_before_utc"], "2025-03-05 07:04:09");
    EXPECT_EQ(summary["subject"], "O=Shop Ltd, CN=shop.example.com");
    // Equal to the subject because make_certificate got no issuer and the leaf signed itself.
    EXPECT_EQ(summary["issuer"], "O=Shop Ltd, CN=shop.example.com");
    EXPECT_EQ(summary["dns_names_observed"], 12);
    // The list stops at eight names while dns_names_observed still counts all twelve.
    EXPECT_EQ(summary["dns_names"].size(), 8u);
    EXPECT_EQ(summary["dns_names"][0], "n0.example.com");
    EXPECT_EQ(summary["version"], 1);

    // Members in byte order, written compactly.
    const std::string& text = std::find_if(report.observations.begin(), report.observations.end(), [](const auto& o) {
                                  return o.kind == "tls-certificate";
                              })->evidence;
    // Checked on the raw text, since parsing would lose order and spacing. The quotes in the two
    // searches below keep the ", " inside the subject from matching.
    EXPECT_TRUE(text.starts_with("{\"dns_names\":[\"n0.example.com\","));
    EXPECT_EQ(text.find("\": "), std::string::npos);
    EXPECT_EQ(text.find("\", \""), std::string::npos);

    // One wildcard pattern (the repeat dropped), twelve host references.
    const auto patterns = std::count_if(report.observations.begin(), report.observations.end(),
                                        [](const auto& o) { return o.kind == "certificate-pattern"; });
    EXPECT_EQ(patterns, 1);
    // Order matters as well: the pattern comes before the hosts, and the summary is last.
    EXPECT_EQ(report.observations[0].value, "*.example.com");
    const auto hosts = std::count_if(report.observations.begin(), report.observations.end(), [](const auto& o) {
        return o.kind == "subdomain-candidate" && o.source == "tls-san";
    });
    EXPECT_EQ(hosts, 12);
    EXPECT_EQ(report.observations.back().kind, "tls-certificate");
}

TEST(TlsEvidence, NamesPastThe64thEntryAndNoSan)
{
    CertificateShape many;
    for (int i = 0; i < 70; ++i)
        many.dns_names.push_back("h" + std::to_string(i) + ".example.com");
    // Of the 70 entries the last six are not counted.
    EXPECT_EQ(summary_of(run(make_certificate(many).certificate_pem))["dns_names_observed"], 64);

    CertificateShape none;
    none.san = false;
    const auto summary = summary_of(run(make_certificate(none).certificate_pem));
    // A certificate without the extension still gets a summary, with an empty array rather than a
    // missing or null member.
    EXPECT_EQ(summary["dns_names"], nlohmann::json::array());
    EXPECT_EQ(summary["dns_names_observed"], 0);
}

TEST(TlsEvidence, RefusedCertificateTexts)
{
    CertificateShape duplicate;
    duplicate.dns_names = {"a.example.com"};
    duplicate.duplicate_san = true;
    const std::string good = make_certificate(CertificateShape{.dns_names = {"a.example.com"}}).certificate_pem;
    const std::string der = pem_to_der(good);
    const std::string body = good.substr(28, good.find("-----END") - 28);

    struct Case {
        const char* name;
        std::string text;
        const char* warning;
    };
    // The cases fail at successively later steps. 65537 characters is one past the limit. "AAAA"
    // is valid Base64 for three zero bytes, so it gets as far as the X.509 parser. The trailing
    // bytes need the explicit length 2, because the literal holds a NUL.
    const Case cases[] = {
        {"nothing", "", "System curl did not provide a leaf certificate; update curl for certificate discovery"},
        {"begin without end", "-----BEGIN CERTIFICATE-----\nAAAA\n",
         "System curl did not provide a leaf certificate; update curl for certificate discovery"},
        {"too long", "-----BEGIN CERTIFICATE-----\n" + std::string(65537, 'A') + "-----END CERTIFICATE-----",
         "Leaf certificate exceeded limit"},
        {"not base64", "-----BEGIN CERTIFICATE-----\n!!!!\n-----END CERTIFICATE-----", "Invalid certificate PEM"},
        {"not a certificate", "-----BEGIN CERTIFICATE-----\nAAAA\n-----END CERTIFICATE-----",
         "Invalid X.509 certificate"},
        {"trailing data", der_to_pem(der + std::string("\x05\x00", 2)), "Trailing certificate data"},
        {"duplicate SAN", make_certificate(duplicate).certificate_pem, "Invalid certificate SAN extension"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto report = run(c.text);
        EXPECT_EQ(one_warning(report), c.warning);
        // A refused text leaves its one warning and no summary.
        EXPECT_TRUE(summary_of(report).is_null());
    }
    // Exactly 65,536 bytes of body are read (and here fail as Base64 only).
    EXPECT_EQ(one_warning(run("-----BEGIN CERTIFICATE-----" + std::string(65536, '=') + "-----END CERTIFICATE-----")),
              "Invalid certificate PEM");
}
