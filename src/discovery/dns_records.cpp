/*
 * Asks the system's first usable DNS resolver for a fixed set of record types and turns the
 * answers into report observations. Control runs from reading the resolver configuration, through
 * one UDP exchange per type with TCP when the reply is truncated, to checking the reply against
 * its query and following CNAME links inside it. Functions that can fail hand back an error text,
 * and the query loop turns that into a warning, so one failed type does not stop the others.
 * Nothing is shared between calls except the report passed in.
 */
#include "discovery/dns_records.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

#include "discovery/http_evidence.h"
#include "discovery/text_rules.h"

namespace pelvo {

namespace {

using Clock = std::chrono::steady_clock;
// Bounds the TCP connect and each TCP read. The socket options in set_time_limits carry their own
// two seconds, so a change here alone leaves the UDP wait as it was.
constexpr std::chrono::milliseconds kDnsLimit{2000};
// The largest length a UDP header can state, so recv never cuts a datagram short.
constexpr std::size_t kUdpBuffer = 65535;

// Closes the descriptor on every return path; a failed socket() leaves -1, which is not closed.
// Build it in place: a copy would close the same descriptor twice.
struct Socket {
    int fd = -1;
    ~Socket()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

struct RecordType {
    ldns_rr_type type;
    const char* name;
    bool for_scope;  // asked for the scope domain, else for the host
};
// The order here is the order of the queries, and the index sets the progress figure: A at index 0
// reports 68, SRV at index 7 reports 82. A type missing from this table adds no records even when
// its answer is at hand.
constexpr RecordType kRecordTypes[] = {
    {LDNS_RR_TYPE_A, "A", false},    {LDNS_RR_TYPE_AAAA, "AAAA", false}, {LDNS_RR_TYPE_CNAME, "CNAME", false},
    {LDNS_RR_TYPE_MX, "MX", true},   {LDNS_RR_TYPE_NS, "NS", true},      {LDNS_RR_TYPE_TXT, "TXT", true},
    {LDNS_RR_TYPE_CAA, "CAA", true}, {LDNS_RR_TYPE_SRV, "SRV", false},
};

// The registry's descriptions, not the mnemonics.
std::string rcode_description(int rcode)
{
    switch (rcode) {
    case 0: return "No Error";
    case 1: return "Format Error";
    case 2: return "Server Failure";
    case 3: return "Non-Existent Domain";
    case 4: return "Not Implemented";
    case 5: return "Query Refused";
    case 6: return "Name Exists when it should not";
    case 7: return "RR Set Exists when it should not";
    case 8: return "RR Set that should exist does not";
    case 9: return "Server Not Authoritative for zone";
    case 10: return "Name not contained in zone";
    default: return "Unknown Response Code " + std::to_string(rcode);
    }
}

// ldns_rdf2str allocates the text, so it is copied and then freed here. A null field or a failed
// conversion gives an empty string.
std::string rdf_text(const ldns_rdf* rdf)
{
    if (!rdf)
        return {};
    char* text = ldns_rdf2str(rdf);
    if (!text)
        return {};
    std::string out(text);
    free(text);
    return out;
}

// ldns prints names in absolute form: "example.com." becomes "example.com", and the root "."
// becomes empty.
std::string without_trailing_dots(std::string text)
{
    while (!text.empty() && text.back() == '.')
        text.pop_back();
    return text;
}

// The key for comparing names. DNS names ignore case and may or may not carry the final dot, so
// both sides of a comparison must pass through here.
std::string folded_name(const ldns_rdf* rdf) { return ascii_lower(without_trailing_dots(rdf_text(rdf))); }

// Returns the length that belongs to the family, which bind and connect need in place of the size
// of the whole storage. The port is converted to network order; the address bytes are copied as
// they stand.
socklen_t fill_address(const DnsServer& server, sockaddr_storage& storage)
{
    std::memset(&storage, 0, sizeof storage);
    if (server.address.is_v4()) {
        auto* in = reinterpret_cast<sockaddr_in*>(&storage);
        in->sin_family = AF_INET;
        in->sin_port = htons(server.port);
        std::memcpy(&in->sin_addr, server.address.bytes.data(), 4);
        return sizeof(sockaddr_in);
    }
    auto* in6 = reinterpret_cast<sockaddr_in6*>(&storage);
    in6->sin6_family = AF_INET6;
    in6->sin6_port = htons(server.port);
    std::memcpy(&in6->sin6_addr, server.address.bytes.data(), 16);
    return sizeof(sockaddr_in6);
}

// These limits hold for each single send or recv, not for a whole exchange. When one runs out the
// call fails with EAGAIN.
bool set_time_limits(int fd)
{
    timeval limit{2, 0};
    return ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit) == 0 &&
           ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit) == 0;
}

// A stream socket may take only part of the buffer, hence the loop. MSG_NOSIGNAL turns a closed
// peer into an error return instead of a SIGPIPE that would end the process.
bool write_all(int fd, const std::string& bytes)
{
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

// Exactly `count` bytes, all of them within the time left until `bound`.
bool read_exactly(int fd, std::size_t count, std::string& out, Clock::time_point bound)
{
    out.clear();
    while (out.size() < count) {
        // Rounded up, so that 0.4 ms left still polls for 1 ms instead of counting as no time.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(bound - Clock::now());
        if (left.count() <= 0)
            return false;
        pollfd waiting{fd, POLLIN, 0};
        const int ready = ::poll(&waiting, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        char buffer[4096];
        // Never asks for more than is still missing, so bytes after the wanted count stay in the
        // socket for the next read.
        const ssize_t n = ::recv(fd, buffer, std::min(sizeof buffer, count - out.size()), 0);
        // Readiness may prove false; going round again is bounded because the time left is worked
        // out anew on each turn. A return of 0 means the peer closed early and fails the read.
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0)
            return false;
        out.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
}

// A blocking connect could wait far longer than the limit, so the socket is switched to
// non-blocking and polled. On success the old flags come back, because the later sends rely on
// blocking calls with time limits. After a failure the flags may stay changed, and the caller
// drops the socket.
bool connect_with_limit(int fd, const sockaddr_storage& address, socklen_t length)
{
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0)
        return false;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
        if (errno != EINPROGRESS)
            return false;
        pollfd waiting{fd, POLLOUT, 0};
        int ready = 0;
        do {
            ready = ::poll(&waiting, 1, static_cast<int>(kDnsLimit.count()));
        } while (ready < 0 && errno == EINTR);
        if (ready <= 0)
            return false;
        // Writable only means that the attempt has ended; SO_ERROR tells whether it succeeded.
        int error = 0;
        socklen_t size = sizeof error;
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0)
            return false;
    }
    return ::fcntl(fd, F_SETFL, flags) == 0;
}

