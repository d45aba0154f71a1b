// Server storage: listing with custom values, saving in one transaction, and
// single cell edits.

#include <gtest/gtest.h>

#include "schema_fixture.h"
#include "storage/migration.h"
#include "storage/server_cells.h"
#include "storage/servers.h"

using namespace pelvo;
using namespace pelvo::test;

namespace {

using Rows = std::vector<std::string>;

// The input is left unclean on purpose of the checks: " db " has blanks to trim, and the empty
// purpose is replaced by the name on saving. Both show in the stored row as "web, db" and, for
// web-1, "web-1".
ServerInput server(std::string name, std::string ports = "22, 443")
{
    return {.name = std::move(name),
            .tags = {"web", " db "},
            .ip_address = "10.0.0.1",
            .ports = std::move(ports),
            .environment = "production",
            .status = "active",
            .purpose = ""};
}

class Servers : public ::testing::Test {
protected:
    void SetUp() override { m_db = memory_database_at(kSchemaVersion); }
    sqlite3* db() const { return m_db.get(); }

    // Saves a new server, for which the update flag is false and the id is 0. A failed save is
    // recorded without ending the test and gives 0, so a test that cannot go on without the id has
    // to check it.
    std::int64_t add(const ServerInput& in, const std::optional<ResponsibilityInfo>& ctx = std::nullopt)
    {
        auto id = save_server(db(), false, 0, in, ctx);
        EXPECT_TRUE(id.has_value()) << (id ? "" : id.error().debug());
        return id.value_or(0);
    }
    // Everything a failed save must leave as it was.
    std::string snapshot()
    {
        std::string s;
        // The rows are read without sorting, so two snapshots are meant to be compared within one
        // database. The table name before each row keeps equal rows of different tables apart.
        for (const char* table : {"server_records", "server_custom_values", "server_endpoints", "operational_inventory",
                                  "operational_hosts", "asset_context", "resource_history", "resource_links"})
            for (const auto& row : read_texts(db(), std::string("SELECT * FROM ") + table))
                s += std::string(table) + ":" + row + "\n";
        return s;
    }

    db::Connection m_db;
};

}  // namespace

TEST_F(Servers, NewServerGetsPortsDefaultsAndPendingSshInOneSave)
{
    // The three columns try three kinds of default: a usual one, one of blanks only, and one on a
    // hidden column.
    run_sql(db(), "INSERT INTO server_custom_columns(name, value_type, default_value, position) VALUES "
                  "('Owner', 'text', 'ops', 0), ('Rack', 'text', '  ', 1), ('Old', 'text', 'x', 2);"
                  "UPDATE server_custom_columns SET hidden_at = CURRENT_TIMESTAMP WHERE name = 'Old';");
    auto id = add(server("web-1", ""));
    ASSERT_GT(id, 0);

    // The empty ports became 22, the first position is 0, the empty purpose took the name, and the
    // tags were trimmed and joined.
    EXPECT_EQ(read_text(db(), "SELECT ports || '|' || position || '|' || purpose || '|' || tags FROM server_records"),
              "22|0|web-1|web, db");
    EXPECT_EQ(read_texts(db(), "SELECT port FROM server_endpoints"), Rows{"22"});
    // Only the default of Owner is stored. The blank default of Rack and the default of the hidden
    // column leave no row.
    EXPECT_EQ(read_texts(db(), "SELECT c.name, v.value FROM server_custom_values v JOIN server_custom_columns c "
                               "ON c.id = v.column_id"),
              Rows{"Owner|ops"});
    // json_extract gives a JSON true as 1, so the 1 here says that the service still waits for
    // confirmation.
    EXPECT_EQ(read_texts(db(), "SELECT json_extract(data, '$.name'), json_extract(data, '$.pending_confirmation') "
                               "FROM operational_inventory"),
              Rows{"web-1 - SSH|1"});
    // The order shows the steps of the save: the server row, then its custom value, then the link
    // of the service to its host.
    EXPECT_EQ(read_texts(db(), "SELECT summary FROM resource_history WHERE resource_type = 'server' ORDER BY id"),
              (Rows{"Server added", "Server custom field added", "Relationship added: hosted_on"}));

    auto list = list_servers_with_custom_values(db(), false);
    ASSERT_TRUE(list.has_value());
    ASSERT_EQ(list->size(), 1u);
    // Rack has no stored value but still takes its place as an empty text, so values line up with
    // the visible columns. The hidden column takes no place.
    EXPECT_EQ((*list)[0].custom_values().strings(), (Rows{"ops", ""}));
    EXPECT_EQ((*list)[0].tags().strings(), (Rows{"web", "db"}));
}

