/*
 * Turns stored observations into the inbox's display rows: a note on what confirming would do,
 * readable evidence and the matching assets. discovery_review_rows drives the rest and settles
 * first whether an observation is a candidate, since row_note words its text from that answer.
 * Evidence of two kinds is parsed as JSON and read leniently, so a missing or mistyped field shows
 * as "Unknown" and the row still appears. No state is kept between calls.
 */
#include "main/discovery/discovery_rows.h"

#include <algorithm>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "discovery/discovery_store.h"
#include "main/window/qt_text.h"

namespace pelvo {
namespace {

using json = nlohmann::json;

std::string text_field(const json& doc, const char* name)
{
    if (!doc.is_object())
        return "Unknown";
    const auto it = doc.find(name);
    return it != doc.end() && it->is_string() ? it->get<std::string>() : "Unknown";
}

// A negative, fractional or quoted number gives "Unknown": 3600 prints as 3600, while -1 and
// 3600.5 don't print.
std::string ttl_field(const json& doc)
{
    if (!doc.is_object())
        return "Unknown";
    const auto it = doc.find("ttl_seconds");
    if (it == doc.end() || !(it->is_number_unsigned() || (it->is_number_integer() && it->get<std::int64_t>() >= 0)))
        return "Unknown";
    return std::to_string(it->get<std::uint64_t>());
}

std::string dns_names_field(const json& doc)
{
    if (!doc.is_object())
        return "Unknown";
    const auto it = doc.find("dns_names");
    if (it == doc.end() || !it->is_array())
        return "Unknown";
    // Entries that aren't strings are skipped, so ["a.example", 5, "b.example"] gives "a.example,
    // b.example". An empty array gives an empty text, not "Unknown".
    std::string out;
    for (const auto& name : *it)
        if (name.is_string())
            out += (out.empty() ? "" : ", ") + name.get<std::string>();
    return out;
}

// The first case that fits wins, and only that first case fills linked; otherwise it keeps what
// the caller passed in, here an empty string.
std::string row_note(const DiscoveryObservation& o, bool candidate, QString& linked)
{
    const bool linked_matches = !o.linked_asset.empty() && std::any_of(o.matches.begin(), o.matches.end(), [&](
                                                                           const auto& m) { return m.key == o.linked_asset; });
    if (!o.matches.empty() && linked_matches) {
        linked = to_qstring(o.linked_asset);
        return "Linked to " + o.linked_asset + ". Existing fields and visibility are preserved.";
    }
    // A link is recorded but its key is not among the matches. This has to come before the plain
    // match case, which would otherwise offer a confirmation as if nothing had been linked.
    if (!o.linked_asset.empty())
        return "Previously linked asset is unavailable. Reopen and review before linking again.";
    if (!o.matches.empty())
        return "Already in your inventory. Confirm to link this evidence; no existing fields will be overwritten.";
    if (candidate)
        return std::string("Confirmation adds a new ") + (o.kind == "public-endpoint" ? "Site" : "Domain") +
               ". No server relationship is inferred.";
    return "Evidence only. Confirmation does not create a server or deployment relationship.";
}

}  // namespace

bool is_discovery_candidate(const std::string& kind, const std::string& source)
{
    return kind == "subdomain-candidate" || kind == "domain" || (kind == "public-endpoint" && source == "page");
}

std::string format_evidence_details(const DiscoveryObservation& o)
{
    if (o.kind != "dns-record" && o.kind != "tls-certificate")
        return o.evidence;
    // With exceptions turned off, broken JSON comes back as a discarded value and the raw text is
    // shown. Valid JSON that isn't an object, such as [], still goes through the layout below,
    // with "Unknown" in its fields.
    const json doc = json::parse(o.evidence, nullptr, false);
    if (doc.is_discarded())
        return o.evidence;
    if (o.kind == "dns-record")
        return fmt::format("{} {}: {}\nTTL: {} seconds | Resolver: {} | Transport: {}\nSystem resolver answer; DNSSEC "
                           "not independently validated. DNS is not proof of a deployment.",
                           text_field(doc, "owner"), text_field(doc, "record_type"), text_field(doc, "value"),
                           ttl_field(doc), text_field(doc, "resolver"), text_field(doc, "transport"));
    return fmt::format("Subject: {}\nIssuer: {}\nValid from: {} UTC\nExpires: {} UTC\nDNS names: {}\n{}",
                       text_field(doc, "subject"), text_field(doc, "issuer"), text_field(doc, "not_before_utc"),
                       text_field(doc, "not_after_utc"), dns_names_field(doc), text_field(doc, "validation"));
}

QList<DiscoveryReviewRow> discovery_review_rows(const std::vector<DiscoveryObservation>& observations)
{
    QList<DiscoveryReviewRow> rows;
    rows.reserve(static_cast<qsizetype>(observations.size()));
    for (const auto& o : observations) {
        DiscoveryReviewRow row;
        row.candidate = is_discovery_candidate(o.kind, o.source);
        row.note = to_outside_qstring(row_note(o, row.candidate, row.linkedAsset));
        row.id = QString::number(o.id);
        row.status = to_outside_qstring(o.verification_status);
        row.title = to_outside_qstring(o.kind + ": " + o.value);
        row.details =
            to_outside_qstring(fmt::format("Run #{} | Source: {} | Confidence: {}% | Observed: {} UTC\n{}\n{}", o.run_id,
                                           o.source, o.confidence, o.discovered_at, format_evidence_details(o),
                                           o.review_history));
        // The three lists grow together, so one index names the same asset in each.
        for (const auto& m : o.matches) {
            row.assetKeys.append(to_qstring(m.key));
            row.assetLabels.append(to_outside_qstring(m.label));
            row.assetDetails.append(to_outside_qstring(m.description));
        }
        rows.append(std::move(row));
    }
    return rows;
}

}  // namespace pelvo
