// The schema's triggers, run on connections opened the program's way
// (defensive mode, untrusted schema).

#include <gtest/gtest.h>

#include "schema_fixture.h"
#include "storage/migration.h"

using namespace pelvo;
using namespace pelvo::test;

namespace {

// Gives each test a new in-memory database at the current schema version, so tests can reuse the
// same ids without meeting each other's rows.
class Triggers : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_db = memory_database_at(kSchemaVersion);
        // The triggers must work under the protections every connection gets.
        ASSERT_EQ(count_rows(db(), "PRAGMA trusted_schema"), 0);
        // Passing -1 to SQLite only asks for the setting and leaves it as it is. The variable
        // starts at -1 too, so a call that fails to report anything cannot pass for "on".
        int defensive = -1;
        sqlite3_db_config(db(), SQLITE_DBCONFIG_DEFENSIVE, -1, &defensive);
        ASSERT_EQ(defensive, 1);
    }
    // The pointer is only borrowed; m_db keeps ownership and closes the connection with the
    // fixture.
    sqlite3* db() const { return m_db.get(); }

    // Reads one resource's entries as "action: summary" in id order, so a test can compare the
    // whole list and also notice an entry too many. The type is pasted into the SQL as it stands,
    // so it must not contain a quote.
    std::vector<std::string> history(const std::string& type, std::int64_t id)
    {
        return read_texts(db(), "SELECT action || ': ' || summary FROM resource_history WHERE resource_type='" + type +
                                    "' AND resource_id=" + std::to_string(id) + " ORDER BY id");
    }
    // Each row reads as its columns joined by '|', so a port with no details yet is
    // "22|Unspecified||".
    std::vector<std::string> endpoints(std::int64_t server)
    {
        return read_texts(db(), "SELECT port, transport, protocol, purpose FROM server_endpoints WHERE server_id=" +
                                    std::to_string(server) + " ORDER BY port");
    }

    db::Connection m_db;
};

using Rows = std::vector<std::string>;

}  // namespace

TEST_F(Triggers, ServerPortsBecomeEndpoints)
{
    run_sql(db(), "INSERT INTO server_records(id, purpose, ip_address, ports) VALUES (1, 'web', '10.0.0.1', '22, 443');"
                  "INSERT INTO asset_context(resource_type, resource_id, verified_at, verified_by) "
                  "VALUES ('server', 1, '2024-05-01', 'Ann');");
    // The space after the comma in '22, 443' is accepted, and both ports start without details.
    EXPECT_EQ(endpoints(1), (Rows{"22|Unspecified||", "443|Unspecified||"}));
    EXPECT_EQ(history("server", 1), (Rows{"created: Server added"}));

    run_sql(db(), "UPDATE server_endpoints SET transport='TCP', protocol='HTTPS', purpose='web' WHERE port=443;"
                  "UPDATE server_records SET ports='443,8443' WHERE id=1;");
    // The new list drops 22, keeps 443 and adds 8443. Port 443 must keep the details set by hand
    // just before, so the trigger may not delete all endpoints and insert them again.
    EXPECT_EQ(endpoints(1), (Rows{"443|TCP|HTTPS|web", "8443|Unspecified||"}));
    // Two statements ran but only one entry was added: editing an endpoint directly is not
    // recorded, changing the server is.
    EXPECT_EQ(history("server", 1), (Rows{"created: Server added", "updated: Server details updated"}));
    // A change to the server withdraws its verification: the date becomes NULL and the name an
    // empty text, which reads as "NULL|".
    EXPECT_EQ(read_text(db(), "SELECT verified_at, verified_by FROM asset_context WHERE resource_id=1"), "NULL|");

    // Setting the same text changes nothing and records nothing.
    run_sql(db(), "UPDATE asset_context SET verified_at='2024-06-01', verified_by='Bo';"
                  "UPDATE server_records SET ports='443,8443' WHERE id=1;");
    EXPECT_EQ(endpoints(1), (Rows{"443|TCP|HTTPS|web", "8443|Unspecified||"}));
    EXPECT_EQ(history("server", 1).size(), 2u);
    // Bo's verification survives, so an update that sets the same ports does not withdraw it
    // either.
    EXPECT_EQ(read_text(db(), "SELECT verified_by FROM asset_context WHERE resource_id=1"), "Bo");
}

