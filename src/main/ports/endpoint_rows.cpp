#include "main/ports/endpoint_rows.h"

#include <arpa/inet.h>

#include <algorithm>
#include <climits>
#include <optional>

#include "storage/text.h"

namespace pelvo {

namespace {

std::string ascii_upper(std::string_view s)
{
    std::string out(s);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

bool is_ip_literal(const std::string& host)
{
    unsigned char buffer[16];
    return inet_pton(AF_INET, host.c_str(), buffer) == 1 || inet_pton(AF_INET6, host.c_str(), buffer) == 1;
}

bool is_host_name_char(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
           c == '_';
}

}  // namespace

bool is_plain_host(std::string_view host)
{
    if (host.empty() || host.size() > 253)
        return false;
    if (host.find('\0') != std::string_view::npos)
        return false;
    if (is_ip_literal(std::string(host)))
        return true;
    if (host.front() == '-')
        return false;
    return std::ranges::all_of(host, is_host_name_char);
}

EndpointView build_endpoint_view(std::string_view host, const ServerEndpoint& endpoint)
{
    EndpointView row;
    row.port = std::to_string(endpoint.port);
    const bool bracket = host.find(':') != std::string_view::npos;
    row.address = bracket ? "[" + std::string(host) + "]:" + row.port : std::string(host) + ":" + row.port;
    row.protocol = ascii_upper(text::trim(endpoint.protocol));
    row.stored_protocol = endpoint.protocol;
    if (row.protocol == "SSH")
        row.command = is_plain_host(host) ? "ssh -p " + row.port + " " + std::string(host) : std::string();
    else
        row.command = row.address;
    row.purpose = endpoint.purpose;
    row.transport = endpoint.transport;
    row.id = static_cast<int>(std::min<std::int64_t>(endpoint.id, INT_MAX));
    return row;
}

std::vector<EndpointView> build_endpoint_views(std::string_view host, const std::vector<ServerEndpoint>& endpoints)
{
    std::vector<EndpointView> rows;
    rows.reserve(endpoints.size());
    for (const auto& endpoint : endpoints)
        rows.push_back(build_endpoint_view(host, endpoint));
    return rows;
}

std::optional<std::string> endpoint_address_host(std::string_view address)
{
    const auto colon = address.rfind(':');
    if (colon == std::string_view::npos)
        return is_plain_host(address) ? std::optional<std::string>(address) : std::nullopt;
    const std::string_view port = address.substr(colon + 1);
    if (port.empty() || port.size() > 5 || !std::ranges::all_of(port, [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    std::string_view host = address.substr(0, colon);
    const bool bracketed = host.size() >= 2 && host.front() == '[' && host.back() == ']';
    if (bracketed)
        host = host.substr(1, host.size() - 2);
    // Brackets exactly when the host holds a colon, as the rows are built.
    if (bracketed != (host.find(':') != std::string_view::npos) || !is_plain_host(host))
        return std::nullopt;
    return std::string(host);
}

std::expected<std::string, EndpointOpenRefusal> endpoint_open_url(std::string_view protocol,
                                                                  std::string_view address)
{
    const std::string scheme = text::ascii_lower(text::trim(protocol));
    if (scheme != "http" && scheme != "https")
        return std::unexpected(EndpointOpenRefusal::NotWeb);
    if (!endpoint_address_host(address))
        return std::unexpected(EndpointOpenRefusal::UnsafeHost);
    return scheme + "://" + std::string(address);
}

}  // namespace pelvo
