#pragma once

// Field checks of servers and sites, and the tag splitter of the service and
// domain records. Pure: no database, no global state.

#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/app_error.h"

namespace pelvo {

struct ServerInput {
    std::string name;
    std::vector<std::string> tags;  // pieces as cut at ASCII commas, untrimmed
    std::string ip_address;
    std::string ports;
    std::string environment;
    std::string status;
    std::string purpose;

    bool operator==(const ServerInput&) const = default;
};

struct SiteInput {
    std::string name;
    std::string url;
    std::string environment;
    std::string status;
    std::string purpose;
    std::vector<std::string> tags;

    bool operator==(const SiteInput&) const = default;
};

enum class ServerValidationError {
    EmptyName,
    NameTooLong,
    TagTooLong,
    TooManyTags,
    InvalidIpAddress,
    EmptyPorts,
    InvalidPort,
    TooManyPorts,
    InvalidEnvironment,
    InvalidStatus,
    PurposeTooLong,
};

enum class SiteValidationError {
    EmptyName,
    NameTooLong,
    InvalidUrl,
    InvalidEnvironment,
    InvalidStatus,
    PurposeTooLong,
    TagTooLong,
    TooManyTags,
};

inline constexpr std::size_t kMaxNameChars = 160;
inline constexpr std::size_t kMaxTagChars = 48;
inline constexpr std::size_t kMaxTags = 20;
inline constexpr std::size_t kMaxPorts = 32;
inline constexpr std::size_t kMaxLabelChars = 64;  // environment and status
// The server table itself holds at most 240 characters of purpose; refusing
// longer ones here keeps the user's message clear instead of a database error.
inline constexpr std::size_t kMaxServerPurposeChars = 240;
inline constexpr std::size_t kMaxSitePurposeChars = 1024;
inline constexpr std::size_t kMaxUrlChars = 2048;

std::string_view message_of(ServerValidationError e);
std::string_view message_of(SiteValidationError e);
std::string_view name_of(ServerValidationError e);
std::string_view name_of(SiteValidationError e);

// Conversions to the shared field error: message plus a structured form such
// as Server(InvalidIpAddress).
ValidationError to_validation_error(ServerValidationError e);
ValidationError to_validation_error(SiteValidationError e);
ValidationError empty_name_error();
ValidationError name_too_long_error(std::size_t limit);
ValidationError tag_too_long_error();
ValidationError too_many_tags_error();

// The `Validation` AppError of a server or site field error.
AppError validation_failure(ServerValidationError e);
AppError validation_failure(SiteValidationError e);

// Tags of service and domain records: cut at ASCII and full-width commas,
// trimmed, empty pieces and exact repeats dropped.
std::expected<std::vector<std::string>, ValidationError> parse_tag_list(std::string_view text);

std::expected<ServerInput, ServerValidationError> validate_server_input(const ServerInput& input);
std::expected<SiteInput, SiteValidationError> validate_site_input(const SiteInput& input);

// Textual IPv4 or IPv6 address, nothing else (no brackets, zone or prefix).
bool is_ip_address(std::string_view text);

// A port piece: optional "+" and ASCII digits, value 1 to 65535.
std::optional<unsigned> parse_port_number(std::string_view piece);

// Name rule shared by option, column and label saves: trimmed, 1..limit chars.
std::expected<std::string, ValidationError> checked_name(std::string_view raw, std::size_t limit);

}  // namespace pelvo
