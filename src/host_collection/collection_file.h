#pragma once

// Host collection files: one host and the TCP listeners seen on it, written
// by the user's own tooling. Read strictly, then normalised: wildcard binds
// folded to "*", listeners sorted by port and bind, repeats merged.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "storage/app_error.h"

namespace pelvo {

inline constexpr std::size_t kMaxCollectionBytes = 1048576;
inline constexpr std::size_t kMaxCollectionListeners = 256;

inline constexpr const char* kCollectionOpenFailedText = "Could not open collection file";
inline constexpr const char* kCollectionReadFailedText = "Could not read collection file";
inline constexpr const char* kCollectionTooLargeText = "Collection exceeds 1 MiB";
inline constexpr const char* kCollectionHostText = "Invalid collection schema, host, timestamp or listener count";
inline constexpr const char* kCollectionListenerText =
    "Invalid or duplicate listener; only TCP and IP/wildcard bindings are supported";

struct Listener {
    std::string name;
    std::uint16_t port = 0;
    std::string protocol;
    std::string version;
    std::string bind;

    bool operator==(const Listener&) const = default;
};

struct Collection {
    std::uint8_t schema = 0;
    std::string hostname;
    std::string os;
    std::string address;
    std::string collected_at;
    std::vector<Listener> services;

    bool operator==(const Collection&) const = default;
};

// "*", "0.0.0.0" or "::".
bool is_wildcard_bind(std::string_view bind);

// YYYY-MM-DDTHH:MM:SSZ, a real UTC date and time from 1970 on.
bool validate_collection_timestamp(std::string_view text);

// The normalised collection, or `InvalidImport` with one of the texts above,
// or `Json` when the bytes are not exactly the format. No side effects.
Result<Collection> parse_host_collection(std::string_view bytes);

// Reads at most one byte past the size limit, then parses.
Result<Collection> read_host_collection(const std::filesystem::path& path);

// Compact JSON in the format's key order.
Result<std::string> serialize_listener(const Listener& listener);
Result<std::string> serialize_collection(const Collection& collection);

}  // namespace pelvo
