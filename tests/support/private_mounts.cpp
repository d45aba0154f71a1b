#include "support/private_mounts.h"

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

namespace pelvo::test {

std::optional<std::string> enter_private_mounts()
{
    if (::unshare(CLONE_NEWNS) != 0) {
        const int first = errno;
        const uid_t uid = ::getuid();
        const gid_t gid = ::getgid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return std::string("cannot make a private mount namespace: ") + std::strerror(first);
        std::ofstream("/proc/self/setgroups") << "deny";
        std::ofstream uids("/proc/self/uid_map");
        uids << uid << ' ' << uid << " 1";
        uids.close();
        std::ofstream gids("/proc/self/gid_map");
        gids << gid << ' ' << gid << " 1";
        gids.close();
        if (!uids.good() || !gids.good())
            return std::string("cannot map the user into the private mount namespace");
    }
    // Mounts made from here on stay in this namespace.
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return std::string("cannot make the mounts private: ") + std::strerror(errno);
    return std::nullopt;
}

}  // namespace pelvo::test
