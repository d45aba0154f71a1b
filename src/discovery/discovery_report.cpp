#include "discovery/discovery_report.h"

#include <algorithm>

#include "discovery/text_rules.h"

namespace pelvo {

ReportObservation new_report_observation(std::string kind, std::string value, std::string source,
                                         std::string evidence, std::uint8_t confidence)
{
    return {std::move(kind), std::move(value), std::move(source), std::move(evidence), "needs-review", confidence};
}

void push_observation(DiscoveryReport& report, ReportObservation observation)
{
    if (report.observations.size() >= kMaxReportObservations)
        return;
    if (observation.value.size() > kMaxObservationValueBytes ||
        observation.evidence.size() > kMaxObservationEvidenceBytes)
        return;
    const bool present = std::any_of(report.observations.begin(), report.observations.end(), [&](const auto& o) {
        return o.kind == observation.kind && o.value == observation.value && o.source == observation.source;
    });
    if (!present)
        report.observations.push_back(std::move(observation));
}

void push_warning(DiscoveryReport& report, std::string_view text)
{
    if (report.warnings.size() >= kMaxReportWarnings)
        return;
    report.warnings.push_back(cut_to_code_points(text, kMaxWarningCodePoints));
}

}  // namespace pelvo
