#pragma once

// A run's host lookups: each name asked once, at most 33 names, nothing
// after the run deadline.

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "discovery/discovery_report.h"
#include "net/host_lookup.h"

namespace pelvo {

inline constexpr std::chrono::seconds kDiscoveryLookupLimit{3};
inline constexpr std::size_t kMaxCachedNames = 32;  // new names while at most this many are cached

struct AddressLookup {
    std::vector<IpAddress> addresses;
    // No lookup slot was free, so the empty list says nothing about the host.
    bool no_free_slot = false;
};

struct DnsAddressCache {
    std::map<std::string, AddressLookup> names;
    HostResolver resolver = system_resolve_host;
};

AddressLookup lookup_host_addresses(DnsAddressCache& cache, const RunClock& clock, const std::string& name);

// The warning for a host whose lookup found nothing usable.
inline constexpr const char* kNoLookupSlotText = "all host lookups were busy, so its addresses were not checked";

}  // namespace pelvo
