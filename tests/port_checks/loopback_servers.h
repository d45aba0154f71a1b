#pragma once

// Servers on 127.0.0.1 and ::1 for the probe tests, each on a port the
// system picked, stopped on destruction.

#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace pelvo::probetest {

enum class Loopback { V4, V6 };

// "127.0.0.1" or "::1".
std::string loopback_text(Loopback family);

// A bound TCP socket; listening or not.
class BoundSocket {
public:
    BoundSocket(Loopback family, bool listening, int backlog = 16);
    ~BoundSocket();
    BoundSocket(const BoundSocket&) = delete;
    BoundSocket& operator=(const BoundSocket&) = delete;

    [[nodiscard]] std::uint16_t port() const { return m_port; }
    [[nodiscard]] int fd() const { return m_fd; }

private:
    int m_fd = -1;
    std::uint16_t m_port = 0;
};

// Answers every request with a fixed status line, or never answers.
class HttpServer {
public:
    HttpServer(Loopback family, std::string status_line);  // empty: never answers
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    [[nodiscard]] std::uint16_t port() const { return m_socket.port(); }
    [[nodiscard]] int requests() const { return m_requests.load(); }
    [[nodiscard]] std::string last_request();

private:
    void serve();

    BoundSocket m_socket;
    std::string m_status_line;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_requests{0};
    std::mutex m_lock;
    std::string m_last_request;
    std::vector<int> m_held;
    std::thread m_thread;
};

// `openssl s_server` with a self-signed certificate made for this test.
class TlsServer {
public:
    TlsServer(const std::filesystem::path& folder, Loopback family);
    ~TlsServer();
    TlsServer(const TlsServer&) = delete;
    TlsServer& operator=(const TlsServer&) = delete;

    [[nodiscard]] bool ready() const { return m_ready; }
    [[nodiscard]] std::uint16_t port() const { return m_port; }

private:
    pid_t m_pid = -1;
    std::uint16_t m_port = 0;
    bool m_ready = false;
};

// Runs a program to its end with the given arguments; its exit status.
int run_program(const std::string& program, const std::vector<std::string>& arguments);

}  // namespace pelvo::probetest
