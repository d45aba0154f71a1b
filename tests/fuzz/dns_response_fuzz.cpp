// A name server's answer to one of the run's questions, matched and turned
// into observations.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "discovery/dns_records.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The question the seeds answer: A of shop.example.com, id from the input
    // so the fuzzer gets past the match.
    ldns_rdf* owner = nullptr;
    ldns_str2rdf_dname(&owner, "shop.example.com");
    pelvo::DnsPacket query(ldns_pkt_query_new(owner, LDNS_RR_TYPE_A, LDNS_RR_CLASS_IN, LDNS_RD));
    if (size >= 2)
        ldns_pkt_set_id(query.get(), static_cast<std::uint16_t>((data[0] << 8) | data[1]));
    auto answer = pelvo::match_dns_response(bytes, *query);
    if (!answer)
        return 0;
    pelvo::DiscoveryReport report;
    report.host = "shop.example.com";
    const pelvo::DnsServer server{*pelvo::parse_ip_address("127.0.0.1"), 53};
    for (const auto type : {LDNS_RR_TYPE_A, LDNS_RR_TYPE_TXT, LDNS_RR_TYPE_CAA, LDNS_RR_TYPE_SRV})
        pelvo::add_dns_answer_records(report, **answer, type, "shop.example.com", server, "udp", "example.com");
    return 0;
}
