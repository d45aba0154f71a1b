#pragma once

// The calls into the libraries that only discovery, updates, host
// collections and table imports use: DNS messages (ldns), certificates,
// signatures and hashes (libcrypto), the public-suffix list (libpsl) and the
// zip container (libzip). They live in the module `pelvo_outside`
// (outside/module), which `outside_calls()` (outside/outside_loader.h)
// loads the first time one of them runs, so a start maps none of these
// libraries. Most entries are the library's own functions; the few that
// need its macros or several of its objects are small wrappers.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Without this ldns defines bool, true and false as macros.
#include <stdbool.h>

#include <ldns/ldns.h>
#include <openssl/evp.h>
#include <zip.h>

namespace pelvo {

// What discovery records of a leaf certificate (DER).
struct LeafCertificateFacts {
    enum class Status { Read, InvalidCertificate, TrailingData, InvalidSan };
    Status status = Status::Read;
    // The DNS names among the first `max_san_entries` subject alternative
    // names, as stored.
    std::vector<std::string> dns_names;
    std::string issuer;
    std::string subject;
    std::string not_after_utc;  // "YYYY-MM-DD hh:mm:ss", empty when unreadable
    std::string not_before_utc;
    std::string serial;  // the DER content octets in hex pairs, sign byte included
};

// Changes whenever the table does, so a module of another build is refused.
inline constexpr std::uint32_t kOutsideCallsVersion = 1;

// The module's one entry, `extern "C" const OutsideCalls* pelvo_outside_calls()`.
inline constexpr const char* kOutsideEntryName = "pelvo_outside_calls";

struct OutsideCalls {
    std::uint32_t version;
    std::uint32_t size;

    // libpsl: the registrable domain under Debian's list (the built-in one
    // when the file is missing), or the host itself when it is a suffix.
    std::string (*registrable_domain)(std::string_view host);

    // libcrypto
    bool (*verify_ed25519)(const unsigned char* key, std::size_t key_size, std::string_view message,
                           std::string_view signature);
    LeafCertificateFacts (*read_leaf_certificate)(std::string_view der, std::size_t max_san_entries);
    decltype(&::EVP_MD_CTX_new) EVP_MD_CTX_new;
    decltype(&::EVP_MD_CTX_free) EVP_MD_CTX_free;
    decltype(&::EVP_sha256) EVP_sha256;
    decltype(&::EVP_DigestInit_ex) EVP_DigestInit_ex;
    decltype(&::EVP_DigestUpdate) EVP_DigestUpdate;
    decltype(&::EVP_DigestFinal_ex) EVP_DigestFinal_ex;

    // ldns
    decltype(&::ldns_pkt_free) ldns_pkt_free;
    decltype(&::ldns_pkt2wire) ldns_pkt2wire;
    decltype(&::ldns_wire2pkt) ldns_wire2pkt;
    decltype(&::ldns_pkt_query_new) ldns_pkt_query_new;
    decltype(&::ldns_str2rdf_dname) ldns_str2rdf_dname;
    decltype(&::ldns_pkt_answer) ldns_pkt_answer;
    decltype(&::ldns_pkt_question) ldns_pkt_question;
    decltype(&::ldns_pkt_get_opcode) ldns_pkt_get_opcode;
    decltype(&::ldns_pkt_get_rcode) ldns_pkt_get_rcode;
    decltype(&::ldns_pkt_id) ldns_pkt_id;
    decltype(&::ldns_pkt_set_id) ldns_pkt_set_id;
    decltype(&::ldns_pkt_qdcount) ldns_pkt_qdcount;
    decltype(&::ldns_pkt_qr) ldns_pkt_qr;
    decltype(&::ldns_pkt_tc) ldns_pkt_tc;
    decltype(&::ldns_rdf2str) ldns_rdf2str;
    decltype(&::ldns_rr_list_rr_count) ldns_rr_list_rr_count;
    decltype(&::ldns_rr_list_rr) ldns_rr_list_rr;
    decltype(&::ldns_rr_get_type) ldns_rr_get_type;
    decltype(&::ldns_rr_get_class) ldns_rr_get_class;
    decltype(&::ldns_rr_owner) ldns_rr_owner;
    decltype(&::ldns_rr_rd_count) ldns_rr_rd_count;
    decltype(&::ldns_rr_rdf) ldns_rr_rdf;
    decltype(&::ldns_rr_ttl) ldns_rr_ttl;

    // libzip
    decltype(&::zip_error_init) zip_error_init;
    decltype(&::zip_error_fini) zip_error_fini;
    decltype(&::zip_error_strerror) zip_error_strerror;
    decltype(&::zip_source_buffer_create) zip_source_buffer_create;
    decltype(&::zip_source_free) zip_source_free;
    decltype(&::zip_open_from_source) zip_open_from_source;
    decltype(&::zip_discard) zip_discard;
    decltype(&::zip_name_locate) zip_name_locate;
    decltype(&::zip_fopen_index) zip_fopen_index;
    decltype(&::zip_fread) zip_fread;
    decltype(&::zip_fclose) zip_fclose;
};

}  // namespace pelvo
