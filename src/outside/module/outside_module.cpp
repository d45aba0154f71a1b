// The module that alone links ldns, libcrypto, libpsl and libzip. It holds
// nothing of the core: its table hands out the libraries' functions and a
// few wrappers over them.

#include "outside/outside_calls.h"

#include <libpsl.h>
#include <openssl/asn1.h>
#include <openssl/bio.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <ctime>
#include <memory>

namespace {

using pelvo::LeafCertificateFacts;

// Debian's list; the built-in one only when that file is missing.
const psl_ctx_t* suffix_list()
{
    static const psl_ctx_t* const list = [] {
        const psl_ctx_t* latest = psl_latest(nullptr);
        return latest ? latest : psl_builtin();
    }();
    return list;
}

std::string registrable_domain(std::string_view host)
{
    const std::string name(host);
    const psl_ctx_t* list = suffix_list();
    const char* registrable = list ? psl_registrable_domain(list, name.c_str()) : nullptr;
    return registrable ? std::string(registrable) : name;
}

struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct ContextFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

bool verify_ed25519(const unsigned char* raw, std::size_t raw_size, std::string_view message,
                    std::string_view signature)
{
    std::unique_ptr<EVP_PKEY, KeyFree> key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, raw, raw_size));
    std::unique_ptr<EVP_MD_CTX, ContextFree> context(EVP_MD_CTX_new());
    if (!key || !context)
        return false;
    // Ed25519 signs the message itself: no separate digest.
    if (EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                            reinterpret_cast<const unsigned char*>(message.data()), message.size()) == 1;
}

struct X509Free {
    void operator()(X509* x) const { X509_free(x); }
};
struct BioFree {
    void operator()(BIO* b) const { BIO_free(b); }
};
struct NamesFree {
    void operator()(GENERAL_NAMES* names) const { GENERAL_NAMES_free(names); }
};

std::string name_text(const X509_NAME* name)
{
    constexpr const char* kInvalid = "<X509Error: Invalid X.509 name>";
    std::unique_ptr<BIO, BioFree> bio(BIO_new(BIO_s_mem()));
    if (!bio || !name)
        return kInvalid;
    const unsigned long flags = XN_FLAG_SEP_CPLUS_SPC | XN_FLAG_FN_SN | ASN1_STRFLGS_UTF8_CONVERT;
    if (X509_NAME_print_ex(bio.get(), name, 0, flags) < 0)
        return kInvalid;
    char* data = nullptr;
    const long length = BIO_get_mem_data(bio.get(), &data);
    return length > 0 ? std::string(data, static_cast<std::size_t>(length)) : std::string();
}

std::string time_text(const ASN1_TIME* time)
{
    std::tm parts{};
    if (!time || ASN1_TIME_to_tm(time, &parts) != 1)
        return {};
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", parts.tm_year + 1900, parts.tm_mon + 1,
                  parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
    return buffer;
}

// The serial's content octets as DER has them, sign byte included.
std::string serial_text(const ASN1_INTEGER* serial)
{
    unsigned char* der = nullptr;
    const int length = serial ? i2d_ASN1_INTEGER(serial, &der) : -1;
    if (length <= 2 || !der) {
        OPENSSL_free(der);
        return {};
    }
    std::size_t header = 2;
    if (der[1] & 0x80)
        header += der[1] & 0x7F;
    std::string text;
    static constexpr char kHex[] = "0123456789abcdef";
    for (int i = static_cast<int>(header); i < length; ++i) {
        if (!text.empty())
            text += ':';
        text += kHex[der[i] >> 4];
        text += kHex[der[i] & 0x0F];
    }
    OPENSSL_free(der);
    return text;
}