std::uint16_t random_id()
{
    std::uint16_t id = 0;
    if (::getrandom(&id, sizeof id, 0) != static_cast<ssize_t>(sizeof id))
        id = static_cast<std::uint16_t>(Clock::now().time_since_epoch().count());
    return id;
}

void add_records(DiscoveryReport& report, const ldns_pkt& answer, const RecordType& type, std::string_view owner,
                 const DnsServer& server, const std::string& transport, std::string_view scope_domain)
{
    const ldns_rr_list* records = ldns_pkt_answer(&answer);
    const std::size_t count = records ? std::min(ldns_rr_list_rr_count(records), kMaxDnsAnswerRecords) : 0;
    std::set<std::string> names = {ascii_lower(without_trailing_dots(std::string(owner)))};
    // A pass follows only the names known when it began, so a chain written
    // in order costs one pass a link like any other.
    for (int pass = 0; pass < kMaxCnamePasses; ++pass) {
        std::set<std::string> found;
        for (std::size_t i = 0; i < count; ++i) {
            const ldns_rr* rr = ldns_rr_list_rr(records, i);
            if (ldns_rr_get_type(rr) != LDNS_RR_TYPE_CNAME || ldns_rr_rd_count(rr) < 1 ||
                !names.contains(folded_name(ldns_rr_owner(rr))))
                continue;
            // A target already known is not new, so a CNAME loop ends the search instead of using
            // up the passes.
            if (std::string target = folded_name(ldns_rr_rdf(rr, 0)); !names.contains(target))
                found.insert(std::move(target));
        }
        if (found.empty())
            break;
        names.merge(found);
    }
    for (std::size_t i = 0; i < count; ++i) {
        const ldns_rr* rr = ldns_rr_list_rr(records, i);
        const ldns_rr_type rr_type = ldns_rr_get_type(rr);
        // CNAMEs are kept whatever type was asked, so the answers for A and AAAA can each report
        // the same link.
        if ((rr_type != type.type && rr_type != LDNS_RR_TYPE_CNAME) ||
            !names.contains(folded_name(ldns_rr_owner(rr))))
            continue;
        std::string value;
        // Fields are joined by one blank: an MX record reads "10 mail.example.com.". The final dot
        // stays in the value, though it is removed from the owner.
        for (std::size_t k = 0; k < ldns_rr_rd_count(rr); ++k) {
            if (k > 0)
                value += ' ';
            value += rdf_text(ldns_rr_rdf(rr, k));
        }
        value = cut_to_code_points(value, kMaxDnsValueCodePoints);
        const std::string record_owner = without_trailing_dots(rdf_text(ldns_rr_owner(rr)));
        const char* record_type = rr_type == LDNS_RR_TYPE_CNAME ? "CNAME" : type.name;
        nlohmann::ordered_json evidence;
        evidence["version"] = 1;
        evidence["owner"] = record_owner;
        evidence["record_type"] = record_type;
        evidence["value"] = value;
        evidence["ttl_seconds"] = ldns_rr_ttl(rr);
        evidence["resolver"] = server.text();
        evidence["transport"] = transport;
        // No signature is checked in this exchange, so this is a constant.
        evidence["dnssec_validated"] = false;
        // With the replace handler, bytes that are not valid UTF-8 become replacement characters;
        // by default dump would throw on them.
        push_observation(report,
                         new_report_observation("dns-record", record_owner + " " + record_type + " " + value, "system-dns",
                                                evidence.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                                                80));
        if (rr_type == LDNS_RR_TYPE_CNAME && ldns_rr_rd_count(rr) >= 1) {
            const std::string target = without_trailing_dots(rdf_text(ldns_rr_rdf(rr, 0)));
            record_referenced_host(report, scope_domain, "https://" + target, "dns-cname", record_owner);
        }
    }
}

}  // namespace

