/*
 * Runs curl as a child process and takes its output apart into status, headers, body and
 * certificates. For a fetch, the URL and the addresses already looked up for it are checked first,
 * then the argument list pins the host to the first address, and the output is parsed only if the
 * process ended with status 0. The arguments and the parser depend on each other: the parser
 * expects headers, body, marker and JSON metadata in that order. Failures are returned as text,
 * not thrown.
 */
#include "discovery/curl_fetch.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstring>

#include "discovery/public_rules.h"
#include "discovery/text_rules.h"
#include "process/command_runner.h"
#include "process/program_path.h"

namespace pelvo {

namespace {

// Entries must be lower case, since header names are lowered before they are compared with this
// list.
constexpr std::string_view kKeptHeaders[] = {"via",      "link",         "server",           "cf-ray",
                                             "location", "content-type", "cdn-cache-control"};

// Clears the map first, so after several blocks only the last one's headers remain. A status line
// such as "HTTP/1.1 200 OK" has no colon and is skipped.
void read_header_block(std::string_view block, std::map<std::string, std::string>& headers)
{
    headers.clear();
    const std::string text = decode_utf8_lossy(block);
    std::string_view rest = text;
    while (!rest.empty()) {
        std::string_view line = pelvo::text::take_line(rest);
        const auto colon = line.find(':');
        if (colon == std::string_view::npos)
            continue;
        const std::string name = ascii_lower(trim_unicode_space(line.substr(0, colon)));
        if (std::find(std::begin(kKeptHeaders), std::end(kKeptHeaders), name) == std::end(kKeptHeaders))
            continue;
        // Only the first colon splits the line, so a location value keeps the colons of its URL.
        // When a header is repeated within a block, the last value wins.
        headers[name] = cut_to_code_points(trim_unicode_space(line.substr(colon + 1)), kMaxHeaderValueCodePoints);
    }
}

}  // namespace

Collected<std::string> run_collector(const std::string& program, const std::vector<std::string>& arguments,
                                     std::size_t byte_limit, std::chrono::milliseconds deadline)
{
    // One byte over the limit tells "exactly the limit" from "too much".
    const CommandOutput run = run_command_with_deadline(program, arguments, byte_limit + 1, deadline);
    using End = CommandOutput::End;
    if (run.end == End::NotStarted && run.start_error == 0)
        return std::unexpected("Collector wait failed");  // started, but its end could not be observed
    if (run.end == End::NotStarted)
        return std::unexpected("Collector unavailable: " + std::string(std::strerror(run.start_error)));
    // Tested before the exit status, so output that is too long is reported as such however the
    // program ended.
    if (run.capped || run.output.size() > byte_limit)
        return std::unexpected("Collector output exceeded its limit");
    if (run.end == End::Exited && run.exit_status != 0)
        return std::unexpected("Collector failed or timed out (exit code " + std::to_string(run.exit_status) + ")");
    if (run.end != End::Exited)
        return std::unexpected("Collector failed or timed out (killed)");
    return run.output;
}

std::string curl_pin_entry(const std::string& host, std::string_view port, const IpAddress& address)
{
    // An IPv6 address is bracketed, because its own colons would otherwise run into those that
    // separate host, port and address.
    return host + ":" + std::string(port) + ":" + (address.is_v4() ? address.text() : "[" + address.text() + "]");
}

// The url must use the default port of its scheme, as curl applies a --resolve entry only to the
// same host and port. Proxies are turned off because a proxy would connect by itself and the pin
// would have no effect. Neither --fail nor --location is passed here, so an error page or a
// redirect comes back as an ordinary response with its own status.
std::vector<std::string> discovery_curl_arguments(const std::string& url, const std::string& host,
                                                  const IpAddress& address)
{
    const std::string_view port = url.starts_with("http://") ? "80" : "443";
    return curl_arguments({"--silent",
            "--show-error",
            "--proto",
            "=http,https",
            "--connect-timeout",
            "4",
            "--max-time",
            "8",
            "--max-filesize",
            std::to_string(kCurlBodyLimit),
            "--user-agent",
            "PELVO-discovery/0.2",
            "--include",
            "--write-out",
            std::string(kCurlMetaMarker) + "%{json}",
            "--noproxy",
            "*",
            "--resolve",
            curl_pin_entry(host, port, address),
            url});
}

Collected<CurlResponse> parse_curl_output(std::string_view output)
{
    // Searched from the end, since curl writes the metadata after the body and the body may
    // contain the same marker text.
    const auto marker = output.rfind(kCurlMetaMarker);
    if (marker == std::string_view::npos)
        return std::unexpected("curl metadata unavailable; update system curl");
    if (output.size() - marker > kCurlMetadataLimit)
        return std::unexpected("HTTP metadata exceeded limit");
    const auto meta = nlohmann::json::parse(output.substr(marker + kCurlMetaMarker.size()), nullptr, false);
    if (meta.is_discarded())
        return std::unexpected("Invalid curl metadata");
    CurlResponse response;
    // find is used only on an object; for other JSON the end iterator stands in, and the test
    // below refuses it before looking at the code.
    const auto code = meta.is_object() ? meta.find("http_code") : meta.end();
    if (!meta.is_object() || code == meta.end() || !code->is_number_unsigned() || code->get<std::uint64_t>() < 100 ||
        code->get<std::uint64_t>() > 599)
        return std::unexpected("Missing HTTP status");
    response.status = static_cast<std::uint16_t>(code->get<std::uint64_t>());

    // curl says how many of the bytes are headers, so a body that begins
    // with "HTTP/" is never read as another header block.
    const auto size_header = meta.find("size_header");
    if (size_header == meta.end() || !size_header->is_number_unsigned())
        return std::unexpected("Invalid curl metadata");
    const std::string_view received = output.substr(0, marker);
    const std::uint64_t header_bytes = size_header->get<std::uint64_t>();
    if (header_bytes > kCurlHeaderLimit)
        return std::unexpected("HTTP headers exceeded limit");
    // Keeps both cuts below within the received bytes; substr would throw if the body started past
    // the end.
    if (header_bytes > received.size())
        return std::unexpected("Invalid HTTP headers");
    const std::string_view header_part = received.substr(0, header_bytes);
    std::size_t position = 0;
    // An interim answer puts a block of its own before the final one. "HTTP/1.1 100 Continue" has
    // 21 characters, so its blank line is found at 21 and the next block starts at 25. With zero
    // header bytes the loop is skipped and the map stays empty.
    while (position < header_part.size()) {
        const auto end = header_part.find("\r\n\r\n", position);
        if (end == std::string_view::npos)
            return std::unexpected("Invalid HTTP headers");
        read_header_block(header_part.substr(position, end - position), response.headers);
        position = end + 4;
    }
    const std::string_view body = received.substr(header_bytes);
    // The limit counts the raw bytes, before decoding can change the length.
    if (body.size() > kCurlBodyLimit)
        return std::unexpected("HTTP body exceeded limit");
    response.body = decode_utf8_lossy(body);
    // Certificates are optional: when the metadata has none, the response is still returned.
    if (const auto certs = meta.find("certs"); certs != meta.end() && certs->is_string())
        response.certificates = certs->get<std::string>();
    return response;
}

Collected<CurlResponse> run_discovery_curl(std::string_view url, const std::vector<IpAddress>& addresses,
                                           const std::string& curl)
{
    const auto host = validate_public_url(url);
    const auto canonical = canonical_public_url(url);
    if (!host || !canonical)
        return std::unexpected("Invalid public URL");
    // One address that is not public refuses the whole host, even if the first, the only one
    // pinned, is public.
    if (addresses.empty() || !std::all_of(addresses.begin(), addresses.end(), is_public_address))
        return std::unexpected("HTTP target did not resolve exclusively to public addresses");
    // curl gets the URL rebuilt from the checked host: with a trailing dot
    // left in, it would skip the pin and resolve the name by itself.
    const auto output = run_collector(curl, discovery_curl_arguments(*canonical, *host, addresses.front()),
                                      kDiscoveryOutputLimit);
    if (!output)
        return std::unexpected(output.error());
    return parse_curl_output(*output);
}

}  // namespace pelvo
