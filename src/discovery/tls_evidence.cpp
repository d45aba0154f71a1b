#include "discovery/tls_evidence.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <vector>

#include "discovery/http_evidence.h"
#include "discovery/public_rules.h"
#include "discovery/text_rules.h"
#include "outside/outside_calls.h"
#include "outside/outside_loader.h"

namespace pelvo {

namespace {

constexpr std::string_view kBeginMarker = "-----BEGIN CERTIFICATE-----";
constexpr std::string_view kEndMarker = "-----END CERTIFICATE-----";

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
    const auto calls = outside_calls();
    if (!calls) {
        push_warning(report, calls.error().message());
        return;
    }
    const LeafCertificateFacts certificate = (*calls)->read_leaf_certificate(*der, kMaxSanEntries);
    switch (certificate.status) {
    case LeafCertificateFacts::Status::Read:
        break;
    case LeafCertificateFacts::Status::InvalidCertificate:
        push_warning(report, "Invalid X.509 certificate");
        return;
    case LeafCertificateFacts::Status::TrailingData:
        push_warning(report, "Trailing certificate data");
        return;
    case LeafCertificateFacts::Status::InvalidSan:
        push_warning(report, "Invalid certificate SAN extension");
        return;
    }

    const std::string url(start_url);
    std::vector<std::string> dns_names;
    for (const auto& stored : certificate.dns_names) {
        const std::string name = ascii_lower(stored);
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
    const std::size_t listed = std::min(dns_names.size(), kSummarisedDnsNames);
    summary["dns_names"] = std::vector<std::string>(dns_names.begin(), dns_names.begin() + static_cast<long>(listed));
    summary["dns_names_observed"] = dns_names.size();
    summary["dns_names_summary_limit"] = kSummarisedDnsNames;
    summary["issuer"] = certificate.issuer;
    summary["not_after_utc"] = certificate.not_after_utc;
    summary["not_before_utc"] = certificate.not_before_utc;
    summary["serial"] = certificate.serial;
    summary["subject"] = certificate.subject;
    summary["validation"] =
        "Curl verified trust and hostname; metadata parser does not perform independent signature verification";
    summary["version"] = 1;
    push_observation(report, new_report_observation("tls-certificate", url, "tls",
                                                    summary.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                                                    85));
}

}  // namespace pelvo
