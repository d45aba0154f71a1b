#pragma once

// The in-memory result of one discovery run: observations for review and
// warnings. Later stages add only through push_observation/push_warning,
// which bound the report whatever the network sends.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pelvo {

inline constexpr std::size_t kMaxReportObservations = 1000;
inline constexpr std::size_t kMaxObservationValueBytes = 2048;
inline constexpr std::size_t kMaxObservationEvidenceBytes = 4096;
inline constexpr std::size_t kMaxReportWarnings = 100;
inline constexpr std::size_t kMaxWarningCodePoints = 4096;

struct ReportObservation {
    std::string kind;
    std::string value;
    std::string source;
    std::string evidence;
    std::string verification_status;
    std::uint8_t confidence = 0;

    friend bool operator==(const ReportObservation&, const ReportObservation&) = default;
};

struct DiscoveryReport {
    std::string input_url;
    std::string host;
    std::vector<ReportObservation> observations;
    std::vector<std::string> warnings;
};

ReportObservation new_report_observation(std::string kind, std::string value, std::string source,
                                         std::string evidence, std::uint8_t confidence);
// Dropped when the report is full, the value or evidence too long, or an
// observation of the same kind, value and source is already there.
void push_observation(DiscoveryReport& report, ReportObservation observation);
// Dropped past 100 warnings; cut to 4096 code points.
void push_warning(DiscoveryReport& report, std::string_view text);

// Where a run posts its progress (percent 0..100 and a text).
using DiscoveryProgress = std::function<void(int percent, const std::string& text)>;

inline constexpr std::chrono::seconds kDiscoveryRunDeadline{180};

// The run's start on the monotonic clock; every deadline test measures from it.
struct RunClock {
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    [[nodiscard]] bool deadline_passed() const
    {
        return std::chrono::steady_clock::now() - start >= kDiscoveryRunDeadline;
    }
};

}  // namespace pelvo
