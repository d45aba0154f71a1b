// The certificate text curl reports. A first byte of 0 makes the rest DER
// bytes wrapped in one PEM block, so the certificate parser is reached.

#include <cstddef>
#include <cstdint>
#include <string>

#include "discovery/tls_evidence.h"

namespace {

// Encodes without line breaks, using the standard alphabet and padding.
std::string base64(std::string_view bytes)
{
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // Packs three bytes into 24 bits and cuts them into four 6-bit indexes: "Man" is 0x4D616E,
        // giving 19, 22, 5, 46, or "TWFu".
        const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                           static_cast<unsigned char>(bytes[i + 2]);
        out += {kAlphabet[v >> 18], kAlphabet[(v >> 12) & 63], kAlphabet[(v >> 6) & 63], kAlphabet[v & 63]};
    }
    // The left-over byte is shifted to the top, so the unused low bits are zero and the padding is
    // canonical: "M" becomes "TQ==".
    if (bytes.size() - i == 1) {
        const unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        out += {kAlphabet[v >> 18], kAlphabet[(v >> 12) & 63], '=', '='};
    } else if (bytes.size() - i == 2) {
        const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
        out += {kAlphabet[v >> 18], kAlphabet[(v >> 12) & 63], kAlphabet[(v >> 6) & 63], '='};
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string text(bytes);
    // The marker byte itself is dropped. Any other input, including an empty one, goes in
    // unchanged, which exercises the search for the PEM block.
    if (!bytes.empty() && bytes[0] == '\0')
        text = "-----BEGIN CERTIFICATE-----\n" + base64(bytes.substr(1)) + "\n-----END CERTIFICATE-----\n";
    pelvo::DiscoveryReport report;
    report.host = "shop.example.com";
    pelvo::collect_certificate_evidence(report, "example.com", "https://shop.example.com/", text);
    return 0;
}
