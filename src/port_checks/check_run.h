#pragma once

// One read-only check run on a worker thread: validate the request, probe
// target after target and port after port, report progress and the final
// answer through a listener. Nothing is stored.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "port_checks/check_outcome.h"
#include "port_checks/check_targets.h"
#include "port_checks/probes.h"
#include "storage/app_error.h"

namespace pelvo {

struct CheckResult {
    std::string target;  // normalised
    std::uint16_t port = 0;
    CheckOutcome outcome;
    std::uint64_t elapsed_ms = 0;
    CheckKind kind = CheckKind::TcpConnect;
    std::string detail;  // "Authorized TCP check", ...
};

struct CheckReport {
    std::vector<CheckResult> results;  // probing order
    bool stopped = false;
};

// A run's answer: the report, or the refusal of its request.
using CheckAnswer = Result<CheckReport>;

struct CheckProgress {
    std::string message;  // "3/8: Checking 10.0.0.5:443"
    std::uint64_t total = 0;
    std::uint64_t done = 0;

    // Share of probes done, 0 to 1 (0 when there are none).
    [[nodiscard]] double share() const { return total == 0 ? 0.0 : static_cast<double>(done) / static_cast<double>(total); }
};

// Called on the worker thread, in order: progress messages, then exactly
// one answer. An implementation hands plain copies to the UI thread.
class CheckRunListener {
public:
    virtual ~CheckRunListener() = default;
    virtual void check_progress(CheckProgress progress) = 0;
    virtual void check_finished(CheckAnswer answer) = 0;
};

// One probe of a kind; the system one, or a stand-in in tests. No outcome:
// the stop flag cut the probe short.
using CheckProbe = std::function<std::optional<CheckOutcome>(CheckKind kind, const std::string& target, std::uint16_t port,
                                                             std::chrono::milliseconds timeout,
                                                             const PortCheckStopFlag& stop)>;
CheckProbe system_check_probe(ProbeTools tools);

// Validates (a refusal returns before any probe), then probes in order.
// The stop flag is tested before every probe and ends a probe in progress;
// a probe cut short leaves no result.
CheckAnswer run_authorized_checks(const CheckRequest& request, const PortCheckStopFlag& stop, CheckRunListener& listener,
                                  const CheckProbe& probe);

// Worker body: runs the checks and hands the answer to the listener.
void run_port_checks_thread(CheckRequest request, std::shared_ptr<const PortCheckStopFlag> stop,
                            std::shared_ptr<CheckRunListener> listener, CheckProbe probe);

// "10.0.0.5:443 | HttpStatus(200) (35 ms) | Authorized HTTPS HEAD (...) check"
std::string format_check_result_line(const CheckResult& result);

// What the dialog shows for an answer. A refusal leaves the results and the
// progress as they were.
struct CheckAnswerTexts {
    bool refused = false;
    std::string results;  // the result lines, joined by line feeds
    std::string message;  // the summary, or the refusal text
};
CheckAnswerTexts check_answer_texts(const CheckAnswer& answer);

}  // namespace pelvo
