/*
 * Turns the PEM text of a TLS certificate into report observations. collect_certificate_evidence
 * cuts out the first certificate block, strips its white space, decodes it with
 * decode_base64_strict and lets OpenSSL parse the DER. DNS names from the subject alternative
 * names become pattern observations or referenced hosts, and a JSON summary of the certificate's
 * main fields is pushed last. A failure in any step up to the SAN parse adds one warning and
 * returns, so a rejected certificate leaves nothing but that warning.
 */
#include "discovery/tls_evidence.h"

#include <openssl/asn1.h>
#include <openssl/bio.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

#include "discovery/http_evidence.h"
#include "discovery/public_rules.h"
#include "discovery/text_rules.h"

namespace pelvo {

namespace {

constexpr std::string_view kBeginMarker = "-----BEGIN CERTIFICATE-----";
constexpr std::string_view kEndMarker = "-----END CERTIFICATE-----";

struct X509Free {
    void operator()(X509* x) const { X509_free(x); }
};
struct BioFree {
    void operator()(BIO* b) const { BIO_free(b); }
};
struct NamesFree {
    void operator()(GENERAL_NAMES* names) const { GENERAL_NAMES_free(names); }
};

// The 6-bit value of a character of the standard alphabet, or -1; "=" also gives -1, so padding
// has to be handled by the caller.
int base64_value(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

std::string name_text(const X509_NAME* name)
{
    // Returned as ordinary text for a null or unprintable name, so the summary is still written.
    constexpr const char* kInvalid = "<X509Error: Invalid X.509 name>";
    std::unique_ptr<BIO, BioFree> bio(BIO_new(BIO_s_mem()));
    if (!bio || !name)
        return kInvalid;
    const unsigned long flags = XN_FLAG_SEP_CPLUS_SPC | XN_FLAG_FN_SN | ASN1_STRFLGS_UTF8_CONVERT;
    if (X509_NAME_print_ex(bio.get(), name, 0, flags) < 0)
        return kInvalid;
    char* data = nullptr;
    // The pointer refers to the BIO's own memory, so the text is copied before bio is released.
    const long length = BIO_get_mem_data(bio.get(), &data);
    return length > 0 ? std::string(data, static_cast<std::size_t>(length)) : std::string();
}

std::string time_text(const ASN1_TIME* time)
{
    std::tm parts{};
    // The null check comes first because ASN1_TIME_to_tm takes null to mean the current time.
    if (!time || ASN1_TIME_to_tm(time, &parts) != 1)
        return {};
    char buffer[48];
    // struct tm counts years from 1900 and months from 0, so 125 and 0 print as 2025-01.
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", parts.tm_year + 1900, parts.tm_mon + 1,
                  parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
    return buffer;
}

// The serial's content octets as DER has them, sign byte included.
std::string serial_text(const ASN1_INTEGER* serial)
{
    unsigned char* der = nullptr;
    // With der null OpenSSL allocates the encoding, which is why both ways out call OPENSSL_free.
    const int length = serial ? i2d_ASN1_INTEGER(serial, &der) : -1;
    if (length <= 2 || !der) {
        OPENSSL_free(der);
        return {};
    }
    // Tag and length take two bytes in the short form; with the top bit set, the low bits tell how
    // many more length bytes follow. The DER 02 02 00 80 has its content at offset 2 and gives
    // "00:80".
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

}  // namespace

std::optional<std::string> decode_base64_strict(std::string_view text)
{
    if (text.size() % 4 != 0)
        return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int values[4];
        int padding = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = text[i + k];
            // "=" is accepted in the last two places of the last group; elsewhere base64_value
            // turns it down.
            if (c == '=' && last && k >= 2) {
                values[k] = 0;
                ++padding;
                continue;
            }
            if (padding > 0)
                return std::nullopt;  // data after "="
            values[k] = base64_value(c);
            if (values[k] < 0)
                return std::nullopt;
        }
        // Four 6-bit values make 24 bits, split into three bytes below. "TWE=" gives 19, 22, 4, 0
        // and decodes to "Ma"; "TWF=" has 5 in third place, whose low two bits are not zero, so it
        // is refused.
        const unsigned triple = (values[0] << 18) | (values[1] << 12) | (values[2] << 6) | values[3];
        // Canonical: the bits the padding leaves over are zero.
        if ((padding == 1 && (values[2] & 0x03)) || (padding == 2 && (values[1] & 0x0F)))
            return std::nullopt;
        out += static_cast<char>((triple >> 16) & 0xFF);
        if (padding < 2)
            out += static_cast<char>((triple >> 8) & 0xFF);
        if (padding < 1)
            out += static_cast<char>(triple & 0xFF);
    }
    return out;
}

void collect_certificate_evidence(DiscoveryReport& report, std::string_view scope_domain, std::string_view start_url,
                                  std::string_view certificates)
{
    const auto begin = certificates.find(kBeginMarker);
    // The end marker is searched for after the begin marker, so a stray one earlier in the text is
    // ignored. A missing begin marker also leaves end at npos and shares the warning.
    const auto end = begin == std::string_view::npos ? begin : certificates.find(kEndMarker, begin + kBeginMarker.size());
    if (end == std::string_view::npos) {
        push_warning(report, "System curl did not provide a leaf certificate; update curl for certificate discovery");
        return;
    }
    const std::string_view body = certificates.substr(begin + kBeginMarker.size(), end - begin - kBeginMarker.size());
    if (body.size() > kMaxLeafPemBytes) {
        push_warning(report, "Leaf certificate exceeded limit");
        return;
    }
    // decode_base64_strict takes no white space, so line breaks have to go before it runs.
    std::string packed;
    for (const char c : body) {
        if (c != ' ' && c != '\t' && c != '\n' && c != '\f' && c != '\r')
            packed += c;
    }
    const auto der = decode_base64_strict(packed);
    if (!der) {
        push_warning(report, "Invalid certificate PEM");
        return;
    }
    const auto* cursor = reinterpret_cast<const unsigned char*>(der->data());
    std::unique_ptr<X509, X509Free> certificate(d2i_X509(nullptr, &cursor, static_cast<long>(der->size())));
    if (!certificate) {
        push_warning(report, "Invalid X.509 certificate");
        return;
    }
    // d2i_X509 moves cursor past what it parsed; anything short of the end means extra bytes after
    // the certificate.
    if (cursor != reinterpret_cast<const unsigned char*>(der->data()) + der->size()) {
        push_warning(report, "Trailing certificate data");
        return;
    }
    int critical = -1;
    std::unique_ptr<GENERAL_NAMES, NamesFree> names(static_cast<GENERAL_NAMES*>(
        X509_get_ext_d2i(certificate.get(), NID_subject_alt_name, &critical, nullptr)));
    // -1: absent; -2: more than one; otherwise present, and a null list
    // means its contents did not parse.
    if (critical == -2 || (critical >= 0 && !names)) {
        push_warning(report, "Invalid certificate SAN extension");
        return;
    }

    const std::string url(start_url);
    std::vector<std::string> dns_names;
    const int count = names ? sk_GENERAL_NAME_num(names.get()) : 0;
    // The limit counts entries of every type, so addresses and e-mail names use up part of the 64
    // as well.
    for (int i = 0; i < count && static_cast<std::size_t>(i) < kMaxSanEntries; ++i) {
        const GENERAL_NAME* entry = sk_GENERAL_NAME_value(names.get(), i);
        if (!entry || entry->type != GEN_DNS || !entry->d.dNSName)
            continue;
        // The length comes from the ASN.1 string, as its data need not end in a zero byte.
        const auto* data = ASN1_STRING_get0_data(entry->d.dNSName);
        const std::string name =
            ascii_lower(std::string_view(reinterpret_cast<const char*>(data), ASN1_STRING_length(entry->d.dNSName)));
        // The part after "*." must be a valid public name; the pattern itself is stored and not
        // recorded as a host.
        if (name.size() >= 2 && name.starts_with("*.")) {
            if (validate_public_url("https://" + name.substr(2)))
                push_observation(report, new_report_observation("certificate-pattern", name, "tls-san",
                                                                "Wildcard SAN on " + url +
                                                                    "; pattern, not a concrete host",
                                                                60));
            continue;
        }
        if (!validate_public_url("https://" + name))
            continue;
        dns_names.push_back(name);
        record_referenced_host(report, scope_domain, "https://" + name, "tls-san", url);
    }

    nlohmann::json summary = nlohmann::json::object();
    // At most the first eight names are listed; dns_names_observed holds the count of those
    // accepted, which may be higher.
    const std::size_t listed = std::min(dns_names.size(), kSummarisedDnsNames);
    summary["dns_names"] = std::vector<std::string>(dns_names.begin(), dns_names.begin() + static_cast<long>(listed));
    summary["dns_names_observed"] = dns_names.size();
    summary["dns_names_summary_limit"] = kSummarisedDnsNames;
    summary["issuer"] = name_text(X509_get_issuer_name(certificate.get()));
    summary["not_after_utc"] = time_text(X509_get0_notAfter(certificate.get()));
    summary["not_before_utc"] = time_text(X509_get0_notBefore(certificate.get()));
    summary["serial"] = serial_text(X509_get0_serialNumber(certificate.get()));
    summary["subject"] = name_text(X509_get_subject_name(certificate.get()));
    summary["validation"] =
        "Curl verified trust and hostname; metadata parser does not perform independent signature verification";
    summary["version"] = 1;
    // Names from the certificate may hold invalid UTF-8; the replace handler keeps dump from
    // throwing on them.
    push_observation(report, new_report_observation("tls-certificate", url, "tls",
                                                    summary.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                                                    85));
}

}  // namespace pelvo