TEST_F(Servers, PositionsKeepGrowingPastHiddenServers)
{
    auto a = add(server("a"));
    auto b = add(server("b"));
    // Hiding b leaves its position 1 in use. The next server therefore gets 2, which would be 1 if
    // only visible servers were looked at.
    run_sql(db(), "UPDATE server_records SET archived_at = CURRENT_TIMESTAMP WHERE id = " + std::to_string(b));
    add(server("c"));
    EXPECT_EQ(read_texts(db(), "SELECT name || ':' || position FROM server_records ORDER BY id"),
              (Rows{"a:0", "b:1", "c:2"}));

    // The flag chooses the list: false gives the active servers and true the hidden ones.
    auto active = list_servers_with_custom_values(db(), false);
    auto hidden = list_servers_with_custom_values(db(), true);
    ASSERT_TRUE(active && hidden);
    ASSERT_EQ(hidden->size(), 1u);
    EXPECT_EQ((*hidden)[0].name(), "b");
    ASSERT_EQ(active->size(), 2u);
    EXPECT_EQ((*active)[0].id(), a);
}

TEST_F(Servers, EachListCarriesItsOwnServersCustomValues)
{
    run_sql(db(), "INSERT INTO server_custom_columns(name, value_type, position) VALUES "
                  "('Owner', 'text', 0), ('Rack', 'text', 1);");
    auto active = add(server("active"));
    auto hidden = add(server("hidden"));
    // Pairs both servers with both columns and stores texts such as "active-Rack", so a value
    // names the server and the column it belongs to. OR REPLACE lets this work whether or not the
    // saves stored a value before.
    run_sql(db(), "INSERT OR REPLACE INTO server_custom_values(server_id, column_id, value) "
                  "SELECT s.id, c.id, s.name || '-' || c.name FROM server_records s, server_custom_columns c;"
                  "UPDATE server_records SET archived_at = CURRENT_TIMESTAMP WHERE id = " + std::to_string(hidden));
    struct Case {
        bool hidden;
        std::int64_t id;
        Rows values;
    };
    // A value of the other list would show at once, since each expected text begins with the name
    // of its own server.
    const Case cases[] = {
        {false, active, {"active-Owner", "active-Rack"}},
        {true, hidden, {"hidden-Owner", "hidden-Rack"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hidden ? "hidden list" : "active list");
        auto list = list_servers_with_custom_values(db(), c.hidden);
        ASSERT_TRUE(list.has_value());
        ASSERT_EQ(list->size(), 1u);
        EXPECT_EQ((*list)[0].id(), c.id);
        EXPECT_EQ((*list)[0].custom_values().strings(), c.values);
    }
}

TEST_F(Servers, RefusalsInsideTheSaveLeaveNothingBehind)
{
    auto kept = add(server("kept"));
    // Taken after the first server is saved, so the comparison also shows that a refused save does
    // not touch the rows of another server.
    auto before = snapshot();

    // A context refusal comes after the row, its values and its services.
    ResponsibilityInfo bad_context;
    bad_context.documentation_state = 3;
    bad_context.documentation = "ftp://docs";
    auto r = save_server(db(), false, 0, server("new"), bad_context);
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error().text, "Documentation must begin with https:// or http://");
    // The row, values and services written before the refusal must all be gone, history and links
    // included.
    EXPECT_EQ(snapshot(), before);

    // A full inventory refuses the pending services and so the server.
    run_sql(db(), "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                      std::to_string(5000 - count_rows(db(), "SELECT COUNT(*) FROM operational_inventory")) +
                      ") INSERT INTO operational_inventory(kind, data) SELECT 1, '{}' FROM n;");
    // The snapshot is taken again, because the filling itself changed the inventory.
    before = snapshot();
    r = save_server(db(), false, 0, server("over"), std::nullopt);
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error().text, "Inventory is limited to 5000 records; no server or port changes were saved");
    EXPECT_EQ(snapshot(), before);

    // Updating an existing server adds no services and is still allowed.
    EXPECT_TRUE(save_server(db(), true, kept, server("kept", "22, 8080"), std::nullopt).has_value());
}