TEST_F(Triggers, BadPortsTextFailsTheWholeStatement)
{
    struct Case {
        const char* what;
        const char* ports;
    };
    const Case cases[] = {
        {"not a list of numbers", "22;443"},
        {"port above 65535", "70000"},
        {"port zero", "0"},
        {"port listed twice", "22, 22"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto st = db::execute(db(), "INSERT INTO server_records(purpose, ip_address, ports) VALUES ('x', '10.0.0.9', ?1)",
                              std::string(c.ports));
        EXPECT_FALSE(st.has_value());
        // The error undoes the insert together with whatever its triggers had written. For "22,
        // 22" the first entry is valid by itself, yet no endpoint of it may remain. The empty
        // tables also give the next case a clean start.
        EXPECT_EQ(count_rows(db(), "SELECT count(*) FROM server_records"), 0);
        EXPECT_EQ(count_rows(db(), "SELECT count(*) FROM server_endpoints"), 0);
        EXPECT_EQ(count_rows(db(), "SELECT count(*) FROM resource_history"), 0);
    }
}

TEST_F(Triggers, HidingAndRestoringAServer)
{
    // The change of position must leave no entry: the full history checked below goes straight
    // from created to hidden.
    run_sql(db(), "INSERT INTO server_records(id, purpose, ip_address, ports) VALUES (1, 'web', '10.0.0.1', '22');"
                  "UPDATE server_records SET position = 5 WHERE id = 1;"
                  "UPDATE server_records SET archived_at = '2024-01-02 03:04:05' WHERE id = 1;");
    // The entry takes its time from archived_at, not from the clock, so a fixed past date shows up
    // unchanged.
    EXPECT_EQ(read_text(db(), "SELECT occurred_at FROM resource_history WHERE action='hidden'"), "2024-01-02 03:04:05");
    run_sql(db(), "UPDATE server_records SET archived_at = NULL WHERE id = 1;");
    EXPECT_EQ(history("server", 1), (Rows{"created: Server added", "hidden: Server hidden", "restored: Server restored"}));
    // Restoring sets archived_at to NULL, which leaves no time to copy, so this entry carries the
    // current one.
    EXPECT_EQ(count_rows(db(), "SELECT count(*) FROM resource_history WHERE action='restored' AND occurred_at = "
                               "CURRENT_TIMESTAMP"),
              1);
}

TEST_F(Triggers, InventoryRowsKeepTimesHistoryAndContext)
{
    // Kind 0 is recorded as 'service' and kind 1 as 'domain'; the history and context rows are
    // found under those names. Setting verified_at alone adds no entry, as the domain's full
    // history below shows.
    run_sql(db(), "INSERT INTO operational_inventory(id, kind, data, created_at, updated_at) "
                  "VALUES (5, 0, '{}', 'long ago', 'long ago'), (7, 1, '{}', '', '');"
                  "INSERT INTO asset_context(resource_type, resource_id, verified_at, verified_by) "
                  "VALUES ('domain', 7, '2024-05-01', 'Ann');"
                  "UPDATE operational_inventory SET verified_at = '2024-05-01' WHERE id = 7;");
    // The times given in the insert, 'long ago' and the empty text alike, are replaced by the
    // current time.
    EXPECT_EQ(count_rows(db(), "SELECT count(*) FROM operational_inventory WHERE created_at = CURRENT_TIMESTAMP AND "
                               "updated_at = CURRENT_TIMESTAMP"),
              2);
    EXPECT_EQ(history("service", 5), (Rows{"created: Service added"}));

    run_sql(db(), "UPDATE operational_inventory SET data = '{\"name\":\"example.org\"}' WHERE id = 7;"
                  "UPDATE operational_inventory SET credentials = x'01' WHERE id = 7;"
                  "UPDATE operational_inventory SET hidden = 1 WHERE id = 7;"
                  "UPDATE operational_inventory SET hidden = 0 WHERE id = 7;");
    // Each of the four updates touches one column and gives one entry, but the credential change
    // is missing from this list.
    EXPECT_EQ(history("domain", 7), (Rows{"created: Domain added", "updated: Domain details updated",
                                          "hidden: Record hidden", "restored: Record restored"}));
    // The credential change of a domain is recorded under 'service'.
    EXPECT_EQ(history("service", 7), (Rows{"credential_updated: Access account changed; secret values are not recorded"}));
    // The verification is kept in two places, on the row itself and in asset_context, and both
    // must be cleared.
    EXPECT_EQ(read_text(db(), "SELECT verified_at FROM operational_inventory WHERE id = 7"), "NULL");
    EXPECT_EQ(read_text(db(), "SELECT verified_at, verified_by FROM asset_context WHERE resource_id = 7"), "NULL|");
    EXPECT_EQ(count_rows(db(), "SELECT count(*) FROM operational_inventory WHERE id = 7 AND last_hidden_at IS NOT NULL "
                               "AND last_restored_at IS NOT NULL"),
              1);

    // Adds rows in the two reminder tables first, so the delete has something to clean up there as
    // well as in asset_context.
    run_sql(db(), "INSERT INTO reminder_reviews(resource_type, resource_id, source_date, status) "
                  "VALUES ('domain', 7, '2025-01-01', 'reviewed');"
                  "INSERT INTO reminder_activity(resource_id, source_date, action) VALUES (7, '2025-01-01', 'reviewed');"
                  "DELETE FROM operational_inventory WHERE id = 7;");
    EXPECT_EQ(count_rows(db(), "SELECT count(*) FROM asset_context"), 0);
    EXPECT_EQ(count_rows(db(), "SELECT count(*) FROM reminder_reviews"), 0);
    EXPECT_EQ(count_rows(db(), "SELECT count(*) FROM reminder_activity"), 0);
    // The history outlives its record: the four entries remain, and the delete adds none.
    EXPECT_EQ(history("domain", 7).size(), 4u);
}

TEST_F(Triggers, HostsAreMirroredAsLinks)
{
    // The update has no WHERE clause, so both inventory rows start out verified and the check for
    // two cleared rows below means something.
    run_sql(db(), "INSERT INTO server_records(id, purpose, ip_address, ports) VALUES (3, 'web', '10.0.0.1', '443');"
                  "INSERT INTO operational_inventory(id, kind, data) VALUES (7, 1, '{}'), (8, 0, '{}');"
                  "UPDATE operational_inventory SET verified_at = '2024-05-01';"
                  "INSERT INTO asset_context(resource_type, resource_id, verified_at) VALUES ('domain', 7, '2024-05-01');"
                  "INSERT INTO operational_hosts(inventory_id, server_id) VALUES (7, 3), (8, 3);");
    // The kind of the inventory row decides the relation: the domain gives origin_on, the service
    // hosted_on. The inventory row is the source and the server the target.
    EXPECT_EQ(read_texts(db(), "SELECT source_type, source_id, target_type, target_id, relation_type FROM "
                               "resource_links ORDER BY id"),
              (Rows{"domain|7|server|3|origin_on", "service|8|server|3|hosted_on"}));
    EXPECT_EQ(history("domain", 7).back(), "linked: Relationship added: origin_on");
    // A link is recorded at both of its ends. Entry 0 is the server's creation and entry 1 the
    // domain's link, whose host row was inserted first.
    EXPECT_EQ(history("server", 3).at(1), "linked: Relationship added: origin_on");
    EXPECT_EQ(read_text(db(), "SELECT verified_at FROM asset_context WHERE resource_id = 7"), "NULL");
    EXPECT_EQ(count_rows(db(), "SELECT count(*) FROM operational_inventory WHERE verified_at IS NULL"), 2);

    run_sql(db(), "DELETE FROM operational_hosts WHERE inventory_id = 7;");
    // Only the domain's link goes; the service's link to the same server stays.
    EXPECT_EQ(count_rows(db(), "SELECT count(*) FROM resource_links"), 1);
    EXPECT_EQ(history("domain", 7).back(), "unlinked: Relationship removed: origin_on");
}

TEST_F(Triggers, RelationsAreMirroredAsLinks)
{
    // The relation's kind picks the link's name: 1 gives replicates_to, and 0, used further down,
    // gives depends_on.
    run_sql(db(), "INSERT INTO operational_inventory(id, kind, data) VALUES (5, 0, '{}'), (9, 0, '{}');"
                  "INSERT INTO operational_relations(id, source_id, target_id, kind, notes) VALUES (1, 5, 9, 1, 'sync');");
    EXPECT_EQ(read_texts(db(), "SELECT source_type, source_id, target_type, target_id, relation_type, notes FROM "
                               "resource_links"),
              (Rows{"service|5|service|9|replicates_to|sync"}));
    EXPECT_EQ(history("service", 5).back(), "linked: Relationship added: replicates_to");
    EXPECT_EQ(history("service", 9).back(), "linked: Relationship added: replicates_to");

    // New notes change the existing link in place, and the history calls this an update, still
    // under the action 'linked'.
    run_sql(db(), "UPDATE operational_relations SET notes = 'nightly' WHERE id = 1;");
    EXPECT_EQ(read_text(db(), "SELECT notes FROM resource_links"), "nightly");
    EXPECT_EQ(history("service", 5).back(), "linked: Relationship updated: replicates_to");

    // A link that already exists only takes the relation's notes.
    run_sql(db(), "INSERT INTO resource_links(source_type, source_id, target_type, target_id, relation_type) "
                  "VALUES ('service', 5, 'service', 9, 'depends_on');"
                  "INSERT INTO operational_relations(id, source_id, target_id, kind, notes) VALUES (2, 5, 9, 0, 'api');");
    // There are still two links, not three: the depends_on link inserted by hand had no notes and
    // now has 'api' from the relation.
    EXPECT_EQ(read_texts(db(), "SELECT relation_type, notes FROM resource_links ORDER BY id"),
              (Rows{"replicates_to|nightly", "depends_on|api"}));

    run_sql(db(), "DELETE FROM operational_relations WHERE id = 1;");
    // Both links join the same two services, so the removal has to match the relation type as well
    // as the ends.
    EXPECT_EQ(read_texts(db(), "SELECT relation_type FROM resource_links"), (Rows{"depends_on"}));
    EXPECT_EQ(history("service", 9).back(), "unlinked: Relationship removed: replicates_to");
}

TEST_F(Triggers, BusinessesAndCustomValuesRecordHistory)
{
    run_sql(db(), "INSERT INTO businesses(id, name) VALUES (1, 'Shop');"
                  "INSERT INTO asset_context(resource_type, resource_id, verified_at, verified_by) "
                  "VALUES ('business', 1, '2024-05-01', 'Ann');"
                  "UPDATE businesses SET notes = 'retail' WHERE id = 1;"
                  "UPDATE businesses SET archived_at = '2024-02-03 04:05:06' WHERE id = 1;"
                  "UPDATE businesses SET archived_at = NULL WHERE id = 1;");
    EXPECT_EQ(history("business", 1), (Rows{"created: Business added", "updated: Business details updated",
                                            "hidden: Business hidden", "restored: Business restored"}));
    // The verification was set before the notes changed, so the updates after it must have cleared
    // it.
    EXPECT_EQ(read_text(db(), "SELECT verified_at, verified_by FROM asset_context"), "NULL|");
    run_sql(db(), "DELETE FROM businesses WHERE id = 1;");
    // Deleting the business takes its context row along, as with inventory records.
    EXPECT_EQ(count_rows(db(), "SELECT count(*) FROM asset_context"), 0);

    // The first update writes the value that is already there and must not be recorded; only the
    // change to 'B2' is.
    run_sql(db(), "INSERT INTO server_records(id, purpose, ip_address, ports) VALUES (2, 'db', '10.0.0.2', '5432');"
                  "INSERT INTO server_custom_columns(id, name) VALUES (1, 'Rack');"
                  "INSERT INTO server_custom_values(server_id, column_id, value) VALUES (2, 1, 'A1');"
                  "UPDATE server_custom_values SET value = 'A1';"
                  "UPDATE server_custom_values SET value = 'B2';");
    // Custom values have no history of their own: their entries stand under the server they belong
    // to. Creating the column adds nothing here.
    EXPECT_EQ(history("server", 2), (Rows{"created: Server added", "updated: Server custom field added",
                                          "updated: Server custom field updated"}));
}
