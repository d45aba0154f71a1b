/*
 * Checks which actions a recorded service offers (copy an SSH command, copy an address, open a
 * browser) and that a click runs only the action the user was shown. The database tests record
 * servers and services through the fixture, build a "kind:id" key and pass it to
 * list_connection_actions. The list from one call stands for what was on screen, and
 * pick_connection_action holds its caption and target against a newer list. Address and port rules
 * are checked on plain values without a database, and the last test looks up a documentation link
 * by the same kind of key.
 */
#include <gtest/gtest.h>

#include "operational/service_connection.h"
#include "workspace/connection_actions.h"
#include "workspace_fixture.h"

namespace pelvo {
namespace {

using ConnectionActions = wstest::WorkspaceDbTest;

TEST_F(ConnectionActions, ActionsOfRecordedServices)
{
    // The hosts of the "multi" service. `old` is archived by the last argument, so it must yield
    // no action although the service is linked to it.
    auto app1 = add_server("app-1", "10.0.1.1");
    auto app2 = add_server("app-2", "10.0.1.2");
    auto old = add_server("old", "10.0.1.9", "app", "", true);
    struct Case {
        const char* name;
        std::string key;
        std::vector<AssetConnectionAction> expected;
    };
    // Protocols match whatever their case and outer blanks: "HTTPS" and " http " both open a
    // browser. A caption names its host only when several usable hosts remain, and app-1 comes
    // first although the hosts are passed as app2, old, app1. A service or key with nothing to
    // offer, even the malformed "service:1x", gives an empty list and not an error.
    const std::vector<Case> cases = {
        {"ssh on the recorded address", "service:" + std::to_string(add_service("s", "ssh", "22", "10.0.0.5")),
         {{"Copy SSH command", "ssh -p 22 10.0.0.5", false}}},
        {"https on 8443", "service:" + std::to_string(add_service("w", "HTTPS", "8443", "10.0.0.5")),
         {{"Open in browser", "https://10.0.0.5:8443", true}}},
        {"IPv6 in brackets", "service:" + std::to_string(add_service("v6", " http ", "80", "fd00::1")),
         {{"Open in browser", "http://[fd00::1]:80", true}}},
        {"two hosts, archived one left out",
         "service:" + std::to_string(add_service("multi", "ssh", "22", "", {app2, old, app1})),
         {{"Copy SSH command - app-1", "ssh -p 22 10.0.1.1", false},
          {"Copy SSH command - app-2", "ssh -p 22 10.0.1.2", false}}},
        {"no protocol", "service:" + std::to_string(add_service("raw", "", "5432", "db.internal")),
         {{"Copy connection address", "db.internal:5432", false}}},
        {"two ports", "service:" + std::to_string(add_service("p2", "https", "22, 443", "10.0.0.5")), {}},
        {"pending service", "service:" + std::to_string(add_service("new", "ssh", "22", "10.0.0.5", {}, true)), {}},
        {"no address, no host", "service:" + std::to_string(add_service("lost", "ssh", "22")), {}},
        {"a server", "server:" + std::to_string(app1), {}},
        {"a domain", "domain:" + std::to_string(add_domain("example.org", "")), {}},
        {"malformed key", "service:1x", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto actions = list_connection_actions(db(), c.key);
        ASSERT_TRUE(actions.has_value()) << actions.error().debug();
        EXPECT_EQ(*actions, c.expected);
    }
}

TEST_F(ConnectionActions, RunsOnlyTheActionTheUserSaw)
{
    auto app1 = add_server("app-1", "10.0.1.1");
    auto app2 = add_server("app-2", "10.0.1.2");
    // The service has no address of its own, so its targets come from the two hosts and change
    // when a server's row does.
    auto id = add_service("multi", "ssh", "22", "", {app1, app2});
    auto key = "service:" + std::to_string(id);
    auto shown = list_connection_actions(db(), key);
    ASSERT_TRUE(shown.has_value());
    // Stops here unless there are two actions, because the steps below index the second.
    ASSERT_EQ(shown->size(), 2u);

    // Position, caption and target all agree, so the action at position 1, the one for app-2, is
    // returned.
    auto same = pick_connection_action(*shown, 1, (*shown)[1].label, (*shown)[1].target);
    ASSERT_TRUE(same.has_value());
    EXPECT_EQ(same->value().target, "ssh -p 22 10.0.1.2");

    // Position -1 means no choice: the call succeeds with an empty value, whereas a refused choice
    // is an error.
    auto none = pick_connection_action(*shown, -1, "", "");
    ASSERT_TRUE(none.has_value());
    EXPECT_FALSE(none->has_value());

    // app-2 is moved to another address: same position, different target.
    run("UPDATE server_records SET ip_address='10.0.9.9' WHERE id=" + std::to_string(app2));
    auto fresh = list_connection_actions(db(), key);
    ASSERT_TRUE(fresh.has_value());
    auto changed = pick_connection_action(*fresh, 1, (*shown)[1].label, (*shown)[1].target);
    ASSERT_FALSE(changed.has_value());
    EXPECT_EQ(changed.error().message(), kConnectionChanged);

    // One host left: the second position no longer exists.
    run("UPDATE server_records SET archived_at=CURRENT_TIMESTAMP WHERE id=" + std::to_string(app2));
    // Position 1 is now past the end of a list of one and must give the same refusal as a changed
    // target.
    fresh = list_connection_actions(db(), key);
    ASSERT_TRUE(fresh.has_value());
    ASSERT_EQ(fresh->size(), 1u);
    EXPECT_EQ(pick_connection_action(*fresh, 1, (*shown)[1].label, (*shown)[1].target).error().message(),
              kConnectionChanged);
    // The first button's caption lost its host suffix: also refused.
    EXPECT_FALSE(pick_connection_action(*fresh, 0, (*shown)[0].label, (*shown)[0].target).has_value());
}

TEST(ServiceConnectionTarget, PortsAndHostsRefusedOrNormalised)
{
    struct Case {
        const char* name;
        std::string address;
        std::string ports;
        std::string expected;  // target text or refusal
    };
    // 0 and 65536 lie just outside the accepted range. "+22" is read as a number and written back
    // as 22, while " 22" is refused. "host:22" holds a colon without being an IPv6 address, so it
    // is refused and not joined into "host:22:22". A leading dash would make ssh read the host as
    // an option.
    const Case cases[] = {
        {"plus sign dropped", "10.0.0.5", "+22", "10.0.0.5:22"},
        {"bracketed IPv6", "[2001:db8::10]", "443", "[2001:db8::10]:443"},
        {"zero", "10.0.0.5", "0", "Choose one port from 1 to 65535 for this service"},
        {"too high", "10.0.0.5", "65536", "Choose one port from 1 to 65535 for this service"},
        {"leading blank", "10.0.0.5", " 22", "Choose one port from 1 to 65535 for this service"},
        {"scheme", "https://x", "22", "Use a server IP address or hostname without a URL, username or password"},
        {"user name", "root@x", "22", "Use a server IP address or hostname without a URL, username or password"},
        {"option-like", "-oProxyCommand=x", "22", "Use a server IP address or hostname without a URL, username or password"},
        {"colon that is no IPv6 address", "host:22", "22", "Use a server IP address or hostname without a URL, username or password"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Details d;
        d.ports = c.ports;
        auto target = build_service_connection_target(d, c.address);
        // One comparison serves both outcomes: the joined text on success, the message on refusal.
        EXPECT_EQ(target ? target->text : target.error().message(), c.expected);
    }
}

TEST_F(ConnectionActions, DocumentationOpensOnlyARecordedLink)
{
    auto id = add_server("app-1", "10.0.1.1");
    auto key = "server:" + std::to_string(id);
    set_context("server", id, R"({"documentation":"https://wiki.example/app","documentation_state":3})");
    auto link = asset_documentation_link(db(), key);
    ASSERT_TRUE(link.has_value());
    EXPECT_EQ(link->value_or(""), "https://wiki.example/app");

    // The new context has no link. The lookup itself still succeeds, and it is the optional inside
    // that is empty. A key without an id behaves the same way.
    set_context("server", id, R"({"documentation_state":1})");
    EXPECT_FALSE(asset_documentation_link(db(), key)->has_value());
    EXPECT_FALSE(asset_documentation_link(db(), "server")->has_value());
    EXPECT_FALSE(asset_documentation_link(db(), "server:")->has_value());
}

}  // namespace
}  // namespace pelvo
