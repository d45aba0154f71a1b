#include "loopback_servers.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "net/ip_address.h"
#include "net/tcp_connect.h"
#include "process/program_path.h"

extern char** environ;

namespace pelvo::probetest {

std::string loopback_text(Loopback family) { return family == Loopback::V4 ? "127.0.0.1" : "::1"; }

BoundSocket::BoundSocket(Loopback family, bool listening, int backlog)
{
    sockaddr_storage storage{};
    socklen_t length = 0;
    if (family == Loopback::V4) {
        auto* in = reinterpret_cast<sockaddr_in*>(&storage);
        in->sin_family = AF_INET;
        in->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        length = sizeof(sockaddr_in);
    } else {
        auto* in6 = reinterpret_cast<sockaddr_in6*>(&storage);
        in6->sin6_family = AF_INET6;
        in6->sin6_addr = in6addr_loopback;
        length = sizeof(sockaddr_in6);
    }
    m_fd = ::socket(storage.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr*>(&storage), length) != 0)
        throw std::runtime_error("cannot bind a loopback socket");
    if (listening && ::listen(m_fd, backlog) != 0)
        throw std::runtime_error("cannot listen");
    length = sizeof storage;
    ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&storage), &length);
    m_port = ntohs(family == Loopback::V4 ? reinterpret_cast<sockaddr_in*>(&storage)->sin_port
                                          : reinterpret_cast<sockaddr_in6*>(&storage)->sin6_port);
}

BoundSocket::~BoundSocket()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

HttpServer::HttpServer(Loopback family, std::string status_line)
    : m_socket(family, true), m_status_line(std::move(status_line)), m_thread([this] { serve(); })
{
}

HttpServer::~HttpServer()
{
    m_stop = true;
    m_thread.join();
    for (int fd : m_held)
        ::close(fd);
}

std::string HttpServer::last_request()
{
    std::lock_guard guard(m_lock);
    return m_last_request;
}

void HttpServer::serve()
{
    while (!m_stop) {
        pollfd waiting{m_socket.fd(), POLLIN, 0};
        if (::poll(&waiting, 1, 20) <= 0)
            continue;
        const int client = ::accept4(m_socket.fd(), nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        if (m_status_line.empty()) {
            m_held.push_back(client);  // connected, never answered
            continue;
        }
        std::string request;
        char buffer[1024];
        const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (request.find("\r\n\r\n") == std::string::npos && std::chrono::steady_clock::now() < bound) {
            pollfd in{client, POLLIN, 0};
            if (::poll(&in, 1, 20) <= 0)
                continue;
            const ssize_t n = ::read(client, buffer, sizeof buffer);
            if (n <= 0)
                break;
            request.append(buffer, static_cast<std::size_t>(n));
        }
        {
            std::lock_guard guard(m_lock);
            m_last_request = request;
        }
        ++m_requests;
        const std::string answer =
            m_status_line + "\r\nLocation: http://127.0.0.1:9/\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        (void)!::write(client, answer.data(), answer.size());
        ::close(client);
    }
}

int run_program(const std::string& program, const std::vector<std::string>& arguments)
{
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const auto& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TlsServer::TlsServer(const std::filesystem::path& folder, Loopback family)
{
    const char* path = std::getenv("PATH");
    const auto openssl = find_program("openssl", path ? path : "");
    if (!openssl)
        return;
    const std::string key = (folder / "key.pem").string();
    const std::string cert = (folder / "cert.pem").string();
    if (run_program(*openssl, {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                               "-keyout", key, "-out", cert, "-days", "1", "-subj", "/CN=localhost"}) != 0)
        return;
    {
        BoundSocket probe(family, false);  // a free port, released just before the server takes it
        m_port = probe.port();
    }
    const std::string host = family == Loopback::V4 ? "127.0.0.1" : "[::1]";
    const std::string accept = host + ":" + std::to_string(m_port);
    std::vector<std::string> arguments = {"s_server", "-quiet", "-accept", accept, "-cert", cert, "-key", key};
    std::vector<char*> argv{const_cast<char*>(openssl->c_str())};
    for (const auto& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawn(&m_pid, openssl->c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        m_pid = -1;
        return;
    }
    const auto address = parse_ip_address(loopback_text(family));
    const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < bound) {
        if (tcp_connect_once(*address, m_port, std::chrono::milliseconds(200)) == ConnectResult::Connected) {
            m_ready = true;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

TlsServer::~TlsServer()
{
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
}

}  // namespace pelvo::probetest
