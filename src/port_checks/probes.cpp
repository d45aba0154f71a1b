#include "port_checks/probes.h"

#include <charconv>
#include <optional>

#include "net/tcp_connect.h"
#include "process/command_runner.h"
#include "process/program_path.h"

namespace pelvo {

std::string check_outcome_text(const CheckOutcome& outcome)
{
    switch (outcome.kind) {
    case CheckOutcome::Kind::Open: return "Open";
    case CheckOutcome::Kind::Closed: return "Closed";
    case CheckOutcome::Kind::TimedOut: return "TimedOut";
    case CheckOutcome::Kind::Failed: return "Failed";
    case CheckOutcome::Kind::HttpStatus: return "HttpStatus(" + std::to_string(outcome.code) + ")";
    case CheckOutcome::Kind::CertificateRejected: return "CertificateRejected";
    }
    return "Failed";
}

ProbeTools ProbeTools::system()
{
    ProbeTools tools;
    tools.curl = system_curl_path();
    return tools;
}

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Below one millisecond nothing useful can be waited for, and curl would
// read a "0.000" limit as no limit at all.
constexpr std::chrono::microseconds kLeastRemaining{1000};

std::chrono::microseconds remaining(Clock::time_point started, milliseconds timeout)
{
    return std::chrono::duration_cast<std::chrono::microseconds>(timeout - (Clock::now() - started));
}

// The first looked-up address that is one host. A name can resolve to
// 0.0.0.0 (a sinkholed name, or a numeric form such as "0"), which the
// target rules refuse when typed.
std::optional<IpAddress> first_host_address(const std::vector<IpAddress>& found)
{
    for (const auto& address : found) {
        if (is_one_host(address))
            return address;
    }
    return std::nullopt;
}

std::string to_decimal(unsigned long long value)
{
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

CheckOutcome outcome_of_curl(const CommandOutput& run)
{
    // curl outlived its own --max-time and the grace: the target never answered.
    if (run.end == CommandOutput::End::TimedOut)
        return CheckOutcome::timed_out();
    if (run.end != CommandOutput::End::Exited)
        return CheckOutcome::failed();
    if (run.exit_status == 60)
        return CheckOutcome::certificate_rejected();
    if (run.exit_status == 28)
        return CheckOutcome::timed_out();
    if (run.exit_status != 0)
        return CheckOutcome::failed();
    const std::string& text = run.output;
    if (text.empty() || text.front() < '0' || text.front() > '9')
        return CheckOutcome::failed();
    std::uint16_t code = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), code);
    if (error != std::errc() || end != text.data() + text.size() || code < 100 || code > 599)
        return CheckOutcome::failed();
    return CheckOutcome::http_status(code);
}

}  // namespace

std::string format_curl_seconds(std::chrono::microseconds remaining)
{
    const auto whole_ms = static_cast<unsigned long long>(std::chrono::duration_cast<milliseconds>(remaining).count());
    std::string fraction = to_decimal(whole_ms % 1000);
    fraction.insert(0, 3 - fraction.size(), '0');
    return to_decimal(whole_ms / 1000) + "." + fraction;
}

std::vector<std::string> curl_head_arguments(const std::string& url, const std::string& seconds,
                                             const std::string& pinning_entry)
{
    std::vector<std::string> arguments = curl_arguments({
        "--silent", "--head", "--noproxy", "*", "--proto", "=http,https", "--max-redirs", "0", "--max-time", seconds,
        "--connect-timeout", seconds,
    });
    if (!pinning_entry.empty()) {
        arguments.push_back("--resolve");
        arguments.push_back(pinning_entry);
    }
    for (const char* tail : {"--output", "/dev/null", "--write-out", "%{http_code}", "--url"})
        arguments.push_back(tail);
    arguments.push_back(url);
    return arguments;
}

namespace {

bool is_set(const PortCheckStopFlag* stop) { return stop && stop->load(); }

// Callers without a flag share one that is never set.
const PortCheckStopFlag& flag_or_never(const PortCheckStopFlag* stop)
{
    static const PortCheckStopFlag never{false};
    return stop ? *stop : never;
}

}  // namespace

std::optional<CheckOutcome> probe_tcp_connect(const ProbeTools& tools, const std::string& target, std::uint16_t port,
                                              milliseconds timeout, const PortCheckStopFlag* stop)
{
    const auto started = Clock::now();
    auto address = parse_ip_address(target);
    if (!address) {
        address = first_host_address(tools.resolve(target, timeout, flag_or_never(stop)));
        if (is_set(stop))
            return std::nullopt;
        if (!address)
            return Clock::now() - started >= timeout ? CheckOutcome::timed_out() : CheckOutcome::failed();
    }
    const auto left = remaining(started, timeout);
    if (left < kLeastRemaining)
        return CheckOutcome::timed_out();
    switch (tcp_connect_once(*address, port, std::chrono::duration_cast<milliseconds>(left), stop)) {
    case ConnectResult::Connected: return CheckOutcome::open();
    case ConnectResult::TimedOut: return CheckOutcome::timed_out();
    case ConnectResult::Stopped: return std::nullopt;
    case ConnectResult::Failed: break;
    }
    return CheckOutcome::closed();
}

std::optional<CheckOutcome> probe_http_head(const ProbeTools& tools, const std::string& target, std::uint16_t port,
                                            milliseconds timeout, bool https, const PortCheckStopFlag* stop)
{
    const auto started = Clock::now();
    const bool literal_v6 = !parse_ipv4(target) && parse_ipv6(target);
    auto address = parse_ip_address(target);
    if (!address) {
        address = first_host_address(tools.resolve(target, timeout, flag_or_never(stop)));
        if (is_set(stop))
            return std::nullopt;
        if (!address)
            return CheckOutcome::failed();
    }
    const auto left = remaining(started, timeout);
    if (left < kLeastRemaining)
        return CheckOutcome::timed_out();
    if (tools.curl.empty())
        return CheckOutcome::failed();

    const std::string port_text = to_decimal(port);
    const std::string address_text = address->is_v4() ? address->text() : "[" + address->text() + "]";
    const std::string host_text = literal_v6 ? "[" + target + "]" : target;
    const std::string url = std::string(https ? "https" : "http") + "://" + host_text + ":" + port_text + "/";
    const std::string pinning = literal_v6 ? std::string() : host_text + ":" + port_text + ":" + address_text;
    const auto arguments = curl_head_arguments(url, format_curl_seconds(left), pinning);

    const auto deadline = std::chrono::ceil<milliseconds>(left) + kCurlKillGrace;
    const auto run = run_command_with_deadline(tools.curl, arguments, kCurlOutputCap, deadline, stop);
    if (run.end == CommandOutput::End::Stopped)
        return std::nullopt;
    return outcome_of_curl(run);
}

}  // namespace pelvo