void add_dns_answer_records(DiscoveryReport& report, const ldns_pkt& answer, ldns_rr_type type, std::string_view owner,
                            const DnsServer& server, const std::string& transport, std::string_view scope_domain)
{
    for (const auto& known : kRecordTypes) {
        if (known.type == type)
            return add_records(report, answer, known, owner, server, transport, scope_domain);
    }
}

std::string DnsServer::text() const
{
    const std::string port_text = std::to_string(port);
    return address.is_v4() ? address.text() + ":" + port_text : "[" + address.text() + "]:" + port_text;
}

// The first usable nameserver line wins and later ones are not kept as a fallback. Lines that do
// not parse are skipped, not reported.
Collected<DnsServer> parse_resolver_config(std::string_view text)
{
    std::string_view rest = text;
    while (!rest.empty()) {
        std::string_view line = pelvo::text::take_line(rest);
        if (!line.starts_with("nameserver"))
            continue;
        const std::string_view after = trim_ascii_space(line.substr(10));
        // Cuts at the first blank, so words after the address are ignored; with no blank the whole
        // rest is taken.
        const std::string_view entry = after.substr(0, after.find_first_of(" \t"));
        const auto address = parse_ip_address(entry);
        if (!address)
            continue;
        const bool unspecified = std::all_of(address->bytes.begin(), address->bytes.begin() + address->size(),
                                             [](std::uint8_t b) { return b == 0; });
        // IPv4 multicast is 224 to 239 in the first byte: 239 is 0xEF, and masked with 0xF0 it
        // gives 0xE0. For IPv6 it is a first byte of 0xFF.
        const bool multicast = address->is_v4() ? (address->bytes[0] & 0xF0) == 0xE0 : address->bytes[0] == 0xFF;
        if (unspecified || multicast)
            continue;
        return DnsServer{*address, 53};
    }
    return std::unexpected("No usable system DNS resolver; OS address lookups remain available");
}

