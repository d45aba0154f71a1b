#pragma once

// Host-name lookups that a caller can stop waiting for. The system resolver
// can block for a long time, so each lookup runs on a detached thread of its
// own; at most four such threads exist at once, also after their callers
// have given up on them.

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "net/ip_address.h"

namespace pelvo {

inline constexpr unsigned kMaxLookupsInFlight = 4;

// Lookups in flight, process-wide: raised by the caller, lowered by the worker.
extern std::atomic<unsigned> DnsLookupSlots;

// One blocking lookup; gives every address found (repeats allowed) or none.
using HostResolver = std::function<std::vector<IpAddress>(const std::string& host)>;

// The system resolver, asked for the host with the port 443.
std::vector<IpAddress> system_resolve_host(const std::string& host);

// Ordered (IPv4 first, then by bytes) and without repeats.
std::vector<IpAddress> collect_unique_addresses(std::vector<IpAddress> addresses);

// How often a waiting caller looks at its stop flag.
inline constexpr std::chrono::milliseconds kLookupStopStep{25};

struct HostLookup {
    std::vector<IpAddress> addresses;
    // Four lookups were already in flight: nothing was asked, so an empty
    // list says nothing about the host.
    bool no_free_slot = false;
};

// The host's addresses, or an empty list when the lookup fails, the time
// limit passes, the optional stop flag is set or four lookups are already
// in flight.
HostLookup resolve_host_or_busy(const std::string& host, std::chrono::milliseconds limit,
                                HostResolver resolver = system_resolve_host, const std::atomic<bool>* stop = nullptr);
std::vector<IpAddress> resolve_host_with_timeout(const std::string& host, std::chrono::milliseconds limit,
                                                 HostResolver resolver = system_resolve_host,
                                                 const std::atomic<bool>* stop = nullptr);

}  // namespace pelvo