TEST_F(Servers, UpdatesOnlyActiveServers)
{
    auto id = add(server("web"));
    run_sql(db(), "UPDATE server_records SET archived_at = CURRENT_TIMESTAMP WHERE id = " + std::to_string(id));
    // The first id belongs to a hidden server and the second to none. Both give the same message,
    // so an update does not tell the two apart.
    for (std::int64_t target : {id, id + 100}) {
        SCOPED_TRACE(target);
        auto r = save_server(db(), true, target, server("renamed"), std::nullopt);
        ASSERT_FALSE(r.has_value());
        EXPECT_EQ(r.error().message(), "Server is hidden or no longer exists");
    }
    // The stored name shows that the refused update of the hidden server did not write before it
    // failed.
    EXPECT_EQ(read_text(db(), "SELECT name FROM server_records"), "web");
}

TEST_F(Servers, ValidationAndLengthRefusals)
{
    auto long_purpose = server("web");
    // One character above the limit of 240 that the message names, so the smallest excess is
    // tried.
    long_purpose.purpose = std::string(241, 'p');
    auto r = save_server(db(), false, 0, long_purpose, std::nullopt);
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error().kind, ErrorKind::Validation);
    EXPECT_EQ(r.error().message(), "Purpose must be 240 characters or fewer");
    // The refusal must come without a stored row, so the table is still empty.
    EXPECT_EQ(count_rows(db(), "SELECT COUNT(*) FROM server_records"), 0);
}

TEST_F(Servers, UnchangedSaveWritesNothing)
{
    auto id = add(server("web"));
    // An old fixed time makes a write visible. A save within the same second as the first could
    // otherwise leave the same text.
    run_sql(db(), "UPDATE server_records SET updated_at = '2000-01-01 00:00:00'");
    // The input is the same as before, while the stored row holds the cleaned tags and the name as
    // purpose. The save must therefore compare cleaned values, or it would find a difference each
    // time.
    ASSERT_TRUE(save_server(db(), true, id, server("web"), std::nullopt).has_value());
    EXPECT_EQ(read_text(db(), "SELECT updated_at FROM server_records"), "2000-01-01 00:00:00");
    // An update without a change must not add an entry to the history either.
    EXPECT_EQ(count_rows(db(), "SELECT COUNT(*) FROM resource_history WHERE summary = 'Server details updated'"), 0);
}

