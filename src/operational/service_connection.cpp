#include "operational/service_connection.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <optional>

#include "operational/inventory_records.h"
#include "storage/sqlite.h"
#include "storage/text.h"

namespace pelvo {

namespace {

constexpr const char* kPortText = "Choose one port from 1 to 65535 for this service";
constexpr const char* kHostText = "Use a server IP address or hostname without a URL, username or password";

// A single decimal number from 1 to 65535, with at most one leading "+".
std::optional<unsigned> single_port(std::string_view ports)
{
    if (ports.starts_with('+'))
        ports.remove_prefix(1);
    if (ports.empty())
        return std::nullopt;
    unsigned long value = 0;
    for (char c : ports) {
        if (c < '0' || c > '9')
            return std::nullopt;
        if (value <= 65535)  // stays out of range once above it, without overflow
            value = value * 10 + static_cast<unsigned>(c - '0');
    }
    if (value < 1 || value > 65535)
        return std::nullopt;
    return static_cast<unsigned>(value);
}

bool is_ipv6_literal(const std::string& host)
{
    in6_addr addr{};
    return inet_pton(AF_INET6, host.c_str(), &addr) == 1;
}

bool host_char(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == ':' || c == '_';
}

}  // namespace

ConnectionAction connection_action_for(std::string_view protocol)
{
    auto p = text::trim(protocol);
    if (text::ascii_iequal(p, "HTTPS") || text::ascii_iequal(p, "HTTP"))
        return ConnectionAction::OpenInBrowser;
    if (text::ascii_iequal(p, "SSH"))
        return ConnectionAction::CopySshCommand;
    return ConnectionAction::CopyAddress;
}

std::string_view connection_action_caption(ConnectionAction action)
{
    switch (action) {
    case ConnectionAction::OpenInBrowser: return "Open in browser";
    case ConnectionAction::CopySshCommand: return "Copy SSH command";
    case ConnectionAction::CopyAddress: break;
    }
    return "Copy connection address";
}

namespace {

Result<ConnectionTarget> connection_target(bool pending, std::string_view ports, std::string_view protocol,
                                           std::string_view address)
{
    if (pending)
        return fail(AppError::refused("Review and confirm this service before connecting"));
    auto port = single_port(ports);
    if (!port)
        return fail(AppError::refused(kPortText));

    std::string_view host_view = address;
    std::string trimmed = text::trim(host_view);
    host_view = trimmed;
    while (host_view.starts_with('['))
        host_view.remove_prefix(1);
    while (host_view.ends_with(']'))
        host_view.remove_suffix(1);
    std::string host(host_view);
    bool ok = !host.empty() && !host.starts_with('-') && std::ranges::all_of(host, host_char);
    // "name:22" or "a:b" would make a host-port text that points elsewhere.
    bool colon = host.find(':') != std::string::npos;
    if (!ok || (colon && !is_ipv6_literal(host)))
        return fail(AppError::refused(kHostText));

    std::string port_text = std::to_string(*port);
    std::string host_port = colon ? "[" + host + "]:" + port_text : host + ":" + port_text;

    ConnectionTarget target;
    target.action = connection_action_for(protocol);
    switch (target.action) {
    case ConnectionAction::OpenInBrowser: {
        bool https = text::ascii_iequal(text::trim(protocol), "HTTPS");
        target.text = (https ? "https://" : "http://") + host_port;
        break;
    }
    case ConnectionAction::CopySshCommand:
        target.text = "ssh -p " + port_text + " " + host;
        break;
    case ConnectionAction::CopyAddress:
        target.text = host_port;
        break;
    }
    return target;
}

}  // namespace

Result<ConnectionTarget> build_service_connection_target(const Details& details, std::string_view address)
{
    return connection_target(details.pending_confirmation, details.ports, details.protocol, address);
}


Result<ConnectionTarget> service_connection_for_record(sqlite3* db, std::int64_t record_id)
{
    auto records = list_inventory_records(db);
    if (!records)
        return fail(records.error());
    auto it = std::ranges::find_if(*records, [&](const InventoryRecord& r) {
        return r.id == record_id && r.kind == kServiceKind && !r.hidden;
    });
    if (it == records->end())
        return fail(AppError::refused("Save and select a service first"));
    std::string address(it->address());
    if (address.empty() && it->hosting_server_ids().size() == 1) {
        auto ip = db::query_text(db, "SELECT ip_address FROM server_records WHERE id=?1",
                                 it->hosting_server_ids().front());
        if (!ip)
            return fail(ip.error());
        address = ip->value_or("");
    }
    return build_service_connection_target(it->to_details(), address);
}

}  // namespace pelvo
