#include "port_checks/check_targets.h"

#include <algorithm>
#include <charconv>

#include "net/ip_address.h"
#include "storage/text.h"

namespace pelvo {

CheckKind check_kind_from_int(int value)
{
    switch (value) {
    case 1: return CheckKind::HttpHead;
    case 2: return CheckKind::HttpsHead;
    default: return CheckKind::TcpConnect;
    }
}

std::string_view check_kind_text(CheckKind kind)
{
    switch (kind) {
    case CheckKind::HttpHead: return "HTTP HEAD (no redirects)";
    case CheckKind::HttpsHead: return "HTTPS HEAD (certificate validation required)";
    case CheckKind::TcpConnect: break;
    }
    return "TCP";
}

namespace {

std::vector<std::string> split_at(std::string_view text, std::string_view separators)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find_first_of(separators, start);
        if (end == std::string_view::npos)
            end = text.size();
        if (end > start)
            pieces.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

// Decimal digits with one optional leading "+", nothing else.
template <class T>
std::optional<T> read_unsigned(std::string_view piece)
{
    if (!piece.empty() && piece.front() == '+')
        piece.remove_prefix(1);
    if (piece.empty() || piece.front() == '+' || piece.front() == '-')
        return std::nullopt;
    T value{};
    const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    if (error != std::errc() || end != piece.data() + piece.size())
        return std::nullopt;
    return value;
}

std::unexpected<AppError> refuse(std::string text) { return fail(AppError::refused(std::move(text))); }

std::string invalid_target(std::string_view piece) { return "Invalid authorized target: " + std::string(piece); }

bool is_host_name(std::string_view name)
{
    if (name.empty() || name.size() > 253)
        return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find('.', start);
        if (end == std::string_view::npos)
            end = name.size();
        const std::string_view label = name.substr(start, end - start);
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-')
            return false;
        for (const char c : label) {
            const bool ok = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
            if (!ok)
                return false;
        }
        start = end + 1;
    }
    return true;
}

std::string normalise_piece(std::string_view piece)
{
    std::string text = text::trim(piece);
    while (!text.empty() && text.back() == '.')
        text.pop_back();
    return text::ascii_lower(text);
}

// Adds the block's addresses, lowest first, or refuses.
Result<void> expand_cidr(std::string_view piece, std::string_view normalised, std::vector<std::string>& targets)
{
    const std::size_t slash = normalised.find('/');
    const auto base = parse_ip_address(normalised.substr(0, slash));
    if (!base)
        return refuse("Invalid CIDR address");
    const auto prefix = read_unsigned<std::uint8_t>(normalised.substr(slash + 1));
    if (!prefix)
        return refuse("Invalid CIDR prefix");
    const unsigned width = base->is_v4() ? 32 : 128;
    if (*prefix > width || (!base->is_v4() && *prefix < 120))
        return refuse("CIDR range exceeds 64 hosts");
    const unsigned host_bits = width - *prefix;
    if (host_bits > 6)
        return refuse("CIDR range limited to " + std::to_string(kMaxCidrHosts) + " hosts");

    // At most six host bits, all within the last byte.
    IpAddress address = *base;
    const std::size_t last = address.size() - 1;
    const auto mask = static_cast<std::uint8_t>((1u << host_bits) - 1);
    address.bytes[last] = static_cast<std::uint8_t>(address.bytes[last] & ~mask);
    std::vector<std::string> block;
    for (unsigned i = 0; i < (1u << host_bits); ++i) {
        IpAddress host = address;
        host.bytes[last] = static_cast<std::uint8_t>(host.bytes[last] | i);
        if (!is_one_host(host))
            return refuse(invalid_target(piece));
        block.push_back(host.text());
    }
    targets.insert(targets.end(), block.begin(), block.end());
    return {};
}

}  // namespace

std::vector<std::string> split_check_targets(std::string_view text) { return split_at(text, ",;\n \t"); }

std::optional<std::vector<std::uint16_t>> parse_check_ports(std::string_view text)
{
    std::vector<std::uint16_t> ports;
    for (const auto& piece : split_at(text, ",; \t")) {
        const auto port = read_unsigned<std::uint16_t>(piece);
        if (!port)
            return std::nullopt;
        ports.push_back(*port);
    }
    return ports;
}

Result<CheckPlan> plan_checks(const CheckRequest& request)
{
    if (request.targets.empty())
        return refuse("Select at least one authorized target");

    std::vector<std::string> targets;
    for (const auto& piece : request.targets) {
        const std::string normalised = normalise_piece(piece);
        if (normalised.find('/') != std::string::npos) {
            if (auto expanded = expand_cidr(piece, normalised, targets); !expanded)
                return std::unexpected(expanded.error());
            continue;
        }
        if (const auto address = parse_ip_address(normalised)) {
            if (!is_one_host(*address))
                return refuse(invalid_target(piece));
            // One text per address, so repeats written differently meet.
            targets.push_back(address->text());
            continue;
        }
        if (normalised.find_first_of(":@") != std::string::npos || !is_host_name(normalised))
            return refuse(invalid_target(piece));
        targets.push_back(normalised);
    }
    if (targets.size() > kMaxCheckTargets)
        return refuse("Target limit is " + std::to_string(kMaxCheckTargets) + " hosts");
    std::stable_sort(targets.begin(), targets.end());
    targets.erase(std::unique(targets.begin(), targets.end()), targets.end());

    if (request.ports.empty())
        return refuse("Select at least one port");
    if (request.ports.size() > kMaxCheckPorts)
        return refuse("Port limit is " + std::to_string(kMaxCheckPorts));
    std::vector<std::uint16_t> ports = request.ports;
    std::sort(ports.begin(), ports.end());
    ports.erase(std::unique(ports.begin(), ports.end()), ports.end());
    if (ports.front() == 0)
        return refuse("Port must be between 1 and 65535");

    if (targets.size() * ports.size() > kMaxCheckPairs)
        return refuse("Check limit is " + std::to_string(kMaxCheckPairs) + " target-port pairs");
    if (request.timeout.count() <= 0 || request.timeout > kMaxCheckTimeout)
        return refuse("Timeout must be between 1 and 30 seconds");

    return CheckPlan{std::move(targets), std::move(ports), request.timeout, request.kind};
}

}  // namespace pelvo