TEST_F(Servers, AnUpdateKeepingPortsLeavesTheStoredOnes)
{
    // Ports as the ports dialog or an import left them, not as the editor's
    // normalising would write them.
    struct Case {
        const char* name;
        const char* new_name;
        bool row_changes;
    };
    const Case cases[] = {
        {"nothing else changed", "web", false},
        {"the name changed", "web-2", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new database for each case keeps the changes of the first out of the second. The
        // connection that SetUp opened is replaced.
        m_db = memory_database_at(kSchemaVersion);
        auto id = add(server("web"));
        // The ports are written directly to get a form that a usual save would change: cleaning
        // turns "443,22" into "22, 443".
        run_sql(db(), "UPDATE server_records SET ports = '443,22', updated_at = '2000-01-01 00:00:00'");
        const std::string before = snapshot();
        // The input says 8080, but KeepStored makes the save ignore it, so neither the stored text
        // nor the decision whether something changed may depend on it.
        auto saved = save_server(db(), true, id, server(c.new_name, "8080"), std::nullopt, ServerPorts::KeepStored);
        ASSERT_TRUE(saved.has_value()) << saved.error().debug();
        EXPECT_EQ(read_text(db(), "SELECT ports FROM server_records"), "443,22");
        EXPECT_EQ(read_text(db(), "SELECT name FROM server_records"), c.new_name);
        // With a new name the row has to be written, which moves updated_at. Without one, the
        // whole snapshot must stay the same, endpoints and history included.
        if (c.row_changes)
            EXPECT_NE(read_text(db(), "SELECT updated_at FROM server_records"), "2000-01-01 00:00:00");
        else
            EXPECT_EQ(snapshot(), before);
    }
}

TEST_F(Servers, CellEdits)
{
    // The gap in the positions and the hidden column between the two others show that cell numbers
    // count visible columns, not positions.
    run_sql(db(), "INSERT INTO server_custom_columns(name, value_type, position) VALUES "
                  "('Cost', 'number', 0), ('Gone', 'text', 3), ('Since', 'date', 5);"
                  "UPDATE server_custom_columns SET hidden_at = CURRENT_TIMESTAMP WHERE name = 'Gone';");
    auto id = add(server("web"));
    const std::string q = "SELECT name || '|' || ip_address || '|' || ports || '|' || purpose || '|' || tags "
                          "FROM server_records";
    struct Case {
        const char* name;
        // Numbers 0 to 6 are the standard cells, among them 0 for the name, 1 for the address, 2
        // for the ports, 5 for the purpose and 6 for the tags. Custom columns follow from 7, so
        // here 7 is Cost, 8 is Since and 9 does not exist.
        unsigned column;
        std::string value;
        std::string expect_row;  // empty: refused
        std::string error = {};
    };
    // The cases run in order on one server, and each expected row contains what the earlier ones
    // left, so they cannot be reordered freely. The text of 2049 characters has nine blanks at its
    // end: trimmed it would have 2040, so the limit is applied before trimming. Of tags that
    // differ only in case, the first spelling stays, which turns "b, a,B" into "b, a".
    const Case cases[] = {
        {"ports deduplicated and sorted", 2, "443, 443, 22", "web|10.0.0.1|22, 443|web|web, db"},
        {"empty ports become 22", 2, "", "web|10.0.0.1|22|web|web, db"},
        {"empty purpose becomes name", 5, " ", "web|10.0.0.1|22|web|web, db"},
        {"tags ascii case repeats", 6, "b, a,B", "web|10.0.0.1|22|web|b, a"},
        {"ip trimmed", 1, " 10.0.0.9 ", "web|10.0.0.9|22|web|b, a"},
        {"bad ip", 1, "10.0.0", "", "Enter a valid IPv4 or IPv6 address"},
        {"2049 chars", 0, std::string(2040, 'x') + std::string(9, ' '), "",
         "Cell values must be 2,048 characters or fewer"},
        {"number column trimmed", 7, "  12 ", "web|10.0.0.9|22|web|b, a"},
        {"number refused", 7, "abc", "", "abc is not a valid number value"},
        {"second visible column", 8, "2024-02-30", "web|10.0.0.9|22|web|b, a"},
        {"no such column", 9, "x", "", "database operation failed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Read before the edit, so a refused edit can be shown to have left the row alone.
        auto before = read_text(db(), q);
        auto r = update_server_cell(db(), id, c.column, c.value);
        if (c.expect_row.empty()) {
            ASSERT_FALSE(r.has_value());
            EXPECT_EQ(r.error().message(), c.error);
            EXPECT_EQ(read_text(db(), q), before);
        } else {
            ASSERT_TRUE(r.has_value()) << r.error().debug();
            // For a custom cell the expected row is the same as before, because these values are
            // kept in another table and are checked after the loop.
            EXPECT_EQ(read_text(db(), q), c.expect_row);
        }
    }
    // Cost holds the trimmed 12, so the later refusal of "abc" did not overwrite it.
    EXPECT_EQ(read_texts(db(), "SELECT c.name, v.value FROM server_custom_values v JOIN server_custom_columns c "
                               "ON c.id = v.column_id ORDER BY c.position"),
              (Rows{"Cost|12", "Since|2024-02-30"}));

    // Hidden servers: standard cells are refused, custom cells still written.
    run_sql(db(), "UPDATE server_records SET archived_at = CURRENT_TIMESTAMP");
    auto r = update_server_cell(db(), id, 0, "renamed");
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error().text, "Server is hidden or no longer exists");
    EXPECT_TRUE(update_server_cell(db(), id, 7, "3.5").has_value());
    // An id that does not exist gives a database error, even though a hidden server gives a
    // message of its own.
    EXPECT_EQ(update_server_cell(db(), id + 50, 0, "x").error().kind, ErrorKind::Database);
}

// Custom values land with their servers and columns however the values were
// stored: by server, by column, for ids close together or far apart.
TEST_F(Servers, CustomValuesLandWithTheirServersInAnyStoredOrder)
{
    // Both texts go into the SQL below as they are: ids as the list after VALUES, and order after
    // ORDER BY, so they have to be valid there.
    struct Case {
        const char* name;
        const char* ids;    // server ids, in list order
        const char* order;  // of the stored values
    };
    // The far ids include negative ones. The distance between 9000000000000000000 and its negative
    // does not fit into a signed 64-bit number, so code that subtracts ids to find a range would
    // overflow on the last case.
    const Case cases[] = {
        {"close ids, by server", "(1),(2),(3)", "s.id, c.id"},
        {"close ids, by column", "(1),(2),(3)", "c.id, s.id"},
        {"close ids, backwards", "(1),(2),(3)", "c.id DESC, s.id DESC"},
        {"far ids, by column", "(-5),(7),(1000000000000)", "c.id, s.id"},
        {"far ids, by server", "(9000000000000000000),(-9000000000000000000),(3)", "s.id DESC, c.id"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the case before left, then stores values such as "A7" that name their column
        // and server. The server with the greatest id gets no value for B, and the hidden column
        // gets values too, so the read has to cope with a gap and with values it must skip.
        run_sql(db(), std::string("DELETE FROM server_custom_columns; DELETE FROM server_records;"
                                  "INSERT INTO server_custom_columns(id, name, value_type, position) VALUES "
                                  "(20,'B','text',1), (10,'A','text',0), (30,'Gone','text',2);"
                                  "UPDATE server_custom_columns SET hidden_at=CURRENT_TIMESTAMP WHERE id=30;"
                                  "WITH ids(id) AS (VALUES ") +
                          c.ids +
                          ") INSERT INTO server_records(id, name, position, purpose, ip_address, ports) "
                          "SELECT id, 's' || id, 0, 'p', '10.0.0.1', '22' FROM ids;"
                          "INSERT INTO server_custom_values(server_id, column_id, value) "
                          "SELECT s.id, c.id, c.name || s.id FROM server_records s, server_custom_columns c "
                          "WHERE NOT (c.id = 20 AND s.id = (SELECT MAX(id) FROM server_records)) ORDER BY " +
                          c.order + ";");
        auto read = read_server_list(db());
        ASSERT_TRUE(read.has_value());
        // Column A comes first by its position, and the hidden column does not appear among the
        // names.
        EXPECT_EQ(read->column_names, (Rows{"A", "B"}));
        ASSERT_EQ(read->active.size(), 3u);
        // The size was asserted before, so the first entry exists. The greatest id is looked up
        // because the server without a B value differs from case to case.
        std::int64_t max_id = read->active[0].id();
        for (const auto& r : read->active)
            max_id = std::max(max_id, r.id());
        for (const auto& r : read->active) {
            const std::string id = std::to_string(r.id());
            EXPECT_EQ(r.name(), "s" + id);
            // For the ids 1, 2 and 3, server 2 must have A2 and B2, while server 3 has A3 and an
            // empty text.
            EXPECT_EQ(r.custom_values().strings(), (Rows{"A" + id, r.id() == max_id ? "" : "B" + id}));
        }
    }
}

TEST_F(Servers, ReadsOfSomeServersOrColumnsKeepEachValueWithItsServer)
{
    // The long texts check that values are not cut or mixed up with those beside them. The wide
    // one differs in characters and bytes: 2040 characters take 4080 bytes, and with the beginning
    // added below it has 2047 characters in 4089 bytes.
    const std::string long_value(2048, 'x');
    std::string wide_value;
    for (int i = 0; i < 2040; ++i)
        wide_value += "\xC3\xA9";  // two bytes a character
    // The positions run against the ids, so B with id 20 comes before A with id 10 in the list.
    // Server 2 is hidden and belongs in the other list.
    run_sql(db(), "INSERT INTO server_custom_columns(id, name, value_type, position) VALUES "
                  "(10,'A','text',1), (20,'B','text',0), (30,'Gone','text',2);"
                  "UPDATE server_custom_columns SET hidden_at=CURRENT_TIMESTAMP WHERE id=30;"
                  "INSERT INTO server_records(id, name, position, purpose, ip_address, ports, archived_at) VALUES "
                  "(1,'alpha',0,'p','10.0.0.1','22',NULL), (2,'beta',1,'p','10.0.0.2','22',CURRENT_TIMESTAMP), "
                  "(3,'gamma',2,'p','10.0.0.3','22',NULL);");
    // Stored column by column, backwards: no server's values come together.
    auto values = db::Statement::prepare(db(), "INSERT INTO server_custom_values(server_id, column_id, value) "
                                               "VALUES (3,30,'gone'), (2,10,'a2'), (3,10,''), (1,10,?1), "
                                               "(3,20,'b3'), (1,20,?2)");
    ASSERT_TRUE(values.has_value());
    values->bind(1, long_value).bind(2, "\xE2\x98\x83 snow " + wide_value);
    auto stored = values->run();
    ASSERT_TRUE(stored.has_value()) << stored.error().debug();
    // The order follows the columns B and A: the second bound text belongs to column 20 and the
    // first to column 10.
    const Rows alpha_all{"\xE2\x98\x83 snow " + wide_value, long_value};

    struct Case {
        const char* name;
        std::vector<std::int64_t> ids;  // none: every server
        // An empty function keeps every visible column. The function is given the column's name,
        // not its id.
        std::function<bool(std::string_view)> keep;
        Rows columns;
        std::vector<std::pair<std::string, Rows>> active, hidden;
    };
    const auto only_a = [](std::string_view column) { return column == "A"; };
    const auto none = [](std::string_view) { return false; };
    // An empty text is expected in two situations: gamma has a stored empty value for A, while
    // beta has no row for B at all. Asking for servers 3 and 2 fills both lists, one server in
    // each, and leaves alpha out. Without columns, the server itself is still listed, with no
    // values.
    const Case cases[] = {
        {"every server and column", {}, {}, {"B", "A"},
         {{"alpha", alpha_all}, {"gamma", {"b3", ""}}}, {{"beta", {"", "a2"}}}},
        {"some servers", {3, 2}, {}, {"B", "A"}, {{"gamma", {"b3", ""}}}, {{"beta", {"", "a2"}}}},
        {"one column", {}, only_a, {"A"}, {{"alpha", {long_value}}, {"gamma", {""}}}, {{"beta", {"a2"}}}},
        {"one server, no column", {1}, none, {}, {{"alpha", {}}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty id list stands for every server in this table, so it selects the other function
        // and is not passed on as a list of ids.
        auto read = c.ids.empty() ? read_server_list(db(), c.keep) : read_server_list_of(db(), c.ids, c.keep);
        ASSERT_TRUE(read.has_value()) << read.error().debug();
        EXPECT_EQ(read->column_names, c.columns);
        // Goes over the active and the hidden list with the same checks. The pairs hold pointers,
        // so the lists are not copied.
        for (const auto& [list, expected] : {std::pair{&read->active, &c.active}, std::pair{&read->hidden, &c.hidden}}) {
            std::vector<std::pair<std::string, Rows>> got;
            // A copy into another list holds the same texts.
            ServerListBuilder copy(list->custom_count());
            for (const auto& r : *list) {
                got.emplace_back(std::string(r.name()), r.custom_values().strings());
                copy.add(0, r);
            }
            EXPECT_EQ(got, *expected);
            // Compares the lists as a whole, after the line above has shown that the source list
            // itself holds the expected names and values.
            EXPECT_EQ(copy.take_one(), *list);
        }
    }
}
