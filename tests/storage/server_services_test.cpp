/*
 * Checks how the endpoints of a server become service records in the inventory. A test adds a
 * server row, whose ports text fills server_endpoints, then runs the sync and reads back the
 * records joined with their hosts. The sync adds a record for an endpoint that no existing service
 * covers, so running it again adds nothing. It does not undo its own writes when it fails, which
 * leaves the rollback to the caller.
 */
#include <gtest/gtest.h>

#include "storage/inventory_columns.h"
#include "storage/migration.h"
#include "storage/server_services.h"
#include "storage/sqlite.h"
#include "storage/workspace.h"

using namespace pelvo;

namespace {

using Rows = std::vector<std::string>;

// Gives each test its own database in memory at the current schema. The helpers work on it without
// opening a transaction.
class ServerServices : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on a
        // working connection.
        auto conn = open_memory_database();
        ASSERT_TRUE(conn.has_value());
        m_db = std::move(*conn);
        ASSERT_TRUE(migrate_schema(db(), std::nullopt).has_value());
    }
    sqlite3* db() const { return m_db.get(); }

    void sql(const std::string& batch)
    {
        auto r = db::exec(db(), batch);
        // The assertion ends only this helper. The test is marked as failed but goes on with its
        // next line.
        ASSERT_TRUE(r.has_value()) << r.error().debug();
    }
    void add_server(std::int64_t id, const std::string& name, const std::string& ports, bool archived = false)
    {
        // The address and the tags given here appear again in the JSON that details() builds, so
        // they have to be changed together. An empty archived_at means a visible server.
        auto r = db::execute(db(),
                             "INSERT INTO server_records(id, name, purpose, ip_address, ports, tags, archived_at) "
                             "VALUES (?1, ?2, 'web', '10.0.0.1', ?3, 'edge, prod', ?4)",
                             id, name, ports, archived ? std::optional<std::string>("2024-01-01") : std::nullopt);
        ASSERT_TRUE(r.has_value()) << r.error().debug();
    }
    Status sync(std::int64_t id, bool ssh) { return sync_server_services(db(), id, ssh); }

    // Gives one text per hosted record, as data, hidden flag and server id with a bar between
    // them. Sorting by inventory id puts the records in the order they were added, so the tests
    // check that order too.
    Rows services()
    {
        Rows out;
        auto st = db::Statement::prepare(db(), "SELECT i.data, i.hidden, h.server_id FROM operational_inventory i "
                                               "JOIN operational_hosts h ON h.inventory_id = i.id ORDER BY i.id");
        EXPECT_TRUE(st.has_value());
        // A failed step ends the loop just as the last row does, and the comparison in the test
        // then shows the missing rows.
        while (st && st->step().value_or(false))
            out.push_back(st->text(0) + "|" + st->text(1) + "|" + st->text(2));
        return out;
    }
    // A query without a value gives -1, which no COUNT can return.
    std::int64_t count(const char* q) { return db::query_int64(db(), q).value().value_or(-1); }

    db::Connection m_db;
};

// Builds the expected JSON by hand, because the stored text is compared byte for byte, order of
// keys included. The arguments go in without escaping, so they must not contain quotes or
// backslashes.
std::string details(const std::string& name, const std::string& port, const std::string& notes,
                    const std::string& protocol, const std::string& transport)
{
    return R"({"name":")" + name + R"(","address":"10.0.0.1","version":"","ports":")" + port +
           R"(","parent":"","registrar":"","registered":"","expires":"","cdn":"","business":"","tags":"edge, prod","notes":")" +
           notes + R"(","protocol":")" + protocol + R"(","transport":")" + transport +
           R"(","pending_confirmation":true})";
}

}  // namespace

TEST_F(ServerServices, NewServerGetsSshAndOneServicePerPort)
{
    add_server(1, "web-1", "22, 443");
    ASSERT_TRUE(sync(1, true).has_value());
    // Port 22 becomes the SSH service with its protocol and transport filled in, while 443 gets a
    // name made from its number and an unspecified transport.
    EXPECT_EQ(services(), (Rows{details("web-1 - SSH", "22", "ssh", "SSH", "TCP") + "|0|1",
                                details("web-1 - Port 443", "443", "", "", "Unspecified") + "|0|1"}));
    // The triggers ran for the new records: history, links, context.
    EXPECT_EQ(count("SELECT count(*) FROM resource_links WHERE relation_type='hosted_on'"), 2);

    // A second run finds everything covered.
    ASSERT_TRUE(sync(1, true).has_value());
    EXPECT_EQ(count("SELECT count(*) FROM operational_inventory"), 2);
}

TEST_F(ServerServices, SshIsAddedOnlyWhenAsked)
{
    add_server(1, "web-1", "443");
    add_server(2, "web-2", "443");
    ASSERT_TRUE(sync(1, true).has_value());
    ASSERT_TRUE(sync(2, false).has_value());
    // Server 1 does not list port 22, so its SSH service comes after the one for 443. Server 2 was
    // synced without the request and gets no such record.
    EXPECT_EQ(services(), (Rows{details("web-1 - Port 443", "443", "", "", "Unspecified") + "|0|1",
                                details("web-1 - SSH", "22", "ssh", "SSH", "TCP") + "|0|1",
                                details("web-2 - Port 443", "443", "", "", "Unspecified") + "|0|2"}));
    // The added SSH service is an inventory record only and must not create an endpoint for port
    // 22.
    EXPECT_EQ(count("SELECT count(*) FROM server_endpoints WHERE port = 22"), 0);
}

