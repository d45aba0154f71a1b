// The texts of the port list: addresses, SSH commands, browser addresses and
// the host rule that guards the last two.

#include <gtest/gtest.h>

#include "main/ports/endpoint_rows.h"
#include "main/ports/ports_controller.h"

using namespace pelvo;

namespace {

// Takes the port as unsigned so that cases can pass plain numbers. The cast is needed because
// braces reject a narrowing conversion, and it would wrap a value above 65535.
ServerEndpoint endpoint(std::int64_t id, unsigned port, std::string protocol, std::string transport = "TCP")
{
    return {.id = id,
            .port = static_cast<std::uint16_t>(port),
            .transport = std::move(transport),
            .protocol = std::move(protocol),
            .purpose = "admin"};
}

}  // namespace

TEST(EndpointRows, AddressCommandAndProtocolFollowTheHostAndProtocol)
{
    struct Case {
        const char* name;
        const char* host;
        ServerEndpoint endpoint;
        const char* address;
        const char* command;
        // The protocol as shown: trimmed and upper-cased for ASCII letters alone, so " https "
        // becomes "HTTPS" while the é in "postgrés" keeps its case.
        const char* protocol;
    };
    const Case cases[] = {
        {"ipv4 ssh", "10.0.0.5", endpoint(1, 22, "ssh"), "10.0.0.5:22", "ssh -p 22 10.0.0.5", "SSH"},
        {"ipv6 https", "2001:db8::5", endpoint(2, 443, "HTTPS"), "[2001:db8::5]:443", "[2001:db8::5]:443", "HTTPS"},
        {"ipv6 ssh unbracketed", "2001:db8::5", endpoint(3, 2222, "SSH"), "[2001:db8::5]:2222",
         "ssh -p 2222 2001:db8::5", "SSH"},
        {"blanks and case", "192.0.2.10", endpoint(4, 443, " https "), "192.0.2.10:443", "192.0.2.10:443", "HTTPS"},
        {"no protocol", "192.0.2.10", endpoint(5, 8080, ""), "192.0.2.10:8080", "192.0.2.10:8080", ""},
        {"non-ascii kept", "192.0.2.10", endpoint(6, 5432, "postgrés"), "192.0.2.10:5432", "192.0.2.10:5432",
         "POSTGRéS"},
        {"host name ssh", "web-1.example", endpoint(7, 22, "SSH"), "web-1.example:22", "ssh -p 22 web-1.example",
         "SSH"},
        {"option as host", "-oProxyCommand=x", endpoint(8, 22, "SSH"), "-oProxyCommand=x:22", "", "SSH"},
        {"shell characters", "10.0.0.5;reboot", endpoint(9, 22, "SSH"), "10.0.0.5;reboot:22", "", "SSH"},
        {"space in host", "10.0.0.5 -v", endpoint(10, 22, "SSH"), "10.0.0.5 -v:22", "", "SSH"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const EndpointView row = build_endpoint_view(c.host, c.endpoint);
        EXPECT_EQ(row.address, c.address);
        EXPECT_EQ(row.command, c.command);
        EXPECT_EQ(row.protocol, c.protocol);
        EXPECT_EQ(row.port, std::to_string(c.endpoint.port));
        EXPECT_EQ(row.transport, c.endpoint.transport);
        EXPECT_EQ(row.purpose, "admin");
    }
}

// The row's id is narrower than the stored 64-bit one. 3,000,000,000 becomes 2147483647, the
// largest 32-bit int, where a plain cast could turn it into a negative number or some other
// record's id.
TEST(EndpointRows, IdsBeyondTheIntRangeAreCapped)
{
    EXPECT_EQ(build_endpoint_view("10.0.0.1", endpoint(3'000'000'000LL, 22, "")).id, 2147483647);
    EXPECT_EQ(build_endpoint_view("10.0.0.1", endpoint(41, 22, "")).id, 41);
}

TEST(EndpointRows, PlainHostRule)
{
    struct Case {
        const char* host;
        bool plain;
    };
    const Case cases[] = {
        {"10.0.0.5", true},        {"2001:db8::1", true},     {"::1", true},
        {"db-1.internal", true},   {"host_name", true},       {"", false},
        {"-v", false},             {"-oProxyCommand=sh", false}, {"a b", false},
        {"a;b", false},            {"$(id)", false},          {"`id`", false},
        {"user@host", false},      {"evil.example/x", false}, {"host#frag", false},
        {"fe80::1%eth0", false},   {"1.2.3.4:80", false},     {"a|b", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host);
        EXPECT_EQ(is_plain_host(c.host), c.plain);
    }
    // Letters alone don't make a host plain, since length counts too: 254 is one more than the 253
    // characters a DNS name can have in text form.
    EXPECT_FALSE(is_plain_host(std::string(254, 'a')));
    EXPECT_FALSE(is_plain_host(std::string_view("10.0.0.1\0x", 10)));
}

// The scheme comes from the trimmed, lower-cased protocol, which must be exactly http or https, so
// "HTTP/2" is refused. The host is then judged without its port and without IPv6 brackets, though
// the address handed back keeps both. "2001:db8::1:443" is refused because, without brackets,
// nothing shows where the host ends and the port begins.
TEST(EndpointRows, BrowserAddressOnlyForWebProtocolsAndPlainHosts)
{
    struct Case {
        const char* name;
        const char* protocol;
        const char* address;
        // Holds either the address or the reason for refusal, so one comparison covers both
        // outcomes.
        std::expected<std::string, EndpointOpenRefusal> result;
    };
    using R = EndpointOpenRefusal;
    const Case cases[] = {
        {"https", "HTTPS", "10.0.0.5:443", "https://10.0.0.5:443"},
        {"http trimmed", " Http ", "10.0.0.5:80", "http://10.0.0.5:80"},
        {"ipv6 keeps brackets", "https", "[2001:db8::1]:443", "https://[2001:db8::1]:443"},
        {"host name", "https", "intranet.example:8443", "https://intranet.example:8443"},
        {"ssh", "SSH", "10.0.0.5:22", std::unexpected(R::NotWeb)},
        {"http/2 is not http", "HTTP/2", "10.0.0.5:443", std::unexpected(R::NotWeb)},
        {"empty", "", "10.0.0.5:443", std::unexpected(R::NotWeb)},
        {"user info", "https", "user@evil.example:443", std::unexpected(R::UnsafeHost)},
        {"path in host", "https", "evil.example/x:443", std::unexpected(R::UnsafeHost)},
        {"stray brackets", "https", "[x]:1[]:443", std::unexpected(R::UnsafeHost)},
        {"unbracketed ipv6", "https", "2001:db8::1:443", std::unexpected(R::UnsafeHost)},
        {"no port", "https", "10.0.0.5", "https://10.0.0.5"},
        {"no port, unsafe", "https", "a@b", std::unexpected(R::UnsafeHost)},
        {"port not digits", "https", "10.0.0.5:44x", std::unexpected(R::UnsafeHost)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(endpoint_open_url(c.protocol, c.address), c.result);
    }
}

TEST(EndpointRows, TransportChoiceAndTextMapBothWays)
{
    using T = PortsController::Transport;
    EXPECT_EQ(transport_text(T::Unspecified), "Unspecified");
    EXPECT_EQ(transport_text(T::Tcp), "TCP");
    EXPECT_EQ(transport_text(T::Udp), "UDP");
    // A value outside the named choices falls back to "Unspecified".
    EXPECT_EQ(transport_text(static_cast<T>(7)), "Unspecified");
    EXPECT_EQ(transport_of("TCP"), T::Tcp);
    EXPECT_EQ(transport_of("UDP"), T::Udp);
    EXPECT_EQ(transport_of("Unspecified"), T::Unspecified);
    // Matching is exact on case. Lower-case "tcp" counts as unspecified, so text has to be in the
    // stored form before it is converted.
    EXPECT_EQ(transport_of("tcp"), T::Unspecified);
    EXPECT_EQ(PortsController::transportChoices(), (QStringList{"Unspecified", "TCP", "UDP"}));
}
