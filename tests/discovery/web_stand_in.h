#pragma once

// HTTP(S) and CONNECT-proxy stand-ins for the network tests. The web one
// answers each request path with canned response bytes (headers included)
// and records what was asked.

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "net/ip_address.h"

namespace pelvo::test {

struct TlsIdentity {
    std::string certificate_pem;
    std::string key_pem;
};

class WebStandIn {
public:
    // `responses` maps a request target ("/robots.txt") to the bytes sent
    // back; others get 404.
    WebStandIn(const IpAddress& address, std::uint16_t port, std::optional<TlsIdentity> tls,
               std::map<std::string, std::string> responses);
    ~WebStandIn();
    WebStandIn(const WebStandIn&) = delete;
    WebStandIn& operator=(const WebStandIn&) = delete;

    [[nodiscard]] bool ok() const { return m_listener >= 0; }
    // "GET /path host" per request, in order.
    std::vector<std::string> requests();

private:
    void serve();
    void answer(int client);
    std::optional<TlsIdentity> m_tls;
    void* m_context = nullptr;  // SSL_CTX
    std::map<std::string, std::string> m_responses;
    int m_listener = -1;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    std::mutex m_lock;
    std::vector<std::string> m_requests;
};

class ConnectProxy {
public:
    ConnectProxy(const IpAddress& address, std::uint16_t port);
    ~ConnectProxy();
    ConnectProxy(const ConnectProxy&) = delete;
    ConnectProxy& operator=(const ConnectProxy&) = delete;
    [[nodiscard]] bool ok() const { return m_listener >= 0; }
    // The request lines it was sent ("CONNECT host:443 HTTP/1.1").
    std::vector<std::string> requests();

private:
    void serve();
    void tunnel(int client);
    int m_listener = -1;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    std::mutex m_lock;
    std::vector<std::string> m_requests;
};

// A whole response with the given status line tail, headers and body.
std::string http_response(const std::string& status, const std::string& headers, const std::string& body);

}  // namespace pelvo::test
