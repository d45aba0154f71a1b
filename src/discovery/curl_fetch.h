#pragma once

// Every HTTP(S) request of discovery goes through the system curl: a fixed
// argument vector, the connection pinned to an address already checked to
// be public, bounded output, and a watchdog that kills curl at 10 s.

#include <chrono>
#include <cstdint>
#include <expected>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "net/ip_address.h"

namespace pelvo {

// A failure of a collector step is one fixed text for the report.
template <typename T>
using Collected = std::expected<T, std::string>;

inline constexpr std::string_view kCurlMetaMarker = "\nPELVO_CURL_META_V1:";
inline constexpr std::size_t kCurlBodyLimit = 2097152;
inline constexpr std::size_t kCurlHeaderLimit = 65536;
inline constexpr std::size_t kCurlMetadataLimit = 131072;
inline constexpr std::size_t kDiscoveryOutputLimit = kCurlBodyLimit + kCurlHeaderLimit + kCurlMetadataLimit;
inline constexpr std::chrono::milliseconds kCollectorDeadline{10000};
inline constexpr std::size_t kMaxHeaderValueCodePoints = 2048;

struct CurlResponse {
    std::uint16_t status = 0;
    // Kept headers of the last header block, by lower-case name.
    std::map<std::string, std::string> headers;
    std::string body;          // UTF-8, invalid sequences replaced
    std::string certificates;  // the chain curl reports in PEM, leaf first
};

struct FetchedPage {
    std::string url;
    CurlResponse response;
};

// Runs a command with a bounded output and the collector's deadline. The
// deadline is a parameter for the tests of the watchdog only.
Collected<std::string> run_collector(const std::string& program, const std::vector<std::string>& arguments,
                                     std::size_t byte_limit, std::chrono::milliseconds deadline = kCollectorDeadline);

// curl's --resolve entry "host:port:address", an IPv6 address in brackets.
std::string curl_pin_entry(const std::string& host, std::string_view port, const IpAddress& address);

// The arguments after the program name for one fetch of `url` pinned to
// `address`; `url` must already be canonical.
std::vector<std::string> discovery_curl_arguments(const std::string& url, const std::string& host,
                                                  const IpAddress& address);

// Splits curl's output (response, marker, JSON metadata) into a response.
Collected<CurlResponse> parse_curl_output(std::string_view output);

// Fetches a public URL with curl, pinned to the first of `addresses`, all
// of which must be public. `curl` is the program to run.
Collected<CurlResponse> run_discovery_curl(std::string_view url, const std::vector<IpAddress>& addresses,
                                           const std::string& curl);

}  // namespace pelvo
