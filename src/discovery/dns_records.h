#pragma once

// Typed DNS records asked directly of the system's name server: one UDP
// query each, a TCP retry for a truncated answer, and a strict check that
// the answer belongs to the query.

#include <cstdint>
#include <string>
#include <string_view>
#include <memory>

// Without this ldns defines bool, true and false as macros.
#include <stdbool.h>

#include <ldns/ldns.h>

#include "discovery/curl_fetch.h"
#include "discovery/discovery_report.h"
#include "net/ip_address.h"

namespace pelvo {

inline constexpr std::size_t kMaxDnsAnswerRecords = 64;
inline constexpr int kMaxCnamePasses = 16;
inline constexpr std::size_t kMaxDnsValueCodePoints = 2048;

struct DnsServer {
    IpAddress address;
    std::uint16_t port = 53;
    // "address:port", an IPv6 address in brackets.
    [[nodiscard]] std::string text() const;
};

struct PacketFree {
    void operator()(ldns_pkt* p) const { ldns_pkt_free(p); }
};
using DnsPacket = std::unique_ptr<ldns_pkt, PacketFree>;

struct DnsAnswer {
    DnsPacket packet;
    std::string transport;  // "udp" or "tcp"
};

// The first usable nameserver of a resolv.conf text, or the warning text.
Collected<DnsServer> parse_resolver_config(std::string_view text);
// The same for /etc/resolv.conf.
Collected<DnsServer> read_system_resolver();

// Checks an answer against the query it should belong to.
Collected<DnsPacket> match_dns_response(std::string_view answer, const ldns_pkt& query);

// The dns-record observations of one answer to the question (owner, type),
// following CNAME chains within the answer.
void add_dns_answer_records(DiscoveryReport& report, const ldns_pkt& answer, ldns_rr_type type, std::string_view owner,
                            const DnsServer& server, const std::string& transport, std::string_view scope_domain);

Collected<DnsAnswer> exchange_dns_query(const DnsServer& server, std::string_view owner, ldns_rr_type type);

// Adds dns-record observations for the eight record types of the run.
void query_typed_dns_records(DiscoveryReport& report, std::string_view host, std::string_view scope_domain,
                             const RunClock& clock, const DiscoveryProgress& progress);
void query_typed_dns_records_at(DiscoveryReport& report, const DnsServer& server, std::string_view host,
                                std::string_view scope_domain, const RunClock& clock,
                                const DiscoveryProgress& progress);

}  // namespace pelvo
