// Host lookups with a time limit and at most four in flight; address
// reading and ordering.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "net/host_lookup.h"
#include "net/ip_address.h"

using namespace pelvo;
using namespace std::chrono_literals;

namespace {

// For literals known to parse: the result is dereferenced without a check.
IpAddress ip(std::string_view text) { return *parse_ip_address(text); }

// Lookups that block until released.
struct Gate {
    // Guards open, which the test thread sets while lookup threads wait on it.
    std::mutex lock;
    std::condition_variable changed;
    bool open = false;

    // The resolver keeps a pointer to this gate, and a lookup goes on waiting after its caller has
    // timed out. The gate must therefore outlive the lookups: release it, then wait for the slots
    // to be free before it leaves scope.
    HostResolver resolver()
    {
        return [this](const std::string&) {
            std::unique_lock guard(lock);
            // The predicate lets a lookup that arrives after the release pass at once, and ignores
            // spurious wakeups.
            changed.wait(guard, [&] { return open; });
            return std::vector<IpAddress>{ip("127.0.0.1")};
        };
    }
    void release()
    {
        {
            std::lock_guard guard(lock);
            open = true;
        }
        // Several lookups may be waiting, so all are woken.
        changed.notify_all();
    }
};

// Polls the shared count of lookups in flight until it is zero, and returns false past the limit.
// A test that needs all slots calls it first, since an earlier test's lookup may still hold one.
bool wait_for_free_slots(std::chrono::milliseconds limit)
{
    const auto bound = std::chrono::steady_clock::now() + limit;
    while (DnsLookupSlots.load() != 0) {
        if (std::chrono::steady_clock::now() > bound)
            return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

}  // namespace

TEST(IpAddresses, StrictTextForms)
{
    struct Case {
        const char* text;
        const char* canonical;  // nullptr: refused
    };
    const Case cases[] = {
        {"10.0.0.5", "10.0.0.5"}, {"2001:DB8:0::10", "2001:db8::10"}, {"::1", "::1"},
        {"::ffff:10.0.0.1", "::ffff:10.0.0.1"}, {"010.0.0.5", nullptr}, {"127.1", nullptr},
        {"[::1]", nullptr}, {"fe80::1%eth0", nullptr}, {" 10.0.0.5", nullptr}, {"", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = parse_ip_address(c.text);
        ASSERT_EQ(parsed.has_value(), c.canonical != nullptr);
        if (parsed) {
            EXPECT_EQ(parsed->text(), c.canonical);
        }
    }
    // The view's 10 characters are the 8 of the address, a NUL and an x. A parser that stopped at
    // the NUL would accept it.
    EXPECT_FALSE(parse_ip_address(std::string_view("10.0.0.5\0x", 10)));
}

TEST(HostLookup, UniqueAddressesIPv4FirstInNumericOrder)
{
    const auto list = collect_unique_addresses(
        {ip("2001:db8::1"), ip("192.0.2.10"), ip("192.0.2.10"), ip("192.0.2.2"), ip("::1")});
    std::vector<std::string> texts;
    for (const auto& a : list)
        texts.push_back(a.text());
    EXPECT_EQ(texts, (std::vector<std::string>{"192.0.2.2", "192.0.2.10", "::1", "2001:db8::1"}));
}

TEST(HostLookup, LoopbackNameThroughTheSystemResolver)
{
    // An address literal needs no name server, so this does not depend on the network.
    const auto found = resolve_host_with_timeout("127.0.0.1", 2s);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].text(), "127.0.0.1");
    EXPECT_TRUE(wait_for_free_slots(2s));
}

TEST(HostLookup, AtMostFourInFlightAndSlotsHeldUntilTheResolverReturns)
{
    ASSERT_TRUE(wait_for_free_slots(2s));
    Gate gate;
    // Each call gives up after 20 ms, but its resolver is still blocked in the gate. The timeout
    // ends the caller's wait, not the lookup, so all four slots stay taken.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(resolve_host_with_timeout("hang.test", 20ms, gate.resolver()).empty());
    EXPECT_EQ(DnsLookupSlots.load(), 4u);

    // A fifth costs nothing: no lookup, an empty list at once.
    bool asked = false;
    const auto started = std::chrono::steady_clock::now();
    const auto fifth = resolve_host_with_timeout("web.test", 20s, [&](const std::string&) {
        asked = true;
        return std::vector<IpAddress>{ip("127.0.0.1")};
    });
    EXPECT_TRUE(fifth.empty());
    EXPECT_FALSE(asked);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 20s) << "waited out its time for a slot";
    // The caller can tell "no slot" from "no address".
    EXPECT_TRUE(resolve_host_or_busy("web.test", 2s).no_free_slot);

    gate.release();
    // Without free slots the next lookup would be turned away like the fifth.
    ASSERT_TRUE(wait_for_free_slots(2s));
    const auto later = resolve_host_with_timeout("web.test", 2s, [](const std::string&) {
        return std::vector<IpAddress>{ip("::1"), ip("127.0.0.1"), ip("::1")};
    });
    // Three addresses came back with ::1 twice: the duplicate is dropped and IPv4 moves to the
    // front.
    ASSERT_EQ(later.size(), 2u);
    EXPECT_EQ(later[0].text(), "127.0.0.1");
    ASSERT_TRUE(wait_for_free_slots(2s));
    // Here the resolver ran and found nothing, so the list is empty as before but no_free_slot is
    // false.
    const auto empty = resolve_host_or_busy("none.test", 2s, [](const std::string&) { return std::vector<IpAddress>{}; });
    EXPECT_TRUE(empty.addresses.empty());
    EXPECT_FALSE(empty.no_free_slot);
    EXPECT_TRUE(wait_for_free_slots(2s));
}

TEST(HostLookup, AStopEndsTheWaitWithNothingFound)
{
    ASSERT_TRUE(wait_for_free_slots(2s));
    Gate gate;
    // Set before the call, so the wait has to end through the flag: the gate stays shut and the
    // limit is 30 seconds.
    const std::atomic<bool> set{true};
    const auto started = std::chrono::steady_clock::now();
    EXPECT_TRUE(resolve_host_with_timeout("hang.test", 30s, gate.resolver(), &set).empty());
    EXPECT_LT(std::chrono::steady_clock::now() - started, 30s);  // gave up before its limit

    // The stopped lookup still sits in the gate and holds its slot until released.
    gate.release();
    ASSERT_TRUE(wait_for_free_slots(2s));
    const std::atomic<bool> unset{false};
    const auto found = resolve_host_with_timeout("web.test", 2s, [](const std::string&) {
        return std::vector<IpAddress>{ip("127.0.0.1")};
    }, &unset);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_TRUE(wait_for_free_slots(2s));
}
