// A run's host lookups: once per name, at most 33 names, none after the
// deadline, and a busy lookup told apart from a host without addresses.

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "discovery/address_cache.h"
#include "support/ip_literal.h"

using namespace pelvo;
using namespace pelvo::test;
using namespace std::chrono_literals;

namespace {

bool wait_for_free_slots()
{
    for (int i = 0; i < 2000 && DnsLookupSlots.load() != 0; ++i)
        std::this_thread::sleep_for(5ms);
    return DnsLookupSlots.load() == 0;
}

}  // namespace

TEST(AddressCache, EachNameOnceAndAtMost33Names)
{
    ASSERT_TRUE(wait_for_free_slots());
    std::atomic<int> asked{0};
    DnsAddressCache cache;
    cache.resolver = [&](const std::string& name) {
        ++asked;
        return name == "none.example.com" ? std::vector<IpAddress>{} : std::vector<IpAddress>{ip("192.0.3.1")};
    };
    const RunClock clock;
    EXPECT_EQ(lookup_host_addresses(cache, clock, "a.example.com").addresses.size(), 1u);
    EXPECT_EQ(lookup_host_addresses(cache, clock, "a.example.com").addresses.size(), 1u);
    EXPECT_TRUE(lookup_host_addresses(cache, clock, "none.example.com").addresses.empty());
    EXPECT_TRUE(lookup_host_addresses(cache, clock, "none.example.com").addresses.empty());
    EXPECT_EQ(asked.load(), 2);  // the empty answer is cached too

    for (int i = 0; i < 31; ++i)
        lookup_host_addresses(cache, clock, "n" + std::to_string(i) + ".example.com");
    EXPECT_EQ(cache.names.size(), 33u);
    EXPECT_TRUE(lookup_host_addresses(cache, clock, "n34.example.com").addresses.empty());
    EXPECT_EQ(cache.names.size(), 33u);
    EXPECT_EQ(asked.load(), 33);

    // After the deadline nothing is asked and nothing cached.
    RunClock late;
    late.start -= kDiscoveryRunDeadline;
    DnsAddressCache fresh;
    fresh.resolver = cache.resolver;
    EXPECT_TRUE(lookup_host_addresses(fresh, late, "a.example.com").addresses.empty());
    EXPECT_TRUE(fresh.names.empty());
    EXPECT_EQ(asked.load(), 33);
    EXPECT_TRUE(wait_for_free_slots());
}

TEST(AddressCache, NoFreeSlotIsReportedAsSuch)
{
    ASSERT_TRUE(wait_for_free_slots());
    std::mutex lock;
    std::condition_variable changed;
    bool open = false;
    const HostResolver stuck = [&](const std::string&) {
        std::unique_lock guard(lock);
        changed.wait(guard, [&] { return open; });
        return std::vector<IpAddress>{ip("192.0.3.1")};
    };
    for (int i = 0; i < 4; ++i)
        resolve_host_with_timeout("stuck.example.com", 10ms, stuck);

    DnsAddressCache cache;
    const auto busy = lookup_host_addresses(cache, RunClock{}, "shop.example.com");
    EXPECT_TRUE(busy.addresses.empty());
    EXPECT_TRUE(busy.no_free_slot);
    EXPECT_TRUE(lookup_host_addresses(cache, RunClock{}, "shop.example.com").no_free_slot);  // remembered

    {
        std::lock_guard guard(lock);
        open = true;
    }
    changed.notify_all();
    EXPECT_TRUE(wait_for_free_slots());
}