TEST_F(ServerServices, ExistingServicesCoverMatchingEndpoints)
{
    struct Case {
        const char* what;
        const char* ports;
        const char* transport;
        std::int64_t added;
    };
    // Endpoints 22/TCP and 8080/UDP.
    const Case cases[] = {
        {"empty transport covers both", "8080, 22", "", 0},
        {"unspecified covers both", "22,8080", "Unspecified", 0},
        {"UDP covers only the UDP endpoint", "22, 8080", "UDP", 1},
        {"other ports cover nothing", "2222, 80", "", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Host rows go first, since they refer to both other tables and a server that hosts a
        // record cannot be deleted.
        sql("DELETE FROM operational_hosts; DELETE FROM operational_inventory; DELETE FROM server_records;");
        add_server(1, "web-1", "22, 8080");
        // The transports are set after the insert, because the ports text names only the port
        // numbers.
        sql("UPDATE server_endpoints SET transport = 'TCP' WHERE port = 22;"
            "UPDATE server_endpoints SET transport = 'UDP' WHERE port = 8080;");
        auto r = db::execute(db(), "INSERT INTO operational_inventory(id, kind, data) VALUES (100, 0, json_object("
                                   "'name', 'existing', 'ports', ?1, 'transport', ?2))",
                             std::string(c.ports), std::string(c.transport));
        ASSERT_TRUE(r.has_value());
        sql("INSERT INTO operational_hosts(inventory_id, server_id) VALUES (100, 1);");
        ASSERT_TRUE(sync(1, false).has_value());
        // The existing record 100 is taken off, which leaves the records the sync added.
        EXPECT_EQ(count("SELECT count(*) FROM operational_inventory") - 1, c.added);
    }
}

TEST_F(ServerServices, SamePortOverTwoTransportsGivesTwoServices)
{
    add_server(1, "dns", "53");
    // The first statement turns the endpoint made from the ports text into TCP, and the second
    // adds the same port over UDP.
    sql("UPDATE server_endpoints SET transport = 'TCP';"
        "INSERT INTO server_endpoints(server_id, port, transport) VALUES (1, 53, 'UDP');");
    ASSERT_TRUE(sync(1, false).has_value());
    // Both services have the same name, so the transport alone tells them apart.
    EXPECT_EQ(services(), (Rows{details("dns - Port 53", "53", "", "", "TCP") + "|0|1",
                                details("dns - Port 53", "53", "", "", "UDP") + "|0|1"}));
}

TEST_F(ServerServices, LongNamesAreCutAndHiddenServersGiveHiddenServices)
{
    // With the nine accented letters the name has 199 characters. It is cut after 110, within the
    // plain letters, before the suffix is added.
    const std::string name(190, 'n');
    add_server(1, name + "ééééééééé", "8080", true);
    // The protocol is trimmed, put in capitals and used in the name instead of the port number,
    // and the purpose becomes the notes.
    sql("UPDATE server_endpoints SET protocol = ' http ', purpose = 'app';");
    ASSERT_TRUE(sync(1, false).has_value());
    EXPECT_EQ(services(), (Rows{details(std::string(110, 'n') + " - HTTP", "8080", "app", "HTTP", "Unspecified") +
                                "|1|1"}));
}

TEST_F(ServerServices, InventoryLimitRefusesTheRecordThatWouldPassIt)
{
    // The recursive query makes 4999 records, one below the limit. Port 80 then takes the last
    // place and port 443 is refused.
    sql("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4999) "
        "INSERT INTO operational_inventory(kind, data) SELECT 1, '{}' FROM n;");
    add_server(1, "web-1", "80, 443");
    auto r = sync(1, false);
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error().kind, ErrorKind::Refused);
    EXPECT_EQ(r.error().text, "Inventory is limited to 5000 records; no server or port changes were saved");
    // The first record was written; the caller's rollback removes it.
    EXPECT_EQ(count("SELECT count(*) FROM operational_inventory"), 5000);
}

TEST_F(ServerServices, MissingServerIsADatabaseError)
{
    auto r = sync(42, true);
    ASSERT_FALSE(r.has_value());
    // A missing server is reported as a database error, a different kind from the Refused of the
    // limit above.
    EXPECT_EQ(r.error().kind, ErrorKind::Database);
}

TEST(InventoryColumns, CreatedAtColumnIsDetected)
{
    auto conn = open_memory_database();
    ASSERT_TRUE(conn.has_value());
    // Stopping at version 19 gives a database without the column. Migrating the same connection
    // further then adds it, so the detection is seen with both answers.
    ASSERT_TRUE(migrate_schema_until(conn->get(), std::nullopt, 19).has_value());
    EXPECT_EQ(has_inventory_created_at_column(conn->get()).value(), false);
    ASSERT_TRUE(migrate_schema(conn->get(), std::nullopt).has_value());
    EXPECT_EQ(has_inventory_created_at_column(conn->get()).value(), true);
}
