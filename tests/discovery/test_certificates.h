#pragma once

// Certificates made at test time with OpenSSL: the leaf shapes the
// certificate evidence reads, and a CA with a server certificate for the
// HTTPS stand-ins.

#include <ctime>
#include <string>
#include <vector>

namespace pelvo::test {

struct CertificateShape {
    std::string subject_cn = "shop.example.com";
    std::string subject_o;  // an extra attribute when set
    std::vector<std::string> dns_names;  // SAN DNS entries, as written
    std::vector<std::string> ip_names;   // SAN IP entries
    std::vector<std::string> emails;     // SAN e-mail entries
    bool san = true;                     // add the extension at all
    bool duplicate_san = false;          // add it twice
    std::vector<unsigned char> serial = {0x01};  // content octets as encoded
    std::time_t not_before = 1741158249;  // 2025-03-05 07:04:09 UTC
    std::time_t not_after = 1772694249;
    bool ca = false;
};

// A key and certificate pair in PEM. The issuer signs when given, else the
// certificate signs itself.
struct TestCertificate {
    std::string certificate_pem;
    std::string key_pem;
};

TestCertificate make_certificate(const CertificateShape& shape, const TestCertificate* issuer = nullptr);

// The DER bytes of the first certificate of a PEM text.
std::string pem_to_der(const std::string& pem);
std::string der_to_pem(const std::string& der);

}  // namespace pelvo::test
