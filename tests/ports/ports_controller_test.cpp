// The ports dialog's controller side against a migrated in-memory workspace:
// opening, saving and removing ports, and what the window shows afterwards.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "main/ports/ports_controller.h"
#include "main/window/app_window.h"
#include "operational/server_endpoints.h"
#include "storage/sqlite.h"
#include "support/lock_after_commit.h"
#include "support/temp_dir.h"
#include "support/test_texts.h"

using namespace pelvo;
using namespace pelvo::test;

namespace {

// Each test gets a demo workspace with two extra servers and a window whose servers and ports
// controllers are attached to that workspace. The tests act through the controllers' setters and
// calls, then compare what the window shows with what SQL finds in the tables, so a stale screen
// and a missing write fail separately.
class PortsDialog : public ::testing::Test {
protected:
    void SetUp() override { open(open_demo_database()); }
    // The order matters: both servers are inserted before the final refresh, so the server list
    // already holds them when a test starts. A fatal failure here returns before the empty result
    // is dereferenced, and GoogleTest then skips the test body, because it checks for fatal
    // failures after SetUp.
    void open(Result<Workspace> ws)
    {
        ASSERT_TRUE(ws.has_value());
        workspace = std::make_shared<Workspace>(std::move(*ws));
        // web-1 has two ports, so one can be removed. v6-host has a single port, for the rule that
        // one must stay, and an IPv6 address, which has to be shown in brackets. The insert writes
        // only the ports text; the tests find the matching server_endpoints rows without inserting
        // them.
        web = add_server("web-1", "10.0.0.5", "22, 443");
        v6 = add_server("v6-host", "2001:db8::5", "443");
        window->servers()->attach(workspace, nullptr);
        window->ports()->attach(workspace, {});
        ASSERT_TRUE(window->servers()->refresh());
    }

    std::int64_t add_server(const std::string& name, const std::string& ip, const std::string& ports)
    {
        // EXPECT rather than ASSERT, because a fatal assertion needs a function that returns void.
        EXPECT_TRUE(db::execute(db(),
                                "INSERT INTO server_records(name,purpose,tags,ip_address,ports,environment,status) "
                                "VALUES(?1,'web','',?2,?3,'Production','Active')",
                                name, ip, ports));
        // SQLite keeps this per connection, so it has to be read before anything else is inserted
        // through the same connection.
        return sqlite3_last_insert_rowid(db());
    }
    sqlite3* db() const { return workspace->db(); }
    PortsController* ports() { return window->ports(); }
    // The ports text the server list shows for a server.
    std::string listed_ports(std::int64_t id)
    {
        for (const auto& r : window->servers()->serverRows().rows())
            if (r.id == id)
                return std::string(r.record().ports());
        // No ports text looks like "?", so a server missing from the list fails the comparison
        // instead of passing for one with empty ports.
        return "?";
    }

    // Reads the record's own ports text, past the controllers. Comparing it with listed_ports
    // tells a failed write from a list that was not refreshed. A missing server gives "?" here
    // too.
    std::string stored_ports(std::int64_t id)
    {
        return db::query_text(db(), "SELECT ports FROM server_records WHERE id=?1", id)->value_or("?");
    }
    // port/transport/protocol of every endpoint of a server, in list order
    std::vector<std::string> stored_endpoints(std::int64_t id)
    {
        std::vector<std::string> out;
        // Held in a local because a loop directly over value() of the temporary result would,
        // before C++23, go on reading after that result is destroyed.
        const auto endpoints = list_server_endpoints(db(), id).value();
        for (const auto& e : endpoints)
            out.push_back(std::to_string(e.port) + "/" + e.transport + "/" + e.protocol + "/" + e.purpose);
        return out;
    }
    std::vector<std::string> shown_rows()
    {
        std::vector<std::string> out;
        for (const auto& r : ports()->endpointRows().rows())
            out.push_back(qstd(r.address + " " + r.transport + " " + r.protocol + " " + r.command));
        return out;
    }
    // Gives 0 when the server has no such port, which is also the form's id for a new port. The
    // lookup ignores the transport, so it suits tests that keep one transport for each port they
    // look up, as these do.
    std::int64_t endpoint_id(std::int64_t server, unsigned port)
    {
        return db::query_int64(db(), "SELECT id FROM server_endpoints WHERE server_id=?1 AND port=?2", server,
                               static_cast<std::int64_t>(port))
            ->value_or(0);
    }
    // An id of 0 makes the next save add a port; another id makes it change that endpoint.
    // Transport 0 is Unspecified, 1 is TCP and 2 is UDP. Nothing is stored until saveEndpoint is
    // called.
    void fill_form(int id, const char* port, int transport, const char* protocol, const char* purpose)
    {
        ports()->setEditingEndpointId(id);
        ports()->setEndpointPort(port);
        ports()->setEndpointTransport(static_cast<PortsController::Transport>(transport));
        ports()->setEndpointProtocol(protocol);
        ports()->setEndpointPurpose(purpose);
    }
    // Packs the form as id|port|transport|protocol|purpose, so one comparison covers all five
    // fields. A reset form reads "0||0||".
    std::string form()
    {
        return std::to_string(ports()->editingEndpointId()) + "|" + qstd(ports()->endpointPort()) + "|" +
               std::to_string(ports()->endpointTransport()) + "|" + qstd(ports()->endpointProtocol()) + "|" +
               qstd(ports()->endpointPurpose());
    }

