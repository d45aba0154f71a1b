// The server editor's save and the ports dialog together: ports changed in
// the dialog survive a later save from the editor, and the browser is only
// given addresses whose host is a plain IP address or host name.

#include <gtest/gtest.h>

#include "main/window/app_window.h"
#include "operational/server_endpoints.h"
#include "storage/sqlite.h"
#include "support/fakes.h"
#include "support/test_texts.h"

using namespace pelvo;
using namespace pelvo::test;

namespace {

// The editor and the dialog are attached to one shared workspace, so a port the dialog writes is
// there for the editor's next save and for the direct queries below.
class EditorAndDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use the
        // workspace without checking it again.
        auto ws = open_demo_database();
        ASSERT_TRUE(ws.has_value());
        workspace = std::make_shared<Workspace>(std::move(*ws));
        w().servers()->attach(workspace, list);
        w().ports()->attach(workspace, fakes.services());
    }
    AppWindowInterface& w() { return *window; }
    sqlite3* db() { return workspace->db(); }
    // Reads the column straight from the table, past the window's own copies. "?" stands for no
    // value, which keeps that case apart from an empty port text.
    std::string stored_ports(std::int64_t id)
    {
        return db::query_text(db(), "SELECT ports FROM server_records WHERE id=?1", id)->value_or("?");
    }
    // Joins the four fields with slashes, and an empty field leaves its slash behind: port 22 with
    // no protocol or purpose becomes "22/Unspecified//".
    std::vector<std::string> endpoints(std::int64_t id)
    {
        std::vector<std::string> out;
        const auto list = list_server_endpoints(db(), id).value();
        for (const auto& e : list)
            out.push_back(std::to_string(e.port) + "/" + e.transport + "/" + e.protocol + "/" + e.purpose);
        return out;
    }
    // The editor's Save with what the editor's fields hold.
    void save_from_editor() { w().servers()->saveServer(); }
    // Editing id 0 makes the save create a record, after which the editor holds the new id. The
    // status check doesn't stop the test, so a caller that depends on the id should check that it
    // is above 0.
    int add_server_from_editor(const char* name, const char* ip)
    {
        auto* s = w().servers();
        s->setEditingServerId(0);
        s->setServerName(name);
        s->setServerIpAddress(ip);
        s->setServerPorts("");
        s->setServerEnvironment("Production");
        s->setServerStatus("Active");
        s->setServerPurpose("web");
        save_from_editor();
        EXPECT_FALSE(w().status()->statusIsError()) << qstd(w().status()->statusMessage());
        return s->editingServerId();
    }

    WorkspaceDb workspace;
    std::shared_ptr<ServerListState> list = std::make_shared<ServerListState>();
    std::unique_ptr<AppWindowInterface> window = new_app_window();
    test::FakeServices fakes;
};

}  // namespace

TEST_F(EditorAndDialog, SavingFromTheEditorKeepsPortsChangedInTheDialog)
{
    const int web = add_server_from_editor("web-1", "10.0.0.5");
    ASSERT_GT(web, 0);
    const int other = add_server_from_editor("db-1", "10.0.0.6");

    // The editor moves on to another server and back to web-1 with the
    // list's copy of its ports, then the ports change behind its back.
    w().servers()->setEditingServerId(web);
    w().servers()->setServerName("web-1");
    w().servers()->setServerIpAddress("10.0.0.5");
    // Typed but not saved: "22" is the text the editor will later bring back for web-1.
    w().servers()->setServerPorts("22");
    w().servers()->setEditingServerId(other);
    // The dialog works on the id it is given. The editor is on db-1 at this point, yet the port
    // goes to web-1.
    w().ports()->openPortsDialog(web);
    w().ports()->setEndpointPort("443");
    w().ports()->setEndpointTransport(PortsController::Tcp);
    w().ports()->setEndpointProtocol("HTTPS");
    w().ports()->setEndpointPurpose("public site");
    w().ports()->saveEndpoint();
    ASSERT_EQ(qstd(w().ports()->portsDialogMessage()), "");
    ASSERT_EQ(stored_ports(web), "22, 443");
    // Returning to web-1 brings back "22" while the table holds "22, 443". The rest of the test
    // depends on this mismatch, hence the assertion on the next line.
    w().servers()->setEditingServerId(web);
    ASSERT_EQ(qstd(w().servers()->serverPorts()), "22");

    // Ports are left untouched here. A save that wrote the editor's text as it stands would store
    // "22" and lose 443 with its protocol and purpose.
    w().servers()->setServerPurpose("renamed purpose");
    save_from_editor();
    EXPECT_EQ(qstd(w().status()->statusMessage()), "Server saved");
    EXPECT_EQ(stored_ports(web), "22, 443");
    EXPECT_EQ(endpoints(web), (std::vector<std::string>{"22/Unspecified//", "443/TCP/HTTPS/public site"}));
    // The save also refreshes the field, so a second save would start from the current ports.
    EXPECT_EQ(qstd(w().servers()->serverPorts()), "22, 443");
    // Shows that the save did write the edited field and didn't keep the ports merely by skipping
    // the update.
    EXPECT_EQ(db::query_text(db(), "SELECT purpose FROM server_records WHERE id=?1", std::int64_t{web})->value_or(""),
              "renamed purpose");
}

TEST_F(EditorAndDialog, TheBrowserOpensOnlyWebAddressesOfPlainHosts)
{
    struct Case {
        const char* name;
        const char* address;
        const char* protocol;
        const char* opened;  // nullptr: nothing handed to the browser
        const char* message;
    };
    const Case cases[] = {
        {"https", "10.0.0.5:443", " https ", "https://10.0.0.5:443", "Opened without including stored credentials."},
        {"ipv6", "[2001:db8::1]:8443", "HTTPS", "https://[2001:db8::1]:8443",
         "Opened without including stored credentials."},
        {"ssh", "10.0.0.5:22", "SSH", nullptr,
         "Only HTTP and HTTPS can open in a browser. Copy the SSH command or address for other protocols."},
        {"user info", "user@evil.example:443", "HTTPS", nullptr,
         "Not opened: the server's address is not a plain IP address or host name."},
        {"path", "evil.example/x:80", "HTTP", nullptr,
         "Not opened: the server's address is not a plain IP address or host name."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fake browser keeps its list between calls. Without this, a refused case would still
        // see the address opened by the case before it.
        fakes.browser->opened.clear();
        w().ports()->openEndpoint(c.address, c.protocol);
        EXPECT_EQ(qstd(w().ports()->portsDialogMessage()), c.message);
        if (c.opened)
            EXPECT_EQ(fakes.browser->opened, std::vector<std::string>{c.opened});
        else
            EXPECT_TRUE(fakes.browser->opened.empty());
    }

    // With a failure set, the attempt ends in a message that joins the full address and the
    // browser's own error text.
    fakes.browser->failure = "no browser";
    w().ports()->openEndpoint("10.0.0.5:80", "http");
    EXPECT_EQ(qstd(w().ports()->portsDialogMessage()), "Could not open http://10.0.0.5:80: no browser");
}
