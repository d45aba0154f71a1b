#include "net/host_lookup.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

namespace pelvo {

std::atomic<unsigned> DnsLookupSlots{0};

std::vector<IpAddress> system_resolve_host(const std::string& host)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    if (getaddrinfo(host.c_str(), "443", &hints, &list) != 0)
        return {};
    std::vector<IpAddress> found;
    for (const addrinfo* ai = list; ai; ai = ai->ai_next) {
        IpAddress address;
        if (ai->ai_family == AF_INET && ai->ai_addrlen >= sizeof(sockaddr_in)) {
            const auto* in = reinterpret_cast<const sockaddr_in*>(ai->ai_addr);
            address.family = IpAddress::Family::V4;
            std::memcpy(address.bytes.data(), &in->sin_addr, 4);
        } else if (ai->ai_family == AF_INET6 && ai->ai_addrlen >= sizeof(sockaddr_in6)) {
            const auto* in6 = reinterpret_cast<const sockaddr_in6*>(ai->ai_addr);
            address.family = IpAddress::Family::V6;
            std::memcpy(address.bytes.data(), &in6->sin6_addr, 16);
        } else {
            continue;
        }
        found.push_back(address);
    }
    freeaddrinfo(list);
    return found;
}

std::vector<IpAddress> collect_unique_addresses(std::vector<IpAddress> addresses)
{
    std::sort(addresses.begin(), addresses.end());
    addresses.erase(std::unique(addresses.begin(), addresses.end()), addresses.end());
    return addresses;
}

namespace {

// A channel with room for one message. The worker may outlive the caller,
// so both hold it.
struct LookupChannel {
    std::mutex lock;
    std::condition_variable arrived;
    std::optional<std::vector<IpAddress>> message;
    bool sender_gone = false;
};

struct LookupJob {
    std::string host;
    std::shared_ptr<LookupChannel> channel;
    HostResolver resolver;
};

void resolve_host_worker(LookupJob job)
{
    std::vector<IpAddress> found = collect_unique_addresses(job.resolver(job.host));
    {
        std::lock_guard guard(job.channel->lock);
        job.channel->message = std::move(found);
        job.channel->sender_gone = true;
    }
    job.channel->arrived.notify_all();
    // Always, after the send: the slot was held for the whole lookup.
    DnsLookupSlots.fetch_sub(1);
}

bool take_lookup_slot()
{
    unsigned current = DnsLookupSlots.load();
    while (current < kMaxLookupsInFlight) {
        if (DnsLookupSlots.compare_exchange_weak(current, current + 1))
            return true;
    }
    return false;
}

}  // namespace

std::vector<IpAddress> resolve_host_with_timeout(const std::string& host, std::chrono::milliseconds limit,
                                                 HostResolver resolver, const std::atomic<bool>* stop)
{
    return resolve_host_or_busy(host, limit, std::move(resolver), stop).addresses;
}

HostLookup resolve_host_or_busy(const std::string& host, std::chrono::milliseconds limit, HostResolver resolver,
                                const std::atomic<bool>* stop)
{
    if (!take_lookup_slot())
        return {{}, true};
    auto channel = std::make_shared<LookupChannel>();
    try {
        std::thread(resolve_host_worker, LookupJob{host, channel, std::move(resolver)}).detach();
    } catch (const std::system_error&) {
        DnsLookupSlots.fetch_sub(1);  // no worker to give it back
        return {};
    }
    const auto bound = std::chrono::steady_clock::now() + limit;
    std::unique_lock guard(channel->lock);
    if (stop) {
        // In steps: the stop flag has no way to wake the channel.
        while (!channel->sender_gone && !stop->load()) {
            const auto now = std::chrono::steady_clock::now();
            if (now >= bound)
                break;
            channel->arrived.wait_for(guard, std::min<std::chrono::steady_clock::duration>(bound - now, kLookupStopStep));
        }
    } else {
        channel->arrived.wait_until(guard, bound, [&] { return channel->sender_gone; });
    }
    if (!channel->message)
        return {};
    return {std::move(*channel->message), false};
}

}  // namespace pelvo