LeafCertificateFacts read_leaf_certificate(std::string_view der, std::size_t max_san_entries)
{
    LeafCertificateFacts facts;
    const auto* cursor = reinterpret_cast<const unsigned char*>(der.data());
    std::unique_ptr<X509, X509Free> certificate(d2i_X509(nullptr, &cursor, static_cast<long>(der.size())));
    if (!certificate) {
        facts.status = LeafCertificateFacts::Status::InvalidCertificate;
        return facts;
    }
    if (cursor != reinterpret_cast<const unsigned char*>(der.data()) + der.size()) {
        facts.status = LeafCertificateFacts::Status::TrailingData;
        return facts;
    }
    int critical = -1;
    std::unique_ptr<GENERAL_NAMES, NamesFree> names(
        static_cast<GENERAL_NAMES*>(X509_get_ext_d2i(certificate.get(), NID_subject_alt_name, &critical, nullptr)));
    // -1: absent; -2: more than one; otherwise present, and a null list
    // means its contents did not parse.
    if (critical == -2 || (critical >= 0 && !names)) {
        facts.status = LeafCertificateFacts::Status::InvalidSan;
        return facts;
    }
    const int count = names ? sk_GENERAL_NAME_num(names.get()) : 0;
    for (int i = 0; i < count && static_cast<std::size_t>(i) < max_san_entries; ++i) {
        const GENERAL_NAME* entry = sk_GENERAL_NAME_value(names.get(), i);
        if (!entry || entry->type != GEN_DNS || !entry->d.dNSName)
            continue;
        const auto* data = ASN1_STRING_get0_data(entry->d.dNSName);
        facts.dns_names.emplace_back(reinterpret_cast<const char*>(data),
                                     static_cast<std::size_t>(ASN1_STRING_length(entry->d.dNSName)));
    }
    facts.issuer = name_text(X509_get_issuer_name(certificate.get()));
    facts.subject = name_text(X509_get_subject_name(certificate.get()));
    facts.not_after_utc = time_text(X509_get0_notAfter(certificate.get()));
    facts.not_before_utc = time_text(X509_get0_notBefore(certificate.get()));
    facts.serial = serial_text(X509_get0_serialNumber(certificate.get()));
    return facts;
}

const pelvo::OutsideCalls kCalls = {
    .version = pelvo::kOutsideCallsVersion,
    .size = sizeof(pelvo::OutsideCalls),
    .registrable_domain = &registrable_domain,
    .verify_ed25519 = &verify_ed25519,
    .read_leaf_certificate = &read_leaf_certificate,
    .EVP_MD_CTX_new = &EVP_MD_CTX_new,
    .EVP_MD_CTX_free = &EVP_MD_CTX_free,
    .EVP_sha256 = &EVP_sha256,
    .EVP_DigestInit_ex = &EVP_DigestInit_ex,
    .EVP_DigestUpdate = &EVP_DigestUpdate,
    .EVP_DigestFinal_ex = &EVP_DigestFinal_ex,
    .ldns_pkt_free = &ldns_pkt_free,
    .ldns_pkt2wire = &ldns_pkt2wire,
    .ldns_wire2pkt = &ldns_wire2pkt,
    .ldns_pkt_query_new = &ldns_pkt_query_new,
    .ldns_str2rdf_dname = &ldns_str2rdf_dname,
    .ldns_pkt_answer = &ldns_pkt_answer,
    .ldns_pkt_question = &ldns_pkt_question,
    .ldns_pkt_get_opcode = &ldns_pkt_get_opcode,
    .ldns_pkt_get_rcode = &ldns_pkt_get_rcode,
    .ldns_pkt_id = &ldns_pkt_id,
    .ldns_pkt_set_id = &ldns_pkt_set_id,
    .ldns_pkt_qdcount = &ldns_pkt_qdcount,
    .ldns_pkt_qr = &ldns_pkt_qr,
    .ldns_pkt_tc = &ldns_pkt_tc,
    .ldns_rdf2str = &ldns_rdf2str,
    .ldns_rr_list_rr_count = &ldns_rr_list_rr_count,
    .ldns_rr_list_rr = &ldns_rr_list_rr,
    .ldns_rr_get_type = &ldns_rr_get_type,
    .ldns_rr_get_class = &ldns_rr_get_class,
    .ldns_rr_owner = &ldns_rr_owner,
    .ldns_rr_rd_count = &ldns_rr_rd_count,
    .ldns_rr_rdf = &ldns_rr_rdf,
    .ldns_rr_ttl = &ldns_rr_ttl,
    .zip_error_init = &zip_error_init,
    .zip_error_fini = &zip_error_fini,
    .zip_error_strerror = &zip_error_strerror,
    .zip_source_buffer_create = &zip_source_buffer_create,
    .zip_source_free = &zip_source_free,
    .zip_open_from_source = &zip_open_from_source,
    .zip_discard = &zip_discard,
    .zip_name_locate = &zip_name_locate,
    .zip_fopen_index = &zip_fopen_index,
    .zip_fread = &zip_fread,
    .zip_fclose = &zip_fclose,
};

}  // namespace

extern "C" __attribute__((visibility("default"))) const pelvo::OutsideCalls* pelvo_outside_calls() { return &kCalls; }
