#include "net/tcp_connect.h"

#include <arpa/inet.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace pelvo {

namespace {

struct Socket {
    int fd = -1;
    ~Socket()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

}  // namespace

ConnectResult tcp_connect_once(const IpAddress& address, std::uint16_t port, std::chrono::milliseconds timeout,
                               const std::atomic<bool>* stop)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + timeout;

    sockaddr_storage storage{};
    socklen_t length = 0;
    if (address.is_v4()) {
        auto* in = reinterpret_cast<sockaddr_in*>(&storage);
        in->sin_family = AF_INET;
        in->sin_port = htons(port);
        std::memcpy(&in->sin_addr, address.bytes.data(), 4);
        length = sizeof(sockaddr_in);
    } else {
        auto* in6 = reinterpret_cast<sockaddr_in6*>(&storage);
        in6->sin6_family = AF_INET6;
        in6->sin6_port = htons(port);
        std::memcpy(&in6->sin6_addr, address.bytes.data(), 16);
        length = sizeof(sockaddr_in6);
    }

    Socket socket_fd{::socket(storage.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)};
    if (socket_fd.fd < 0)
        return ConnectResult::Failed;
    if (::connect(socket_fd.fd, reinterpret_cast<sockaddr*>(&storage), length) == 0)
        return ConnectResult::Connected;
    if (errno != EINPROGRESS)
        return ConnectResult::Failed;

    for (;;) {
        if (stop && stop->load())
            return ConnectResult::Stopped;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return ConnectResult::TimedOut;
        const auto wait = stop ? std::min(left, kConnectStopStep) : left;
        pollfd waiting{socket_fd.fd, POLLOUT, 0};
        const int ready = ::poll(&waiting, 1, static_cast<int>(wait.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            return ConnectResult::Failed;
        if (ready == 0)
            continue;  // the loop decides with the clock
        int error = 0;
        socklen_t error_length = sizeof error;
        if (::getsockopt(socket_fd.fd, SOL_SOCKET, SO_ERROR, &error, &error_length) != 0)
            return ConnectResult::Failed;
        if (error == 0)
            return ConnectResult::Connected;
        return error == ETIMEDOUT ? ConnectResult::TimedOut : ConnectResult::Failed;
    }
}

}  // namespace pelvo
