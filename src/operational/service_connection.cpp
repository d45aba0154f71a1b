#include "operational/service_connection.h"

#include <arpa/inet.h>

#include <optional>
#include <string_view>

#include "storage/text.h"

namespace pelvo {

namespace {

// One decimal port, an optional "+" in front, nothing else.
std::optional<int> single_port(std::string_view ports)
{
    if (!ports.empty() && ports.front() == '+')
        ports.remove_prefix(1);
    if (ports.empty())
        return std::nullopt;
    long value = 0;
    for (char c : ports) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > 65535)
            return std::nullopt;
    }
    if (value < 1)
        return std::nullopt;
    return static_cast<int>(value);
}

bool is_host_char(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == ':' || c == '_';
}

std::optional<std::string> plain_host(std::string_view address)
{
    std::string trimmed = text::trim(address);
    std::string_view host = trimmed;
    while (!host.empty() && host.front() == '[')
        host.remove_prefix(1);
    while (!host.empty() && host.back() == ']')
        host.remove_suffix(1);
    if (host.empty() || host.front() == '-')
        return std::nullopt;
    for (char c : host)
        if (!is_host_char(c))
            return std::nullopt;
    std::string out(host);
    // A colon only belongs to an IPv6 literal; anything else would be read
    // as host:port by the tools the target is handed to.
    if (out.find(':') != std::string::npos) {
        in6_addr parsed{};
        if (inet_pton(AF_INET6, out.c_str(), &parsed) != 1)
            return std::nullopt;
    }
    return out;
}

}  // namespace

Result<ServiceConnectionTarget> build_service_connection_target(const Details& details)
{
    if (details.pending_confirmation)
        return fail(AppError::refused(kConfirmServiceFirst));
    auto port = single_port(details.ports);
    if (!port)
        return fail(AppError::refused(kChooseOnePort));
    auto host = plain_host(details.address);
    if (!host)
        return fail(AppError::refused(kPlainHostOnly));
    std::string port_text = std::to_string(*port);
    std::string host_port =
        host->find(':') != std::string::npos ? "[" + *host + "]:" + port_text : *host + ":" + port_text;
    std::string protocol = text::ascii_lower(text::trim(details.protocol));
    if (protocol == "https")
        return ServiceConnectionTarget{"https://" + host_port, true};
    if (protocol == "http")
        return ServiceConnectionTarget{"http://" + host_port, true};
    if (protocol == "ssh")
        return ServiceConnectionTarget{"ssh -p " + port_text + " " + *host, false};
    return ServiceConnectionTarget{host_port, false};
}

}  // namespace pelvo
