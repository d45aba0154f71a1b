#pragma once

// The input side of a read-only port check: what the user typed, read into a
// request, then validated and expanded into the exact targets and ports to
// probe, in probing order. Nothing is sent before this has accepted.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/app_error.h"

namespace pelvo {

enum class CheckKind : std::uint8_t { TcpConnect = 0, HttpHead = 1, HttpsHead = 2 };

// 1 HTTP HEAD, 2 HTTPS HEAD, anything else TCP connect.
CheckKind check_kind_from_int(int value);
// "TCP", "HTTP HEAD (no redirects)", "HTTPS HEAD (certificate validation required)".
std::string_view check_kind_text(CheckKind kind);

inline constexpr std::chrono::milliseconds kCheckTimeout{3000};
inline constexpr std::chrono::milliseconds kMaxCheckTimeout{30000};
inline constexpr std::size_t kMaxCidrHosts = 64;
inline constexpr std::size_t kMaxCheckTargets = 64;
inline constexpr std::size_t kMaxCheckPorts = 16;
inline constexpr std::size_t kMaxCheckPairs = 256;

struct CheckRequest {
    std::vector<std::string> targets;   // pieces as typed, in input order
    std::vector<std::uint16_t> ports;   // in input order
    std::chrono::milliseconds timeout = kCheckTimeout;
    CheckKind kind = CheckKind::TcpConnect;
};

// What a valid request probes: targets sorted by bytes and ports ascending,
// both without repeats.
struct CheckPlan {
    std::vector<std::string> targets;
    std::vector<std::uint16_t> ports;
    std::chrono::milliseconds timeout = kCheckTimeout;
    CheckKind kind = CheckKind::TcpConnect;

    [[nodiscard]] std::size_t probe_count() const { return targets.size() * ports.size(); }
};

// Cut at commas, semicolons, line feeds and blanks; empty pieces dropped.
std::vector<std::string> split_check_targets(std::string_view text);
// Cut at commas, semicolons and blanks; each piece a decimal 0-65535 with
// one optional "+". Empty text gives an empty list; any bad piece, nothing.
std::optional<std::vector<std::uint16_t>> parse_check_ports(std::string_view text);

// The start handler's refusal of a ports text that does not read.
inline constexpr std::string_view kPortsTextRefusal = "Enter comma-separated ports from 1 to 65535.";

// Validates and expands; the first refusal is returned as AppError::refused.
Result<CheckPlan> plan_checks(const CheckRequest& request);

}  // namespace pelvo
