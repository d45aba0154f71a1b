// Opening a service: the target of its details, and of a stored record.

#include <gtest/gtest.h>

#include "operational/service_connection.h"
#include "storage/sqlite.h"
#include "store_fixture.h"

using namespace pelvo;
using namespace pelvo::optest;

namespace {

using A = ConnectionAction;

Details service(std::string protocol, std::string ports)
{
    Details d;
    d.name = "svc";
    d.protocol = std::move(protocol);
    d.ports = std::move(ports);
    return d;
}

}  // namespace

TEST(ServiceConnection, TargetTable)
{
    const std::string port = "Choose one port from 1 to 65535 for this service";
    const std::string host = "Use a server IP address or hostname without a URL, username or password";
    struct Case {
        const char* name;
        std::string protocol, ports, address;
        A action;
        std::string text;  // the target, or the refusal
        bool ok;
    };
    const Case cases[] = {
        {"https on IPv6", "https", "443", "2001:db8::10", A::OpenInBrowser, "https://[2001:db8::10]:443", true},
        {"brackets stripped and added back", "HTTPS", "443", "[2001:db8::10]", A::OpenInBrowser,
         "https://[2001:db8::10]:443", true},
        {"http", "HTTP", "8080", "intranet.example", A::OpenInBrowser, "http://intranet.example:8080", true},
        {"ssh", "ssh", "2222", "10.0.0.5", A::CopySshCommand, "ssh -p 2222 10.0.0.5", true},
        {"ssh on IPv6 has no brackets", "SSH", "22", "[::1]", A::CopySshCommand, "ssh -p 22 ::1", true},
        {"other protocol copies host:port", "postgres", "5432", "10.0.0.7", A::CopyAddress, "10.0.0.7:5432", true},
        {"empty protocol", "", "5432", "db_1.local", A::CopyAddress, "db_1.local:5432", true},
        {"plus sign", "ssh", "+22", "10.0.0.5", A::CopySshCommand, "ssh -p 22 10.0.0.5", true},
        {"leading zeros dropped", "", "0080", "h.example", A::CopyAddress, "h.example:80", true},
        {"address trimmed", "", "80", "  h.example \t", A::CopyAddress, "h.example:80", true},
        // One reading of the protocol decides both the caption and the action.
        {"protocol with blanks opens the browser", "  HtTpS ", "443", "10.0.0.1", A::OpenInBrowser,
         "https://10.0.0.1:443", true},
        {"protocol with blanks copies ssh", " ssh\t", "22", "10.0.0.1", A::CopySshCommand, "ssh -p 22 10.0.0.1", true},
        {"two ports", "", "22, 443", "10.0.0.1", A::CopyAddress, port, false},
        {"zero", "", "0", "10.0.0.1", A::CopyAddress, port, false},
        {"leading blank", "", " 22", "10.0.0.1", A::CopyAddress, port, false},
        {"65536", "", "65536", "10.0.0.1", A::CopyAddress, port, false},
        {"huge", "", "99999999999999999999999", "10.0.0.1", A::CopyAddress, port, false},
        {"plus alone", "", "+", "10.0.0.1", A::CopyAddress, port, false},
        {"minus", "", "-22", "10.0.0.1", A::CopyAddress, port, false},
        {"empty", "", "", "10.0.0.1", A::CopyAddress, port, false},
        {"scheme", "https", "443", "https://example.com", A::CopyAddress, host, false},
        {"user name", "ssh", "22", "root@10.0.0.1", A::CopyAddress, host, false},
        {"blank inside", "", "22", "10.0.0.1 x", A::CopyAddress, host, false},
        {"leading minus", "ssh", "22", "-oProxyCommand=x", A::CopyAddress, host, false},
        {"empty address", "", "22", "", A::CopyAddress, host, false},
        {"brackets only", "", "22", "[]", A::CopyAddress, host, false},
        // A colon is only allowed in an IPv6 address.
        {"host with a port", "https", "443", "example.com:8443", A::CopyAddress, host, false},
        {"colons that are no address", "", "22", "a:b:c", A::CopyAddress, host, false},
        {"IPv4 with a port", "ssh", "22", "10.0.0.1:2222", A::CopyAddress, host, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto t = build_service_connection_target(service(c.protocol, c.ports), c.address);
        if (c.ok) {
            ASSERT_TRUE(t.has_value()) << t.error().message();
            EXPECT_EQ(t->action, c.action);
            EXPECT_EQ(t->text, c.text);
            EXPECT_EQ(t->action, connection_action_for(c.protocol));
        } else {
            ASSERT_FALSE(t.has_value()) << t->text;
            EXPECT_EQ(t.error().kind, ErrorKind::Refused);
            EXPECT_EQ(t.error().message(), c.text);
        }
    }

    auto pending = service("https", "443");
    pending.pending_confirmation = true;
    auto refused = build_service_connection_target(pending, "10.0.0.1");
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().message(), "Review and confirm this service before connecting");

    EXPECT_EQ(connection_action_caption(connection_action_for(" Https ")), "Open in browser");
    EXPECT_EQ(connection_action_caption(connection_action_for("sSh")), "Copy SSH command");
    EXPECT_EQ(connection_action_caption(connection_action_for("SSH2")), "Copy connection address");
}

using Connection = Store;

TEST_F(Connection, TargetOfAStoredService)
{
    auto one_host = add_server("web-1", "10.0.0.1");
    auto two_host = add_server("web-2", "10.0.0.2");
    auto add = [&](int kind, Details d, std::vector<std::int64_t> hosts, bool hidden = false) {
        auto json = serialize_details(d);
        EXPECT_TRUE(db::execute(db(), "INSERT INTO operational_inventory(kind, data, hidden) VALUES (?1, ?2, ?3)", kind,
                                *json, hidden)
                        .has_value());
        std::int64_t id = sqlite3_last_insert_rowid(db());
        for (auto s : hosts)
            EXPECT_TRUE(db::execute(db(), "INSERT INTO operational_hosts VALUES (?1, ?2)", id, s).has_value());
        return id;
    };
    auto inherit = add(0, service("https", "443"), {one_host});
    auto ambiguous = add(0, service("https", "443"), {one_host, two_host});
    auto with_address = service("ssh", "22");
    with_address.address = "10.9.9.9";
    auto own = add(0, with_address, {one_host});
    auto hidden = add(0, with_address, {}, true);
    auto domain = add(1, with_address, {});

    EXPECT_EQ(service_connection_for_record(db(), inherit).value().text, "https://10.0.0.1:443");
    EXPECT_EQ(service_connection_for_record(db(), own).value().text, "ssh -p 22 10.9.9.9");
    EXPECT_EQ(service_connection_for_record(db(), ambiguous).error().message(),
              "Use a server IP address or hostname without a URL, username or password");
    for (auto id : {hidden, domain, std::int64_t{0}, std::int64_t{987654321012LL}}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(service_connection_for_record(db(), id).error().message(), "Save and select a service first");
    }
}
