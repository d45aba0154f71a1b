/*
 * Checks that the summaries in resource_history are fixed texts that carry no user input. The
 * fixture opens a demo database for each test. The first test puts a marker into free-text fields,
 * takes servers, a service, a business and a link through additions, changes and removals, and
 * then holds each summary against the fixed lists. The second reads the triggers from the schema
 * and fails when one that writes history sits on a table outside kHistoryTables. That list has to
 * match what the first test really changes, since nothing else ties the two together.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "operational/verification.h"
#include "storage/asset_context.h"
#include "storage/inventory_details.h"
#include "storage/servers.h"
#include "storage/sqlite.h"
#include "storage/workspace.h"

using namespace pelvo;

namespace {

// History summaries are printed in every handover document, notes or not,
// so they must be fixed texts: never a name, note or any other field value.
constexpr const char* kFreeTextMarker = "FREE-TEXT-MARKER";

// Compared as whole strings, so a summary with anything appended to one of these texts fails. A
// new or reworded summary has to be entered here as well.
const std::set<std::string> kFixedSummaries = {
    "Server added", "Server details updated", "Server hidden", "Server restored", "Server custom field added",
    "Server custom field updated", "Service added", "Domain added", "Service details updated",
    "Domain details updated", "Access account changed; secret values are not recorded", "Record hidden",
    "Record restored", "Business added", "Business details updated", "Business hidden", "Business restored",
    "Information checked", "Maintenance context checked", "Maintenance context updated; check required",
};
// The only words that may follow a "Relationship ...: " prefix.
const std::set<std::string> kRelations = {"owns", "contains", "resolves_to", "hosted_on", "origin_on",
                                          "depends_on", "replicates_to", "fails_over_to", "balances_to",
                                          "related_to"};
// The tables whose triggers write history; all are exercised below.
const std::set<std::string> kHistoryTables = {"server_records", "server_custom_values", "operational_inventory",
                                              "businesses", "resource_links"};

// Accepts a summary that is in the fixed list, or a known prefix followed by exactly one relation
// name. "Relationship added: owns" loses its 20-character prefix and leaves "owns", which is
// listed; "Relationship added: owns FREE-TEXT-MARKER" leaves a longer rest and is refused.
bool is_fixed_summary(const std::string& summary)
{
    if (kFixedSummaries.contains(summary))
        return true;
    for (const char* prefix : {"Relationship added: ", "Relationship removed: ", "Relationship updated: "})
        if (summary.starts_with(prefix))
            return kRelations.contains(summary.substr(std::string(prefix).size()));
    return false;
}

class HistorySummaries : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The workspace is moved into the fixture because the handle from db() is used for the
        // whole test. A failed ASSERT in SetUp keeps the test body from running.
        auto ws = open_demo_database();
        ASSERT_TRUE(ws.has_value());
        m_ws = std::move(*ws);
    }
    sqlite3* db() const { return m_ws.db(); }
    void run(const std::string& sql)
    {
        // Takes several statements separated by semicolons. A failure here marks the test as
        // failed but returns only from this helper, so the caller carries on.
        auto r = db::exec(db(), sql);
        ASSERT_TRUE(r.has_value()) << sql << ": " << r.error().debug();
    }
    std::string marked(const std::string& what) const { return what + " " + kFreeTextMarker; }

    Workspace m_ws;
};

}  // namespace

TEST_F(HistorySummaries, HoldOnlyFixedTexts)
{
    const std::string m = kFreeTextMarker;
    ResponsibilityInfo context{.owner = marked("owner"),
                               .backup_contact = marked("backup"),
                               .environment = marked("env"),
                               .documentation = "https://docs.example/" + m,
                               .documentation_state = 3,
                               .source = marked("source"),
                               .checked_by = marked("checker"),
                               .checked = true};
    ServerInput input{.name = marked("name"),
                      .tags = {marked("tag")},
                      .ip_address = "10.0.0.1",
                      .ports = "22, 443",
                      .environment = "production",
                      .status = "active",
                      .purpose = marked("purpose")};
    // The first save, with false and id 0, yields the id of the new server; the second, with true
    // and that id, saves changed texts to the same server. Both carry the marker in the server's
    // fields and in its context.
    auto server = save_server(db(), false, 0, input, context);
    ASSERT_TRUE(server.has_value()) << server.error().debug();
    input.name = marked("renamed");
    input.purpose = marked("new purpose");
    context.owner = marked("new owner");
    context.checked = false;
    ASSERT_TRUE(save_server(db(), true, *server, input, context).has_value());
    const std::string id = std::to_string(*server);
    // Hides and restores the server, then adds and changes a custom value; the column has to exist
    // before a value can refer to it. The marker holds no quote, so it can stand inside SQL
    // literals.
    run("UPDATE server_records SET archived_at = CURRENT_TIMESTAMP WHERE id = " + id + ";"
        "UPDATE server_records SET archived_at = NULL WHERE id = " + id + ";"
        "INSERT INTO server_custom_columns(id, name) VALUES (1, 'Notes');"
        "INSERT INTO server_custom_values(server_id, column_id, value) VALUES (" + id + ", 1, '" + m + "');"
        "UPDATE server_custom_values SET value = 'changed " + m + "';");

    Details details;
    details.name = marked("service");
    details.notes = marked("notes");
    details.pending_confirmation = true;
    auto json = serialize_details(details);
    ASSERT_TRUE(json.has_value());
    // The JSON is bound as a parameter, not spliced into the statement. Id 100 is fixed because
    // the host row, the checks and the link below all refer to it.
    ASSERT_TRUE(db::execute(db(), "INSERT INTO operational_inventory(id, kind, data) VALUES (100, 0, ?1)", *json));
    details.notes = marked("changed notes");
    json = serialize_details(details);
    ASSERT_TRUE(db::execute(db(), "UPDATE operational_inventory SET data = ?1 WHERE id = 100", *json));
    // The marker goes into the credentials too, so a summary that copied from that column would be
    // caught.
    run("UPDATE operational_inventory SET credentials = CAST('" + m + "' AS BLOB) WHERE id = 100;"
        "INSERT INTO operational_hosts(inventory_id, server_id) VALUES (100, " + id + ");");
    ASSERT_TRUE(mark_inventory_record_checked(db(), 100).has_value());
    ASSERT_TRUE(save_asset_context(db(), "service", 100, context).has_value());
    run("UPDATE operational_inventory SET hidden = 1 WHERE id = 100;"
        "UPDATE operational_inventory SET hidden = 0 WHERE id = 100;");

    // The link joins business 1 to service 100, so it comes after both exist. It is added, changed
    // and deleted in that order, which gives each of the three relationship prefixes a change to
    // report.
    run("INSERT INTO businesses(id, name, notes, tags) VALUES (1, '" + m + "', '" + m + "', '" + m + "');"
        "UPDATE businesses SET name = 'b " + m + "', notes = 'n " + m + "' WHERE id = 1;"
        "UPDATE businesses SET archived_at = CURRENT_TIMESTAMP WHERE id = 1;"
        "UPDATE businesses SET archived_at = NULL WHERE id = 1;"
        "INSERT INTO resource_links(id, source_type, source_id, target_type, target_id, relation_type, notes) "
        "VALUES (100, 'business', 1, 'service', 100, 'owns', '" + m + "');"
        "UPDATE resource_links SET notes = 'changed " + m + "' WHERE id = 100;"
        "DELETE FROM resource_links WHERE id = 100;");
    ASSERT_TRUE(save_asset_context(db(), "business", 1, context).has_value());

    // There is no WHERE clause, so history that was already in the demo database is held to the
    // same rule.
    auto st = db::Statement::prepare(db(), "SELECT summary FROM resource_history ORDER BY id");
    ASSERT_TRUE(st.has_value());
    int rows = 0;
    for (;;) {
        auto row = st->step();
        ASSERT_TRUE(row.has_value());
        if (!*row)
            break;
        ++rows;
        const std::string summary = st->text(0);
        // EXPECT rather than ASSERT, so one run reports each bad summary instead of stopping at
        // the first.
        EXPECT_TRUE(is_fixed_summary(summary)) << summary;
    }
    // Without a lower bound the loop would also pass on an empty table, for instance if the
    // triggers were gone.
    EXPECT_GT(rows, 20);
}

// Finds the triggers by the text of their SQL. A trigger that words its insert differently, say
// with two spaces after INTO, would not match the pattern and so would not be checked.
TEST_F(HistorySummaries, EveryHistoryTriggerIsOnAnExercisedTable)
{
    // A new trigger that writes history must be added to the test above.
    auto st = db::Statement::prepare(db(), "SELECT name, tbl_name FROM sqlite_schema "
                                           "WHERE type = 'trigger' AND sql LIKE '%INSERT INTO resource_history%'");
    ASSERT_TRUE(st.has_value());
    int triggers = 0;
    for (;;) {
        auto row = st->step();
        ASSERT_TRUE(row.has_value());
        if (!*row)
            break;
        ++triggers;
        EXPECT_TRUE(kHistoryTables.contains(st->text(1))) << st->text(0) << " on " << st->text(1);
    }
    // Guards against a pattern that no longer matches anything, which would leave the loop with
    // nothing to check.
    EXPECT_GT(triggers, 10);
}
