#include "port_checks/check_run.h"

#include "storage/text.h"

namespace pelvo {

CheckProbe system_check_probe(ProbeTools tools)
{
    return [tools = std::move(tools)](CheckKind kind, const std::string& target, std::uint16_t port,
                                      std::chrono::milliseconds timeout, const PortCheckStopFlag& stop) {
        switch (kind) {
        case CheckKind::HttpHead: return probe_http_head(tools, target, port, timeout, false, &stop);
        case CheckKind::HttpsHead: return probe_http_head(tools, target, port, timeout, true, &stop);
        case CheckKind::TcpConnect: break;
        }
        return probe_tcp_connect(tools, target, port, timeout, &stop);
    };
}

CheckAnswer run_authorized_checks(const CheckRequest& request, const PortCheckStopFlag& stop, CheckRunListener& listener,
                                  const CheckProbe& probe)
{
    auto plan = plan_checks(request);
    if (!plan)
        return std::unexpected(plan.error());

    const std::uint64_t total = plan->probe_count();
    const std::string detail = "Authorized " + std::string(check_kind_text(plan->kind)) + " check";
    CheckReport report;
    report.results.reserve(total);
    for (const auto& target : plan->targets) {
        for (const auto port : plan->ports) {
            if (stop.load()) {
                report.stopped = true;
                return report;
            }
            const std::uint64_t i = report.results.size();
            const std::string where = target + ":" + std::to_string(port);
            const std::string of_total = "/" + std::to_string(total) + ": ";
            listener.check_progress({std::to_string(i) + of_total + "Checking " + where, total, i});

            const auto started = std::chrono::steady_clock::now();
            const auto outcome = probe(plan->kind, target, port, plan->timeout, stop);
            if (!outcome) {
                // Cut short by the stop: its half-done wait says nothing about the port.
                report.stopped = true;
                return report;
            }
            const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
            report.results.push_back(
                {target, port, *outcome, static_cast<std::uint64_t>(elapsed.count()), plan->kind, detail});

            listener.check_progress({std::to_string(i + 1) + of_total + "Checked " + where, total, i + 1});
        }
    }
    return report;
}

void run_port_checks_thread(CheckRequest request, std::shared_ptr<const PortCheckStopFlag> stop,
                            std::shared_ptr<CheckRunListener> listener, CheckProbe probe)
{
    listener->check_finished(run_authorized_checks(request, *stop, *listener, probe));
}

std::string format_check_result_line(const CheckResult& result)
{
    return result.target + ":" + std::to_string(result.port) + " | " + check_outcome_text(result.outcome) + " (" +
           std::to_string(result.elapsed_ms) + " ms) | " + result.detail;
}

CheckAnswerTexts check_answer_texts(const CheckAnswer& answer)
{
    CheckAnswerTexts texts;
    if (!answer) {
        texts.refused = true;
        texts.message = answer.error().message();
        return texts;
    }
    for (const auto& result : answer->results) {
        if (!texts.results.empty())
            texts.results += '\n';
        texts.results += format_check_result_line(result);
    }
    texts.message = std::string(answer->stopped ? "Stopped" : "Completed") + ": " +
                    text::counted(static_cast<long long>(answer->results.size()), "result", "results") +
                    ". TCP Open means a connection was accepted. HTTP status is not a health verdict; HTTPS "
                    "requires a trusted certificate. No assets were changed.";
    return texts;
}

}  // namespace pelvo