Collected<DnsServer> read_system_resolver()
{
    std::ifstream file("/etc/resolv.conf", std::ios::binary);
    if (!file)
        return std::unexpected("Cannot read system DNS resolver configuration");
    // A resolver file is small; anything past 64 KiB is not read.
    std::string text(65536, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer sets the fail and eof bits, which is the normal case here;
    // only bad() means a real read error.
    if (file.bad())
        return std::unexpected("Cannot read system DNS resolver configuration");
    text.resize(static_cast<std::size_t>(file.gcount()));
    return parse_resolver_config(text);
}

// Accepts a reply only if its id, opcode and questions equal those of the query. NXDOMAIN passes
// as a valid answer, which the query loop then handles; other error codes become an error text.
// The truncated flag is left to the caller.
Collected<DnsPacket> match_dns_response(std::string_view answer, const ldns_pkt& query)
{
    ldns_pkt* decoded = nullptr;
    if (ldns_wire2pkt(&decoded, reinterpret_cast<const uint8_t*>(answer.data()), answer.size()) != LDNS_STATUS_OK ||
        !decoded)
        return std::unexpected("Invalid DNS response");
    // Takes ownership at once, so the early returns below free the decoded packet.
    DnsPacket packet(decoded);
    const char* mismatch = "DNS response did not match its transaction and question";
    if (ldns_pkt_id(decoded) != ldns_pkt_id(&query) || !ldns_pkt_qr(decoded) ||
        ldns_pkt_get_opcode(decoded) != ldns_pkt_get_opcode(&query) ||
        ldns_pkt_qdcount(decoded) != ldns_pkt_qdcount(&query))
        return std::unexpected(mismatch);
    const ldns_rr_list* asked = ldns_pkt_question(&query);
    const ldns_rr_list* answered = ldns_pkt_question(decoded);
    const std::size_t questions = ldns_pkt_qdcount(&query);
    // The header's count and the parsed list are separate things; both must agree before the loop
    // indexes the lists.
    if (ldns_rr_list_rr_count(asked) != questions || !answered || ldns_rr_list_rr_count(answered) != questions)
        return std::unexpected(mismatch);
    for (std::size_t i = 0; i < questions; ++i) {
        const ldns_rr* a = ldns_rr_list_rr(asked, i);
        const ldns_rr* b = ldns_rr_list_rr(answered, i);
        if (ldns_rr_get_type(a) != ldns_rr_get_type(b) || ldns_rr_get_class(a) != ldns_rr_get_class(b) ||
            folded_name(ldns_rr_owner(a)) != folded_name(ldns_rr_owner(b)))
            return std::unexpected(mismatch);
    }
    const int rcode = ldns_pkt_get_rcode(decoded);
    if (rcode != LDNS_RCODE_NOERROR && rcode != LDNS_RCODE_NXDOMAIN)
        return std::unexpected("DNS resolver returned " + rcode_description(rcode));
    return packet;
}

// Only a matching reply with the truncated flag goes on to TCP; a UDP failure of another kind ends
// the query with its error.
Collected<DnsAnswer> exchange_dns_query(const DnsServer& server, std::string_view owner, ldns_rr_type type)
{
    ldns_rdf* name = nullptr;
    const std::string owner_text(owner);
    if (ldns_str2rdf_dname(&name, owner_text.c_str()) != LDNS_STATUS_OK || !name)
        return std::unexpected("Invalid DNS owner");
    // The packet takes over the name without copying it, so the name must not be freed here.
    DnsPacket query(ldns_pkt_query_new(name, type, LDNS_RR_CLASS_IN, LDNS_RD));
    if (!query)
        return std::unexpected("Cannot encode DNS query");
    // Must come before encoding, since the reply is compared with this id.
    ldns_pkt_set_id(query.get(), random_id());
    uint8_t* wire = nullptr;
    size_t wire_size = 0;
    if (ldns_pkt2wire(&wire, query.get(), &wire_size) != LDNS_STATUS_OK || !wire)
        return std::unexpected("Cannot encode DNS query");
    const std::string encoded(reinterpret_cast<const char*>(wire), wire_size);
    free(wire);

    sockaddr_storage address{};
    const socklen_t address_size = fill_address(server, address);
    const int family = server.address.is_v4() ? AF_INET : AF_INET6;
    {
        Socket udp{::socket(family, SOCK_DGRAM | SOCK_CLOEXEC, 0)};
        // Wildcard address and port 0, so the kernel picks the local port. The connect that
        // follows makes it deliver datagrams from the resolver's address only.
        sockaddr_storage any{};
        any.ss_family = static_cast<sa_family_t>(family);
        if (udp.fd < 0 || ::bind(udp.fd, reinterpret_cast<sockaddr*>(&any), address_size) != 0)
            return std::unexpected("Cannot open DNS socket");
        if (::connect(udp.fd, reinterpret_cast<sockaddr*>(&address), address_size) != 0)
            return std::unexpected("Cannot connect to system DNS resolver");
        if (!set_time_limits(udp.fd))
            return std::unexpected("Cannot set DNS timeout");
        if (::send(udp.fd, encoded.data(), encoded.size(), 0) != static_cast<ssize_t>(encoded.size()))
            return std::unexpected("Cannot send DNS query");
        std::string received(kUdpBuffer, '\0');
        ssize_t n = -1;
        do {
            n = ::recv(udp.fd, received.data(), received.size(), 0);
        } while (n < 0 && errno == EINTR);
        if (n < 0)
            return std::unexpected("System DNS query timed out or failed");
        received.resize(static_cast<std::size_t>(n));
        auto matched = match_dns_response(received, *query);
        if (!matched)
            return std::unexpected(matched.error());
        if (!ldns_pkt_tc(matched->get()))
            return DnsAnswer{std::move(*matched), "udp"};
    }

    Socket tcp{::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0)};
    if (tcp.fd < 0 || !connect_with_limit(tcp.fd, address, address_size))
        return std::unexpected("Truncated DNS response; TCP fallback failed");
    if (!set_time_limits(tcp.fd))
        return std::unexpected("Cannot set DNS timeout");
    std::string framed;
    // DNS over TCP puts a two-byte length, high byte first, before each message: 300 bytes are
    // sent as 1 and 44.
    framed += static_cast<char>((encoded.size() >> 8) & 0xFF);
    framed += static_cast<char>(encoded.size() & 0xFF);
    framed += encoded;
    if (!write_all(tcp.fd, framed))
        return std::unexpected("DNS TCP write failed");
    std::string length;
    if (!read_exactly(tcp.fd, 2, length, Clock::now() + kDnsLimit))
        return std::unexpected("DNS TCP length unavailable");
    // The unsigned casts keep bytes above 127 from turning negative: 0x01 0x90 gives 256 + 144 =
    // 400.
    const std::size_t size = (static_cast<unsigned char>(length[0]) << 8) | static_cast<unsigned char>(length[1]);
    std::string received;
    if (!read_exactly(tcp.fd, size, received, Clock::now() + kDnsLimit))
        return std::unexpected("DNS TCP read failed");
    auto matched = match_dns_response(received, *query);
    if (!matched)
        return std::unexpected(matched.error());
    if (ldns_pkt_tc(matched->get()))
        return std::unexpected("DNS TCP response was truncated");
    return DnsAnswer{std::move(*matched), "tcp"};
}

