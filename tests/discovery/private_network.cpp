#include "private_network.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "process/command_runner.h"
#include "process/program_path.h"

namespace pelvo::test {

namespace {

bool write_file(const char* path, const std::string& text)
{
    std::ofstream file(path);
    file << text;
    return static_cast<bool>(file);
}

std::string enter()
{
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    if (::unshare(CLONE_NEWNET | CLONE_NEWNS) != 0) {
        // Without root, a user namespace gives the same rights inside it.
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNET | CLONE_NEWNS) != 0)
            return std::string("cannot make a private network namespace (unshare: ") + std::strerror(errno) +
                   "); run the tests as root or in a single-threaded process";
        if (!write_file("/proc/self/setgroups", "deny") ||
            !write_file("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !write_file("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
            return "cannot map the user into the namespace";
    }
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return std::string("cannot make mounts private: ") + std::strerror(errno);

    const auto ip = find_program("ip", "/usr/sbin:/sbin:/usr/bin:/bin");
    if (!ip)
        return "the ip program (iproute2) is missing";
    const std::vector<std::vector<std::string>> steps = {
        {"link", "set", "lo", "up"},
        {"addr", "add", std::string(kSiteAddress) + "/32", "dev", "lo"},
        {"addr", "add", std::string(kCtAddress) + "/32", "dev", "lo"},
        {"addr", "add", std::string(kProxyAddress) + "/32", "dev", "lo"},
        {"-6", "addr", "add", std::string(kSiteAddress6) + "/128", "dev", "lo", "nodad"},
    };
    for (const auto& step : steps) {
        const auto run = run_command_with_deadline(*ip, step, 4096);
        if (run.end != CommandOutput::End::Exited || run.exit_status != 0)
            return "cannot set up loopback with ip " + step[0] + " " + step[1];
    }

    const auto folder = std::filesystem::temp_directory_path() / ("pelvo-netns-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto resolv = folder / "resolv.conf";
    if (!write_file(resolv.c_str(), "nameserver 127.0.0.1\noptions attempts:1 timeout:1\n"))
        return "cannot write the test resolver configuration";
    if (::mount(resolv.c_str(), "/etc/resolv.conf", nullptr, MS_BIND, nullptr) != 0)
        return std::string("cannot bind-mount the resolver configuration: ") + std::strerror(errno);
    // Names come from the responder only.
    const auto hosts = folder / "hosts";
    write_file(hosts.c_str(), "127.0.0.1 localhost\n");
    ::mount(hosts.c_str(), "/etc/hosts", nullptr, MS_BIND, nullptr);
    return {};
}

}  // namespace

std::string enter_private_network()
{
    static const std::string reason = enter();
    return reason;
}

}  // namespace pelvo::test
