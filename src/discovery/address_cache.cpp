/*
 * Answers a run's host lookups from a map, so the resolver is asked once per name.
 */
#include "discovery/address_cache.h"

namespace pelvo {

AddressLookup lookup_host_addresses(DnsAddressCache& cache, const RunClock& clock, const std::string& name)
{
    if (const auto found = cache.names.find(name); found != cache.names.end())
        return found->second;
    if (clock.deadline_passed() || cache.names.size() > kMaxCachedNames)
        return {};
    auto lookup = resolve_host_or_busy(name, kDiscoveryLookupLimit, cache.resolver);
    AddressLookup result{std::move(lookup.addresses), lookup.no_free_slot};
    // Empty and no-slot answers are stored too, so later calls repeat them without asking again.
    cache.names.emplace(name, result);
    return result;
}

}  // namespace pelvo
