/*
 * Holds one update conversation by running curl once per request and judging what it prints. A
 * request's output is split at its last line feed into body and HTTP status, and the body is
 * handed on only when the status is the expected one. An exchange fetches the feed, then its
 * signature, verifies the two together and afterwards posts the queued events. A failed release
 * check does not hold back the reports, but the first failed post ends them.
 */
#include "updates/update_exchange.h"

#include <chrono>

#include "process/command_runner.h"
#include "process/program_path.h"
#include "storage/json_text.h"
#include "updates/build_settings.h"

namespace pelvo {

namespace {

// curl's own limits bound a request to about 14 s; this only catches a curl
// that hangs anyway.
constexpr std::chrono::seconds kRequestBound{30};
// Leaves room for a full body of 16384 bytes plus the line feed and three status digits, 16388 in
// all, so output that reaches the cap is too long.
constexpr std::size_t kOutputCap = 16390;

// Uses the JSON writer's refusal of invalid text as the test; the escaped copy is discarded.
bool is_utf8(std::string_view text)
{
    std::string ignored;
    return json_text::append_string(ignored, text);
}

}  // namespace

Refusal<std::string> send_update_request(const std::string& curl, const std::string& url,
                                         std::optional<std::string_view> body)
{
    if (curl.empty())
        return std::unexpected("Update check needs the system curl program");
    std::vector<std::string> arguments = curl_arguments({
        "--silent", "--show-error", "--fail", "--proto", "=https", "--connect-timeout", "4", "--max-time", "10",
        "--max-filesize", "16384", "--write-out", "\n%{http_code}", "--user-agent", kUserAgent,
    });
    if (body) {
        // "@-" makes curl read the body from standard input, which keeps the report out of the
        // argument list. `--data-binary` sends it unchanged and makes the request a POST.
        for (const char* a : {"--header", "Content-Type: application/json", "--data-binary", "@-"})
            arguments.emplace_back(a);
    }
    arguments.push_back(url);
    const auto run = run_command_with_deadline(curl, arguments, kOutputCap, kRequestBound, nullptr, body);
    using End = CommandOutput::End;
    if (run.end == End::NotStarted)
        return std::unexpected(body ? "Could not send update report" : "Update check needs the system curl program");
    // Tested before the exit status, so output at the cap gets the size message even if the run
    // also ended badly.
    if (run.output.size() >= kOutputCap)
        return std::unexpected("Update response failed or exceeds 16 KiB");
    if (run.end != End::Exited || run.exit_status != 0)
        return std::unexpected(kCannotReachMaker);
    return read_update_response(run.output, body.has_value());
}

Refusal<std::string> read_update_response(std::string_view output, bool post)
{
    // The last line feed is the one curl was told to add; the body may contain others. "{}\n\n200"
    // gives status "200" and body "{}\n", keeping the exact bytes that the signature covers.
    const std::size_t newline = output.rfind('\n');
    if (newline == std::string_view::npos)
        return std::unexpected("Missing update HTTP status");
    const std::string_view status = output.substr(newline + 1);
    if (!is_utf8(status))
        return std::unexpected("Invalid update HTTP status");
    if (status != (post ? "202" : "200"))
        return std::unexpected("Unexpected update HTTP status; retry later");
    // The position of the line feed equals the length of the body.
    if (newline > kMaxUpdateResponse)
        return std::unexpected(kResponseTooLarge);
    return std::string(output.substr(0, newline));
}

UpdateExchangeOutcome exchange_update_data(const UpdateExchangeRequest& request)
{
    UpdateExchangeOutcome outcome;
    if (request.check_release) {
        ReleaseCheck& check = outcome.release;
        // Set first, so each failing path below needs to add only its text; the state changes once
        // the signed release has been read.
        check.state = ReleaseCheck::State::Failed;
        auto feed = send_update_request(request.curl, request.source.feed_url(), std::nullopt);
        if (!feed) {
            check.failure = feed.error();
        } else {
            // A feed without its signature is not trusted, whatever kept it.
            auto signature = send_update_request(request.curl, request.source.signature_url(), std::nullopt);
            auto release = signature ? read_signed_release(*feed, *signature, request.source)
                                     : Refusal<Release>(std::unexpected(kUnsafeRelease));
            if (!release) {
                check.failure = release.error();
            } else {
                check.state = ReleaseCheck::State::Accepted;
                check.release = std::move(*release);
                check.feed = std::move(*feed);
                check.signature = std::move(*signature);
            }
        }
    }
    std::size_t tried = 0;
    for (const auto& event : request.events) {
        // Compares before counting, so eight events pass and the ninth stops the loop. An event
        // that cannot be written also uses up a turn.
        if (tried++ == kMaxEventsPerExchange)
            break;
        // Read again for each event, so turning reports off stops the remaining posts; a null
        // pointer counts as off.
        if (!request.reports || !request.reports->load())
            break;
        const auto body = write_update_event(event);
        if (!body)
            continue;
        // Stops here instead of waiting for a likely failure on each remaining event. Their ids
        // are not returned, so they stay queued.
        if (!send_update_request(request.curl, request.source.events_url(), *body))
            break;
        outcome.sent_event_ids.push_back(event.event_id);
    }
    return outcome;
}

}  // namespace pelvo