    // Declared before the window: members are destroyed in reverse order, so the window goes first
    // while this pointer still holds the workspace.
    WorkspaceDb workspace;
    std::unique_ptr<AppWindowInterface> window = new_app_window();
    std::int64_t web = 0;
    std::int64_t v6 = 0;
};

// A workspace file another program can lock.
class PortsDialogInAFile : public PortsDialog {
protected:
    // SetUp runs once the whole object is constructed, so dir exists here although it is declared
    // in the derived class.
    void SetUp() override { open(open_workspace_in(dir.path())); }
    TempDir dir;
};

}  // namespace

TEST_F(PortsDialog, OpeningLoadsTheServerAndResetsTheForm)
{
    // Changed before the dialog opens, since opening is what reads the rows. The spaces and small
    // letters are there to show that the row displays a trimmed, upper-case name.
    ASSERT_TRUE(db::execute(db(), "UPDATE server_endpoints SET transport='TCP',protocol=' ssh ' WHERE server_id=?1 "
                                  "AND port=22",
                            web));
    // Leftovers in each form field and in the message, so that the empty values checked below can
    // only come from opening the dialog.
    fill_form(9, "8080", 2, "x", "y");
    ports()->setPortsDialogMessage("old message");

    ports()->openPortsDialog(static_cast<int>(web));

    EXPECT_TRUE(ports()->portsDialogOpen());
    EXPECT_EQ(ports()->portsDialogServerId(), web);
    EXPECT_EQ(qstd(ports()->portsDialogTitle()), "Ports - web-1");
    EXPECT_EQ(qstd(ports()->portsDialogMessage()), "");
    EXPECT_EQ(form(), "0||0||");
    // The SSH row offers a full ssh command built from port and address. The row without a
    // protocol falls back to address:port.
    EXPECT_EQ(shown_rows(), (std::vector<std::string>{"10.0.0.5:22 TCP SSH ssh -p 22 10.0.0.5",
                                                      "10.0.0.5:443 Unspecified  10.0.0.5:443"}));

    // Opened without closing first: title and rows must switch to the new server. The IPv6 address
    // gets brackets, as its own colons would otherwise run into the port.
    ports()->openPortsDialog(static_cast<int>(v6));
    EXPECT_EQ(qstd(ports()->portsDialogTitle()), "Ports - v6-host");
    EXPECT_EQ(shown_rows(), (std::vector<std::string>{"[2001:db8::5]:443 Unspecified  [2001:db8::5]:443"}));
}

