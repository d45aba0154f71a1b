/*
 * Serves canned HTTP or HTTPS replies and relays CONNECT tunnels, each class on one listener with
 * one background thread. A constructor opens the listener and starts the thread only if that
 * worked. The thread polls the listener and a stop flag, and handles one client to the end before
 * it accepts the next. Request lines are stored under a mutex, so a test can read them while the
 * thread runs. Destructors set the flag and join before they close the listener or free the TLS
 * context, because the thread uses both until it returns.
 */
#include "web_stand_in.h"

#include <netdb.h>
#include <netinet/in.h>
#include <openssl/bio.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace pelvo::test {

namespace {

// Returns a listening descriptor that the caller must close, or -1 when any of socket, bind or
// listen failed, in which case nothing stays open.
int listen_on(const IpAddress& address, std::uint16_t port)
{
    sockaddr_storage storage{};
    socklen_t size = 0;
    if (address.is_v4()) {
        auto* in = reinterpret_cast<sockaddr_in*>(&storage);
        in->sin_family = AF_INET;
        in->sin_port = htons(port);
        // The address bytes are copied unswapped and so must already be in network order; only the
        // port is converted.
        std::memcpy(&in->sin_addr, address.bytes.data(), 4);
        size = sizeof(sockaddr_in);
    } else {
        auto* in6 = reinterpret_cast<sockaddr_in6*>(&storage);
        in6->sin6_family = AF_INET6;
        in6->sin6_port = htons(port);
        std::memcpy(&in6->sin6_addr, address.bytes.data(), 16);
        size = sizeof(sockaddr_in6);
    }
    const int fd = ::socket(storage.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Lets a later test bind the same port while old connections still sit in TIME_WAIT. It has to
    // be set before bind.
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&storage), size) != 0 || ::listen(fd, 32) != 0) {
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    return fd;
}

// Waits in short steps so that a set stop flag is noticed within about step_ms. True means poll
// reported some event, which may be an error, so the accept that follows can still fail.
bool readable(int fd, const std::atomic<bool>& stop, int step_ms = 20)
{
    while (!stop.load()) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, step_ms) > 0)
            return true;
    }
    return false;
}

// Reads up to the end of a request head, at most 16 KiB.
template <typename Read>
std::string read_head(Read read)
{
    std::string head;
    char buffer[1024];
    // No new read starts once 16384 bytes are held; one begun just below that can add up to 1024
    // more. Bytes after the blank line may be included.
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 16384) {
        const int n = read(buffer, sizeof buffer);
        // End of stream, a receive timeout and an error all end the loop, and the caller gets the
        // partial head.
        if (n <= 0)
            break;
        head.append(buffer, static_cast<std::size_t>(n));
    }
    return head;
}

// Matches the name with exact case and a single space after the colon. The leading line break
// keeps it from matching in the request line or inside another value; the 4 added below covers
// that break and ": ". A missing header gives an empty string.
std::string header_value(const std::string& head, const std::string& name)
{
    const auto at = head.find("\r\n" + name + ": ");
    if (at == std::string::npos)
        return {};
    const auto start = at + name.size() + 4;
    return head.substr(start, head.find("\r\n", start) - start);
}

}  // namespace

// Each line in `headers` must bring its own CRLF, because Content-Length is appended straight
// after it.
std::string http_response(const std::string& status, const std::string& headers, const std::string& body)
{
    return "HTTP/1.1 " + status + "\r\n" + headers + "Content-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

WebStandIn::WebStandIn(const IpAddress& address, std::uint16_t port, std::optional<TlsIdentity> tls,
                       std::map<std::string, std::string> responses)
    : m_tls(std::move(tls)), m_responses(std::move(responses))
{
    if (m_tls) {
        SSL_CTX* context = SSL_CTX_new(TLS_server_method());
        BIO* cert_bio = BIO_new_mem_buf(m_tls->certificate_pem.data(), static_cast<int>(m_tls->certificate_pem.size()));
        X509* certificate = PEM_read_bio_X509(cert_bio, nullptr, nullptr, nullptr);
        BIO* key_bio = BIO_new_mem_buf(m_tls->key_pem.data(), static_cast<int>(m_tls->key_pem.size()));
        EVP_PKEY* key = PEM_read_bio_PrivateKey(key_bio, nullptr, nullptr, nullptr);
        // The context takes its own references to the certificate and key, so the local ones are
        // released below.
        SSL_CTX_use_certificate(context, certificate);
        SSL_CTX_use_PrivateKey(context, key);
        X509_free(certificate);
        EVP_PKEY_free(key);
        BIO_free(cert_bio);
        BIO_free(key_bio);
        m_context = context;
    }
    // The context is set before the thread starts and not changed while it runs, so serve() and
    // answer() read it without the lock.
    m_listener = listen_on(address, port);
    if (m_listener >= 0)
        m_thread = std::thread([this] { serve(); });
}

WebStandIn::~WebStandIn()
{
    // An idle thread sees this within one poll step; a client already being answered is finished
    // first, so the join can take longer.
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_listener >= 0)
        ::close(m_listener);
    if (m_context)
        SSL_CTX_free(static_cast<SSL_CTX*>(m_context));
}

std::vector<std::string> WebStandIn::requests()
{
    // The copy is made under the lock, so later requests do not change what the caller holds.
    std::lock_guard guard(m_lock);
    return m_requests;
}

void WebStandIn::serve()
{
    // One connection at a time: curl makes one request per run.
    while (readable(m_listener, m_stop)) {
        const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        // Without a receive limit, a client that connects and stays silent would block this loop,
        // and with it the join in the destructor.
        timeval limit{5, 0};
        ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        answer(client);
        ::close(client);
    }
}

