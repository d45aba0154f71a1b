#pragma once

// The two read-only probes: a TCP connect that is closed again at once, and
// an HTTP(S) HEAD request made by the system curl that reports only the
// status code. Every problem becomes an outcome; a probe never fails. A
// probe cut short by the stop flag has no outcome at all.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/host_lookup.h"
#include "port_checks/check_outcome.h"

namespace pelvo {

// False means "go on". Set, it ends the probe in progress within a few
// tens of milliseconds and the run before its next probe.
using PortCheckStopFlag = std::atomic<bool>;

// What the probes need of the system. Filled once; copied into each run.
struct ProbeTools {
    // Absolute path of curl; empty: every HTTP(S) probe gives Failed.
    std::string curl;
    // Looks a host name up, waiting at most the limit and giving up (with
    // nothing found) once the stop flag is set.
    std::function<std::vector<IpAddress>(const std::string& host, std::chrono::milliseconds limit,
                                         const PortCheckStopFlag& stop)>
        resolve = [](const std::string& host, std::chrono::milliseconds limit, const PortCheckStopFlag& stop) {
            return resolve_host_with_timeout(host, limit, system_resolve_host, &stop);
        };

    // The system's curl and resolver.
    static ProbeTools system();
};

// Captured output beyond this is not read: "%{http_code}" is three bytes.
inline constexpr std::size_t kCurlOutputCap = 64;
// The watchdog's grace beyond curl's own --max-time.
inline constexpr std::chrono::milliseconds kCurlKillGrace{1000};

// Without a stop flag a probe always has an outcome.
std::optional<CheckOutcome> probe_tcp_connect(const ProbeTools& tools, const std::string& target, std::uint16_t port,
                                              std::chrono::milliseconds timeout,
                                              const PortCheckStopFlag* stop = nullptr);
std::optional<CheckOutcome> probe_http_head(const ProbeTools& tools, const std::string& target, std::uint16_t port,
                                            std::chrono::milliseconds timeout, bool https,
                                            const PortCheckStopFlag* stop = nullptr);

// Seconds with exactly three decimals ("2.998"), whatever the locale.
std::string format_curl_seconds(std::chrono::microseconds remaining);

// curl's arguments after the program itself. An empty `pinning_entry`
// leaves out --resolve: used for IPv6 literal targets, whose entry this
// curl refuses and which need no lookup anyway.
std::vector<std::string> curl_head_arguments(const std::string& url, const std::string& seconds,
                                             const std::string& pinning_entry);

}  // namespace pelvo