TEST_F(PortsDialog, EachProtocolsRowHasItsButtons)
{
    struct Case {
        unsigned port;
        const char* protocol;
        bool browser;
        bool ssh;
    };
    // The buttons follow the protocol and not the port: 8080 without a protocol gets neither. Case
    // and outer spaces are ignored, so "https" and " ssh " count, but the whole name must match,
    // so "HTTPS-ALT" does not open in a browser.
    const Case cases[] = {
        {80, "HTTP", true, false},  {443, "https", true, false}, {22, " ssh ", false, true},
        {21, "FTP", false, false},  {8080, "", false, false},    {8443, "HTTPS-ALT", false, false},
    };
    // The fixture's own ports 22 and 443 have to go, or they would stand beside the cases and
    // upset the row count.
    ASSERT_TRUE(db::execute(db(), "DELETE FROM server_endpoints WHERE server_id=?1", web));
    for (const auto& c : cases)
        ASSERT_TRUE(db::execute(db(),
                                "INSERT INTO server_endpoints(server_id,port,transport,protocol,purpose) "
                                "VALUES(?1,?2,'TCP',?3,'')",
                                web, static_cast<std::int64_t>(c.port), c.protocol));
    ports()->openPortsDialog(static_cast<int>(web));
    const auto& rows = ports()->endpointRows().rows();
    ASSERT_EQ(rows.size(), std::size(cases));
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.port) + " " + c.protocol);
        // Rows are looked up by port because the cases are not written in the order the dialog
        // lists them.
        const auto row = std::find_if(rows.begin(), rows.end(), [&](const EndpointRow& r) {
            return r.port == QString::number(c.port);
        });
        // Fatal, since the next lines dereference the iterator.
        ASSERT_NE(row, rows.end());
        EXPECT_EQ(row->canOpenInBrowser, c.browser);
        EXPECT_EQ(row->canCopySsh, c.ssh);
    }
}

TEST_F(PortsDialog, OpeningRefreshesTheEditorsPortsOnlyForTheSameServer)
{
    // Changed straight in the table, so the editor can only learn of 8443 by a fresh read. "stale"
    // marks text that no read would produce.
    ASSERT_TRUE(db::execute(db(), "UPDATE server_records SET ports='22, 443, 8443' WHERE id=?1", web));
    window->servers()->setServerPorts("stale");

    // The editor is on v6-host while the dialog opens web-1. Filling in web-1's ports here would
    // let a later save of the editor store them under the wrong server.
    window->servers()->setEditingServerId(static_cast<int>(v6));
    ports()->openPortsDialog(static_cast<int>(web));
    EXPECT_EQ(qstd(window->servers()->serverPorts()), "stale");

    window->servers()->setEditingServerId(static_cast<int>(web));
    ports()->openPortsDialog(static_cast<int>(web));
    EXPECT_EQ(qstd(window->servers()->serverPorts()), "22, 443, 8443");
}

TEST_F(PortsDialog, AServerThatCannotBeLoadedNeverTakesOverTheOpenDialog)
{
    // An earlier success, so the test sees both the text and the error flag being replaced.
    window->status()->setStatusMessage("Server saved");
    window->status()->setStatusIsError(false);
    // With no dialog open to carry the message, the failure has to appear in the window's status.
    ports()->openPortsDialog(9999);
    EXPECT_FALSE(ports()->portsDialogOpen());
    EXPECT_EQ(qstd(window->status()->statusMessage()), "Server's ports could not be read: database operation failed");
    EXPECT_TRUE(window->status()->statusIsError());

    // Open on one server, then ask for one that is gone: the dialog closes
    // rather than list web-1's ports under the other id.
    ports()->openPortsDialog(static_cast<int>(web));
    ASSERT_TRUE(ports()->portsDialogOpen());
    ports()->openPortsDialog(9999);
    EXPECT_FALSE(ports()->portsDialogOpen());
    // The failed open leaves the previous id in place; 9999 is not taken over, and the save that
    // follows must not create endpoints under it.
    EXPECT_EQ(ports()->portsDialogServerId(), web);
    ports()->saveEndpoint();
    EXPECT_EQ(stored_endpoints(9999), std::vector<std::string>{});
}