// Handles one request on an accepted socket and leaves closing it to serve().
void WebStandIn::answer(int client)
{
    SSL* ssl = nullptr;
    if (m_context) {
        ssl = SSL_new(static_cast<SSL_CTX*>(m_context));
        SSL_set_fd(ssl, client);
        // A failed handshake returns before anything is recorded, so requests() does not show it.
        if (SSL_accept(ssl) != 1) {
            SSL_free(ssl);
            return;
        }
    }
    const auto read = [&](char* buffer, int size) { return ssl ? SSL_read(ssl, buffer, size) : static_cast<int>(::recv(client, buffer, static_cast<std::size_t>(size), 0)); };
    const std::string head = read_head(read);
    const auto first_space = head.find(' ');
    const auto second_space = head.find(' ', first_space + 1);
    // For "GET /robots.txt HTTP/1.1" the spaces are at 3 and 15, so 11 characters from index 4 are
    // taken. An empty head gives an empty target and is still recorded.
    const std::string target =
        first_space == std::string::npos ? std::string() : head.substr(first_space + 1, second_space - first_space - 1);
    {
        // Recorded before the reply goes out, so a client that has its answer can count on finding
        // its request in the list.
        std::lock_guard guard(m_lock);
        m_requests.push_back(head.substr(0, first_space) + " " + target + " " + header_value(head, "Host"));
    }
    // The target is compared whole, so a query string is part of the key.
    const auto found = m_responses.find(target);
    const std::string reply = found != m_responses.end() ? found->second : http_response("404 Not Found", "", "missing");
    std::size_t sent = 0;
    while (sent < reply.size()) {
        const int chunk = static_cast<int>(std::min<std::size_t>(reply.size() - sent, 16384));
        // Either call may take fewer bytes than offered, so `sent` moves by the returned count.
        // MSG_NOSIGNAL turns a closed peer into an error instead of a SIGPIPE that would end the
        // test program.
        const int n = ssl ? SSL_write(ssl, reply.data() + sent, chunk)
                          : static_cast<int>(::send(client, reply.data() + sent, static_cast<std::size_t>(chunk), MSG_NOSIGNAL));
        if (n <= 0)
            break;
        sent += static_cast<std::size_t>(n);
    }
    if (ssl) {
        // Sends the TLS close notice. SSL_free does not close a descriptor given through
        // SSL_set_fd, so serve() still has to.
        SSL_shutdown(ssl);
        SSL_free(ssl);
    }
}

ConnectProxy::ConnectProxy(const IpAddress& address, std::uint16_t port)
{
    m_listener = listen_on(address, port);
    if (m_listener >= 0)
        m_thread = std::thread([this] { serve(); });
}

ConnectProxy::~ConnectProxy()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_listener >= 0)
        ::close(m_listener);
}

std::vector<std::string> ConnectProxy::requests()
{
    std::lock_guard guard(m_lock);
    return m_requests;
}

void ConnectProxy::serve()
{
    while (readable(m_listener, m_stop)) {
        const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        // Runs until the tunnel ends; other clients wait in the listen backlog meanwhile.
        tunnel(client);
        ::close(client);
    }
}

void ConnectProxy::tunnel(int client)
{
    const std::string head = read_head([&](char* b, int n) { return static_cast<int>(::recv(client, b, static_cast<std::size_t>(n), 0)); });
    const std::string line = head.substr(0, head.find("\r\n"));
    {
        // Stored before any check, so refused and unreachable requests are listed too.
        std::lock_guard guard(m_lock);
        m_requests.push_back(line);
    }
    if (!line.starts_with("CONNECT "))
        return;
    // 8 is the length of "CONNECT ". For "CONNECT host:443 HTTP/1.1" the next space is at 16,
    // which leaves "host:443"; the last colon then splits off the port.
    const std::string authority = line.substr(8, line.find(' ', 8) - 8);
    const auto colon = authority.rfind(':');
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(authority.substr(0, colon).c_str(), authority.substr(colon + 1).c_str(), &hints, &found) != 0)
        return;
    // Only the first address found is tried. On failure the client gets no reply, just a closed
    // connection.
    const int upstream = ::socket(found->ai_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool connected = upstream >= 0 && ::connect(upstream, found->ai_addr, found->ai_addrlen) == 0;
    ::freeaddrinfo(found);
    if (!connected) {
        if (upstream >= 0)
            ::close(upstream);
        return;
    }
    const std::string ok = "HTTP/1.1 200 Connection established\r\n\r\n";
    ::send(client, ok.data(), ok.size(), MSG_NOSIGNAL);
    char buffer[16384];
    for (;;) {
        pollfd both[2] = {{client, POLLIN, 0}, {upstream, POLLIN, 0}};
        // Five seconds without traffic in either direction end the tunnel.
        if (::poll(both, 2, 5000) <= 0)
            break;
        bool closed = false;
        for (int i = 0; i < 2 && !closed; ++i) {
            // Hang-ups and errors are let through as well, so that recv reports them and the loop
            // ends.
            if (!(both[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            const ssize_t n = ::recv(both[i].fd, buffer, sizeof buffer, 0);
            // `1 - i` is the opposite side. End of stream, an error or a short send on either side
            // ends both directions.
            if (n <= 0 || ::send(both[1 - i].fd, buffer, static_cast<std::size_t>(n), MSG_NOSIGNAL) != n)
                closed = true;
        }
        if (closed)
            break;
    }
    ::close(upstream);
}

}  // namespace pelvo::test
