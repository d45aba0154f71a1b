#include "test_certificates.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <stdexcept>

namespace pelvo::test {

namespace {

template <typename T, void (*F)(T*)>
struct Free {
    void operator()(T* p) const { F(p); }
};
using Key = std::unique_ptr<EVP_PKEY, Free<EVP_PKEY, EVP_PKEY_free>>;
using Cert = std::unique_ptr<X509, Free<X509, X509_free>>;
using Bio = std::unique_ptr<BIO, Free<BIO, BIO_free_all>>;

void check(bool ok, const char* what)
{
    if (!ok)
        throw std::runtime_error(what);
}

std::string bio_text(BIO* bio)
{
    char* data = nullptr;
    const long length = BIO_get_mem_data(bio, &data);
    return std::string(data, static_cast<std::size_t>(length));
}

void add_extension(X509* certificate, X509* issuer, int nid, const std::string& value)
{
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
    check(extension, "extension");
    X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
}

}  // namespace

TestCertificate make_certificate(const CertificateShape& shape, const TestCertificate* issuer)
{
    Key key(EVP_EC_gen("P-256"));
    check(key != nullptr, "key");
    Cert certificate(X509_new());
    X509_set_version(certificate.get(), 2);

    ASN1_INTEGER* serial = X509_get_serialNumber(certificate.get());
    // Content octets as given: a DER integer read back from its encoding.
    std::string der = {0x02, static_cast<char>(shape.serial.size())};
    der.append(shape.serial.begin(), shape.serial.end());
    const auto* cursor = reinterpret_cast<const unsigned char*>(der.data());
    ASN1_INTEGER* parsed = d2i_ASN1_INTEGER(nullptr, &cursor, static_cast<long>(der.size()));
    check(parsed, "serial");
    X509_set_serialNumber(certificate.get(), parsed);
    ASN1_INTEGER_free(parsed);
    (void)serial;

    ASN1_TIME_set(X509_getm_notBefore(certificate.get()), shape.not_before);
    ASN1_TIME_set(X509_getm_notAfter(certificate.get()), shape.not_after);
    X509_NAME* name = X509_get_subject_name(certificate.get());
    if (!shape.subject_o.empty())
        X509_NAME_add_entry_by_txt(name, "O", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(shape.subject_o.c_str()), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(shape.subject_cn.c_str()), -1, -1, 0);
    X509_set_pubkey(certificate.get(), key.get());

    Cert issuer_certificate;
    Key issuer_key;
    if (issuer) {
        Bio cb(BIO_new_mem_buf(issuer->certificate_pem.data(), static_cast<int>(issuer->certificate_pem.size())));
        issuer_certificate.reset(PEM_read_bio_X509(cb.get(), nullptr, nullptr, nullptr));
        Bio kb(BIO_new_mem_buf(issuer->key_pem.data(), static_cast<int>(issuer->key_pem.size())));
        issuer_key.reset(PEM_read_bio_PrivateKey(kb.get(), nullptr, nullptr, nullptr));
        check(issuer_certificate && issuer_key, "issuer");
        X509_set_issuer_name(certificate.get(), X509_get_subject_name(issuer_certificate.get()));
    } else {
        X509_set_issuer_name(certificate.get(), name);
    }
    X509* signer = issuer ? issuer_certificate.get() : certificate.get();
    if (shape.ca) {
        add_extension(certificate.get(), signer, NID_basic_constraints, "critical,CA:TRUE");
        add_extension(certificate.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
        add_extension(certificate.get(), signer, NID_subject_key_identifier, "hash");
    } else if (issuer) {
        add_extension(certificate.get(), signer, NID_authority_key_identifier, "keyid");
    }
    if (shape.san) {
        std::string value;
        const auto add = [&](const char* type, const std::string& entry) {
            if (!value.empty())
                value += ",";
            value += type;
            value += ":";
            value += entry;
        };
        for (const auto& dns : shape.dns_names)
            add("DNS", dns);
        for (const auto& ip : shape.ip_names)
            add("IP", ip);
        for (const auto& email : shape.emails)
            add("email", email);
        if (!value.empty()) {
            add_extension(certificate.get(), signer, NID_subject_alt_name, value);
            if (shape.duplicate_san)
                add_extension(certificate.get(), signer, NID_subject_alt_name, value);
        }
    }
    check(X509_sign(certificate.get(), issuer ? issuer_key.get() : key.get(), EVP_sha256()) > 0, "sign");

    TestCertificate out;
    Bio cert_bio(BIO_new(BIO_s_mem()));
    PEM_write_bio_X509(cert_bio.get(), certificate.get());
    out.certificate_pem = bio_text(cert_bio.get());
    Bio key_bio(BIO_new(BIO_s_mem()));
    PEM_write_bio_PrivateKey(key_bio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    out.key_pem = bio_text(key_bio.get());
    return out;
}

std::string pem_to_der(const std::string& pem)
{
    Bio bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    Cert certificate(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr));
    check(certificate != nullptr, "pem");
    unsigned char* der = nullptr;
    const int length = i2d_X509(certificate.get(), &der);
    std::string out(reinterpret_cast<char*>(der), static_cast<std::size_t>(length));
    OPENSSL_free(der);
    return out;
}

std::string der_to_pem(const std::string& der)
{
    Bio b64(BIO_new(BIO_f_base64()));
    BIO* mem = BIO_new(BIO_s_mem());
    BIO_push(b64.get(), mem);
    BIO_write(b64.get(), der.data(), static_cast<int>(der.size()));
    (void)BIO_flush(b64.get());
    return "-----BEGIN CERTIFICATE-----\n" + bio_text(mem) + "-----END CERTIFICATE-----\n";
}

}  // namespace pelvo::test
