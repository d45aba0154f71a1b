#include "support/private_network.h"

#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

namespace pelvo::test {

namespace {

bool map_to_root(uid_t uid, gid_t gid)
{
    std::ofstream("/proc/self/setgroups") << "deny";
    std::ofstream uids("/proc/self/uid_map");
    uids << "0 " << uid << " 1";
    uids.close();
    std::ofstream gids("/proc/self/gid_map");
    gids << "0 " << gid << " 1";
    gids.close();
    return uids.good() && gids.good();
}

}  // namespace

std::optional<std::string> enter_private_network()
{
    if (::unshare(CLONE_NEWNET) != 0) {
        const int first = errno;
        const uid_t uid = ::getuid();
        const gid_t gid = ::getgid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0 || !map_to_root(uid, gid))
            return std::string("cannot make a private network namespace: ") + std::strerror(first);
    }
    const int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        return std::string("no socket in the private network: ") + std::strerror(errno);
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    bool up = ::ioctl(s, SIOCGIFFLAGS, &request) == 0;
    request.ifr_flags |= IFF_UP;
    up = up && ::ioctl(s, SIOCSIFFLAGS, &request) == 0;
    ::close(s);
    if (!up)
        return std::string("cannot bring loopback up in the private network");
    return std::nullopt;
}

}  // namespace pelvo::test
