#include "dns_responder.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace pelvo::test {

namespace {

socklen_t fill(const IpAddress& address, std::uint16_t port, sockaddr_storage& storage)
{
    std::memset(&storage, 0, sizeof storage);
    if (address.is_v4()) {
        auto* in = reinterpret_cast<sockaddr_in*>(&storage);
        in->sin_family = AF_INET;
        in->sin_port = htons(port);
        std::memcpy(&in->sin_addr, address.bytes.data(), 4);
        return sizeof(sockaddr_in);
    }
    auto* in6 = reinterpret_cast<sockaddr_in6*>(&storage);
    in6->sin6_family = AF_INET6;
    in6->sin6_port = htons(port);
    std::memcpy(&in6->sin6_addr, address.bytes.data(), 16);
    return sizeof(sockaddr_in6);
}

bool wait_readable(int fd, const std::atomic<bool>& stop)
{
    while (!stop.load()) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 20) > 0)
            return true;
    }
    return false;
}

bool read_full(int fd, std::size_t count, std::string& out)
{
    out.clear();
    char buffer[4096];
    while (out.size() < count) {
        const ssize_t n = ::recv(fd, buffer, std::min(sizeof buffer, count - out.size()), 0);
        if (n <= 0)
            return false;
        out.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

DnsResponder::DnsResponder(const IpAddress& address, std::uint16_t port, Handler handler)
    : m_handler(std::move(handler))
{
    const int family = address.is_v4() ? AF_INET : AF_INET6;
    sockaddr_storage storage{};
    socklen_t size = fill(address, port, storage);
    m_udp = ::socket(family, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (m_udp < 0 || ::bind(m_udp, reinterpret_cast<sockaddr*>(&storage), size) != 0)
        return;
    sockaddr_storage bound{};
    socklen_t bound_size = sizeof bound;
    ::getsockname(m_udp, reinterpret_cast<sockaddr*>(&bound), &bound_size);
    m_port = ntohs(family == AF_INET ? reinterpret_cast<sockaddr_in*>(&bound)->sin_port
                                     : reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port);
    size = fill(address, m_port, storage);
    m_tcp = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int one = 1;
    ::setsockopt(m_tcp, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (m_tcp < 0 || ::bind(m_tcp, reinterpret_cast<sockaddr*>(&storage), size) != 0 || ::listen(m_tcp, 16) != 0)
        return;
    m_ok = true;
    m_udp_thread = std::thread([this] { serve_udp(); });
    m_tcp_thread = std::thread([this] { serve_tcp(); });
}

DnsResponder::~DnsResponder()
{
    m_stop = true;
    if (m_udp_thread.joinable())
        m_udp_thread.join();
    if (m_tcp_thread.joinable())
        m_tcp_thread.join();
    if (m_udp >= 0)
        ::close(m_udp);
    if (m_tcp >= 0)
        ::close(m_tcp);
}

void DnsResponder::serve_udp()
{
    std::string buffer(65535, '\0');
    while (wait_readable(m_udp, m_stop)) {
        sockaddr_storage peer{};
        socklen_t peer_size = sizeof peer;
        const ssize_t n = ::recvfrom(m_udp, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&peer), &peer_size);
        if (n <= 0)
            continue;
        ++udp_queries;
        const std::string answer = m_handler(buffer.substr(0, static_cast<std::size_t>(n)), false);
        if (!answer.empty())
            ::sendto(m_udp, answer.data(), answer.size(), 0, reinterpret_cast<sockaddr*>(&peer), peer_size);
    }
}

void DnsResponder::serve_tcp()
{
    while (wait_readable(m_tcp, m_stop)) {
        const int client = ::accept4(m_tcp, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        std::string length;
        std::string query;
        if (read_full(client, 2, length) &&
            read_full(client, (static_cast<unsigned char>(length[0]) << 8) | static_cast<unsigned char>(length[1]), query)) {
            ++tcp_queries;
            const std::string answer = m_handler(query, true);
            if (!answer.empty()) {
                std::string framed;
                framed += static_cast<char>(answer.size() >> 8);
                framed += static_cast<char>(answer.size() & 0xFF);
                framed += answer;
                ::send(client, framed.data(), framed.size(), MSG_NOSIGNAL);
            }
        }
        ::close(client);
    }
}

Question question_of(const std::string& query)
{
    ldns_pkt* packet = nullptr;
    Question q;
    if (ldns_wire2pkt(&packet, reinterpret_cast<const uint8_t*>(query.data()), query.size()) != LDNS_STATUS_OK)
        return q;
    const ldns_rr* rr = ldns_rr_list_rr(ldns_pkt_question(packet), 0);
    if (rr) {
        char* name = ldns_rdf2str(ldns_rr_owner(rr));
        q.name = name;
        free(name);
        q.type = ldns_rr_get_type(rr);
    }
    ldns_pkt_free(packet);
    return q;
}

std::string make_answer(const std::string& query, const AnswerShape& shape)
{
    ldns_pkt* packet = nullptr;
    if (ldns_wire2pkt(&packet, reinterpret_cast<const uint8_t*>(query.data()), query.size()) != LDNS_STATUS_OK)
        return {};
    ldns_pkt_set_qr(packet, true);
    ldns_pkt_set_ra(packet, true);
    ldns_pkt_set_rcode(packet, static_cast<uint8_t>(shape.rcode));
    ldns_pkt_set_tc(packet, shape.truncated);
    ldns_pkt_set_id(packet, static_cast<uint16_t>(ldns_pkt_id(packet) + shape.id_delta));
    if (!shape.question_name.empty()) {
        ldns_rr* q = ldns_rr_list_rr(ldns_pkt_question(packet), 0);
        ldns_rdf* name = nullptr;
        ldns_str2rdf_dname(&name, shape.question_name.c_str());
        ldns_rdf_deep_free(ldns_rr_owner(q));
        ldns_rr_set_owner(q, name);
    }
    for (const auto& line : shape.records) {
        ldns_rr* rr = nullptr;
        if (ldns_rr_new_frm_str(&rr, line.c_str(), 0, nullptr, nullptr) == LDNS_STATUS_OK)
            ldns_pkt_push_rr(packet, LDNS_SECTION_ANSWER, rr);
    }
    uint8_t* wire = nullptr;
    size_t size = 0;
    std::string out;
    if (ldns_pkt2wire(&wire, packet, &size) == LDNS_STATUS_OK)
        out.assign(reinterpret_cast<char*>(wire), size);
    free(wire);
    ldns_pkt_free(packet);
    return out;
}

}  // namespace pelvo::test