// The deadline is checked between types, so an exchange already begun runs to its own limits.
void query_typed_dns_records_at(DiscoveryReport& report, const DnsServer& server, std::string_view host,
                                std::string_view scope_domain, const RunClock& clock,
                                const DiscoveryProgress& progress)
{
    for (std::size_t i = 0; i < std::size(kRecordTypes); ++i) {
        const RecordType& type = kRecordTypes[i];
        if (clock.deadline_passed())
            return;
        if (progress)
            progress(68 + 2 * static_cast<int>(i), std::string("Reading ") + type.name + " records...");
        const std::string_view owner = type.for_scope ? scope_domain : host;
        auto answer = exchange_dns_query(server, owner, type.type);
        if (!answer) {
            push_warning(report, std::string("DNS ") + type.name + ": " + answer.error());
            continue;
        }
        // A name that does not exist is an ordinary result, so it leaves no warning.
        if (ldns_pkt_get_rcode(answer->packet.get()) == LDNS_RCODE_NXDOMAIN)
            continue;
        add_dns_answer_records(report, *answer->packet, type.type, owner, server, answer->transport, scope_domain);
    }
}

// Without a usable resolver the report gets a single warning and no query is sent.
void query_typed_dns_records(DiscoveryReport& report, std::string_view host, std::string_view scope_domain,
                             const RunClock& clock, const DiscoveryProgress& progress)
{
    const auto server = read_system_resolver();
    if (!server) {
        push_warning(report, server.error());
        return;
    }
    query_typed_dns_records_at(report, *server, host, scope_domain, clock, progress);
}

}  // namespace pelvo
