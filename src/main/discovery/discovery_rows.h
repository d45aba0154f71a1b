#pragma once

// The inbox rows: one per stored observation of the page shown, with the
// note that says what a confirmation would do and the evidence made readable.

#include <QString>
#include <QStringList>

#include <array>
#include <span>
#include <string>
#include <vector>

#include "main/window/row_list_model.h"
#include "storage/row_records.h"

namespace pelvo {

struct DiscoveryReviewRow {
    QString id;  // the observation id in decimal, passed back to the handlers
    QString note;
    QString details;
    QString linkedAsset;
    QString status;
    QString title;
    QStringList assetKeys;
    QStringList assetLabels;
    QStringList assetDetails;
    bool candidate = false;
};

template <>
struct RowTraits<DiscoveryReviewRow> {
    static std::span<const RowField<DiscoveryReviewRow>> fields()
    {
        static const std::array<RowField<DiscoveryReviewRow>, 10> kFields{{
            {"rowId", &DiscoveryReviewRow::id},
            {"note", &DiscoveryReviewRow::note},
            {"details", &DiscoveryReviewRow::details},
            {"linkedAsset", &DiscoveryReviewRow::linkedAsset},
            {"status", &DiscoveryReviewRow::status},
            {"title", &DiscoveryReviewRow::title},
            {"assetKeys", &DiscoveryReviewRow::assetKeys},
            {"assetLabels", &DiscoveryReviewRow::assetLabels},
            {"assetDetails", &DiscoveryReviewRow::assetDetails},
            {"candidate", &DiscoveryReviewRow::candidate},
        }};
        return kFields;
    }
};

// Kind "subdomain-candidate" or "domain", or a "public-endpoint" seen on the page itself.
bool is_discovery_candidate(const std::string& kind, const std::string& source);
// The stored evidence, or for DNS records and certificates their fields as lines.
std::string format_evidence_details(const DiscoveryObservation& observation);
QList<DiscoveryReviewRow> discovery_review_rows(const std::vector<DiscoveryObservation>& observations);

}  // namespace pelvo