TEST_F(PortsDialog, RefusedSavesShowTheirTextAndChangeNothing)
{
    ports()->openPortsDialog(static_cast<int>(web));
    const auto rows_before = shown_rows();
    struct Case {
        const char* name;
        int id;
        const char* port;
        int transport;
        std::string protocol;
        const char* purpose;
        const char* message;
    };
    const char* kPort = "Port must be a number from 1 to 65535.";
    const char* kFields = "Choose a transport; protocol is limited to 40 characters and purpose to 240.";
    // The limits are tested one step outside: 65536 against 65535 and 41 characters against 40.
    // The duplicate uses transport 0 because the fixture's port 22 is Unspecified. The last case
    // has valid fields and a free port and transport pair, so only the unknown id can refuse it.
    const Case cases[] = {
        {"empty port", 0, "", 1, "", "", kPort},
        {"zero", 0, "0", 1, "", "", kPort},
        {"too large", 0, "65536", 1, "", "", kPort},
        {"letters", 0, "22a", 1, "", "", kPort},
        {"negative", 0, "-1", 1, "", "", kPort},
        {"long protocol", 0, "8080", 1, std::string(41, 'p'), "", kFields},
        {"tab in purpose", 0, "8080", 1, "", "a\tb", kFields},
        {"duplicate", 0, "22", 0, "", "",
         "This port and transport already exist. Edit that entry or choose another transport."},
        {"edited port gone", 123456, "22", 1, "", "", "Endpoint no longer exists. Reopen Ports and try again."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fill_form(c.id, c.port, c.transport, c.protocol.c_str(), c.purpose);
        // Taken from the controller after filling, so the later comparison shows that a refused
        // save leaves the input there to be corrected.
        const std::string filled = form();
        ports()->saveEndpoint();
        EXPECT_EQ(qstd(ports()->portsDialogMessage()), c.message);
        EXPECT_EQ(form(), filled);
        // Rows, record and server list are all compared, as a refusal must not leave a half-made
        // change in one of them.
        EXPECT_EQ(shown_rows(), rows_before);
        EXPECT_EQ(stored_ports(web), "22, 443");
        EXPECT_EQ(listed_ports(web), "22, 443");
    }
}

TEST_F(PortsDialog, SavingAddsOrChangesAPortAndResetsTheForm)
{
    // With the editor on the same server, the save has to update its ports text as well.
    window->servers()->setEditingServerId(static_cast<int>(web));
    ports()->openPortsDialog(static_cast<int>(web));
    // An old message that a successful save must clear.
    ports()->setPortsDialogMessage("Opened without including stored credentials.");

    // The outer spaces are dropped before storing: " 8080 " becomes port 8080 and " http " becomes
    // "http", as the stored endpoints show further down.
    fill_form(0, " 8080 ", 2, " http ", " proxy ");
    ports()->saveEndpoint();
    EXPECT_EQ(qstd(ports()->portsDialogMessage()), "");
    EXPECT_EQ(form(), "0||0||");
    EXPECT_EQ(listed_ports(web), "22, 443, 8080");
    EXPECT_EQ(stored_ports(web), "22, 443, 8080");
    EXPECT_EQ(qstd(window->servers()->serverPorts()), "22, 443, 8080");
    // Last because 8080 is the highest port. The row shows HTTP in capitals, while the table keeps
    // the small letters that were typed.
    EXPECT_EQ(shown_rows().back(), "10.0.0.5:8080 UDP HTTP 10.0.0.5:8080");

    // Editing moves port 22 to 2222 and keeps the endpoint.
    const auto id22 = endpoint_id(web, 22);
    fill_form(static_cast<int>(id22), "2222", 1, "SSH", "admin login");
    ports()->saveEndpoint();
    // The same id under the new port means the row was updated in place, not deleted and inserted
    // again.
    EXPECT_EQ(endpoint_id(web, 2222), id22);
    // The text is rebuilt in numeric order: 2222 goes between 443 and 8080, where sorting as text
    // would put it first.
    EXPECT_EQ(stored_ports(web), "443, 2222, 8080");
    EXPECT_EQ(stored_endpoints(web), (std::vector<std::string>{"443/Unspecified//", "2222/TCP/SSH/admin login",
                                                               "8080/UDP/http/proxy"}));
    EXPECT_EQ(shown_rows()[1], "10.0.0.5:2222 TCP SSH ssh -p 2222 10.0.0.5");
}

TEST_F(PortsDialog, TheEditorsPortsStayUntouchedWhileItShowsAnotherServer)
{
    window->servers()->setEditingServerId(static_cast<int>(v6));
    // The editor shows v6-host, so saving a port of web-1 must leave this text alone.
    window->servers()->setServerPorts("443");
    ports()->openPortsDialog(static_cast<int>(web));
    fill_form(0, "9000", 1, "", "");
    ports()->saveEndpoint();
    EXPECT_EQ(stored_ports(web), "22, 443, 9000");
    EXPECT_EQ(qstd(window->servers()->serverPorts()), "443");
}

TEST_F(PortsDialog, RemovingKeepsOnePortAndStaysOnTheShownServer)
{
    ports()->openPortsDialog(static_cast<int>(v6));
    // v6-host has only port 443, so removing it is refused and the record keeps it.
    ports()->deleteEndpoint(static_cast<int>(endpoint_id(v6, 443)));
    EXPECT_EQ(qstd(ports()->portsDialogMessage()), "Keep at least one port for this server.");
    EXPECT_EQ(stored_ports(v6), "443");

    // v6-host's endpoint while the dialog shows web-1.
    ports()->openPortsDialog(static_cast<int>(web));
    // The id exists, but under another server. A removal has to match the dialog's server too, or
    // a stale id could take a port away from a server that is not shown.
    ports()->deleteEndpoint(static_cast<int>(endpoint_id(v6, 443)));
    EXPECT_EQ(qstd(ports()->portsDialogMessage()), "Endpoint no longer exists.");
    EXPECT_EQ(stored_ports(v6), "443");
    EXPECT_EQ(stored_ports(web), "22, 443");

    ports()->openPortsDialog(static_cast<int>(web));
    // The form is editing 443 while 22 is removed. It is reset all the same, and its unsaved TCP
    // and HTTPS are lost, which is why 443 still shows as Unspecified below.
    fill_form(static_cast<int>(endpoint_id(web, 443)), "443", 1, "HTTPS", "");
    ports()->setPortsDialogMessage("something");
    ports()->deleteEndpoint(static_cast<int>(endpoint_id(web, 22)));
    EXPECT_EQ(qstd(ports()->portsDialogMessage()), "");
    EXPECT_EQ(form(), "0||0||");
    EXPECT_EQ(stored_ports(web), "443");
    EXPECT_EQ(shown_rows(), std::vector<std::string>{"10.0.0.5:443 Unspecified  10.0.0.5:443"});
    EXPECT_EQ(listed_ports(web), "443");
    EXPECT_EQ(listed_ports(v6), "443");
}

TEST_F(PortsDialog, AFailedListRebuildIsReportedAfterTheCommittedChange)
{
    ports()->openPortsDialog(static_cast<int>(web));
    // The list cannot be read any more; the port itself can still be saved.
    ASSERT_TRUE(db::exec(db(), "ALTER TABLE server_custom_columns RENAME TO unreadable"));
    // Renaming that table breaks the server list's query but leaves the tables needed for storing
    // the port intact.
    fill_form(0, "9000", 1, "", "");
    ports()->saveEndpoint();
    EXPECT_EQ(stored_ports(web), "22, 443, 9000");
    // The dialog's own rows were read again and include 9000; only the server list behind it
    // failed.
    EXPECT_EQ(shown_rows().size(), 3u);
    EXPECT_EQ(qstd(ports()->portsDialogMessage()), "Port saved, but it could not be read again: database operation failed");
    // Stored: the form is new, so saving again adds nothing.
    EXPECT_EQ(form(), "0||0||");
}

TEST_F(PortsDialog, AServerRemovedWhileTheDialogIsOpenFailsInTheDialog)
{
    ports()->openPortsDialog(static_cast<int>(web));
    // Deleted behind the dialog, which still holds the id, so the failure comes only when the save
    // reaches the database.
    ASSERT_TRUE(db::execute(db(), "DELETE FROM server_records WHERE id=?1", web));
    fill_form(0, "9000", 1, "", "");
    ports()->saveEndpoint();
    EXPECT_EQ(qstd(ports()->portsDialogMessage()), "database operation failed");
    // Nothing was stored this time, so the form keeps its input, unlike after a change that was
    // committed but could not be read back.
    EXPECT_EQ(form(), "0|9000|1||");
}

// A save that changes one field of a port alone stores that field and keeps
// the others, the endpoint keeping its row.
TEST_F(PortsDialog, EachFieldChangedAloneIsStored)
{
    window->servers()->setEditingServerId(static_cast<int>(web));
    ports()->openPortsDialog(static_cast<int>(web));
    const auto id = endpoint_id(web, 443);
    ASSERT_GT(id, 0);
    // The defaults match how the fixture's port 443 starts out: Unspecified, without protocol or
    // purpose.
    struct Form {
        std::string port = "443";
        int transport = 0;
        std::string protocol;
        std::string purpose;
    } now;
    // Indexed by the form's transport number, to give the name the table stores.
    const char* const transports[] = {"Unspecified", "TCP", "UDP"};
    struct Step {
        const char* field;
        std::function<void(Form&)> change;
    };
    const Step steps[] = {
        {"port", [](Form& f) { f.port = "8443"; }},
        {"transport", [](Form& f) { f.transport = 1; }},
        {"protocol", [](Form& f) { f.protocol = "https"; }},
        {"purpose", [](Form& f) { f.purpose = "site"; }},
        {"transport again", [](Form& f) { f.transport = 2; }},
    };
    // The changes pile up in now, so each save differs from the stored endpoint in one field.
    // After the last step the endpoint reads "8443/UDP/https/site".
    for (const Step& step : steps) {
        SCOPED_TRACE(step.field);
        step.change(now);
        fill_form(static_cast<int>(id), now.port.c_str(), now.transport, now.protocol.c_str(), now.purpose.c_str());
        ports()->saveEndpoint();
        EXPECT_EQ(qstd(ports()->portsDialogMessage()), "");
        // Looked up under the current port, 8443 from the first step on. The same id shows that
        // the row was kept.
        EXPECT_EQ(endpoint_id(web, static_cast<unsigned>(std::stoi(now.port))), id);
        EXPECT_EQ(stored_endpoints(web),
                  (std::vector<std::string>{"22/Unspecified//", now.port + "/" + transports[now.transport] + "/" +
                                                                    now.protocol + "/" + now.purpose}));
    }
}

// A port stored just before another program takes the lock, so that the
// dialog cannot read the ports again, says it was stored, and the form is
// new: a second Save never stores the port twice.
TEST_F(PortsDialogInAFile, AChangeThatCannotBeReadAgainSaysItWasStored)
{
    ports()->openPortsDialog(static_cast<int>(web));
    struct Case {
        const char* name;
        const char* done;
        std::function<void()> act;
        std::vector<std::string> stored;
    };
    // The order counts: the second case removes the 8080 that the first one stored. Its id is
    // looked up inside the action, since the port does not exist yet when this table is built.
    const Case cases[] = {
        {"a new port", "Port saved",
         [&] {
             fill_form(0, "8080", 1, "http", "proxy");
             ports()->saveEndpoint();
         },
         {"22/Unspecified//", "443/Unspecified//", "8080/TCP/http/proxy"}},
        {"a port removed", "Port removed", [&] { ports()->deleteEndpoint(static_cast<int>(endpoint_id(web, 8080))); },
         {"22/Unspecified//", "443/Unspecified//"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // The inner block ends the lock's life before the stored endpoints are read below.
            LockAfterCommit lock(db(), *workspace->path);
            c.act();
            // Without this check, a lock that was not taken would make the message test fail for a
            // misleading reason.
            ASSERT_TRUE(lock.locked());
            // Only the start is compared; the rest is the reason the read failed.
            EXPECT_TRUE(qstd(ports()->portsDialogMessage()).starts_with(std::string(c.done) +
                                                                        ", but it could not be read again: "))
                << qstd(ports()->portsDialogMessage());
        }
        EXPECT_EQ(form(), "0||0||");
        EXPECT_EQ(stored_endpoints(web), c.stored);
        // Save again: the empty form stores nothing more.
        ports()->saveEndpoint();
        EXPECT_EQ(stored_endpoints(web), c.stored);
    }
}
