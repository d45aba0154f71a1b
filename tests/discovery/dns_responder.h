#pragma once

// A small DNS responder for tests: UDP and TCP on one port, answers made
// by a handler from the query's bytes.

#include <stdbool.h>

#include <ldns/ldns.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "net/ip_address.h"

namespace pelvo::test {

class DnsResponder {
public:
    // The answer's bytes, or empty to stay silent.
    using Handler = std::function<std::string(const std::string& query, bool tcp)>;

    // Port 0 picks a free port for both transports.
    DnsResponder(const IpAddress& address, std::uint16_t port, Handler handler);
    ~DnsResponder();
    DnsResponder(const DnsResponder&) = delete;
    DnsResponder& operator=(const DnsResponder&) = delete;

    [[nodiscard]] std::uint16_t port() const { return m_port; }
    [[nodiscard]] bool ok() const { return m_ok; }
    std::atomic<int> udp_queries{0};
    std::atomic<int> tcp_queries{0};

private:
    void serve_udp();
    void serve_tcp();
    Handler m_handler;
    int m_udp = -1;
    int m_tcp = -1;
    std::uint16_t m_port = 0;
    bool m_ok = false;
    std::atomic<bool> m_stop{false};
    std::thread m_udp_thread;
    std::thread m_tcp_thread;
};

struct AnswerShape {
    std::vector<std::string> records;  // master-file lines, e.g. "a.example.com. 300 IN A 192.0.3.1"
    int rcode = 0;
    bool truncated = false;
    int id_delta = 0;            // added to the query's id
    std::string question_name;   // replaces the question's name when set
};

// An answer to a query's bytes in the given shape.
std::string make_answer(const std::string& query, const AnswerShape& shape);

// The question of a query: name (as written, with its dot) and type.
struct Question {
    std::string name;
    ldns_rr_type type = LDNS_RR_TYPE_A;
};
Question question_of(const std::string& query);

}  // namespace pelvo::test
