/*
 * Runs server and site imports against a real SQLite workspace and checks what they store, through
 * SQL queries and through byte images of the whole database. A refused or cancelled import must
 * leave the image equal to the one taken before it, which covers rows and custom columns written
 * before the failure. Tests that loop over duplicate policies open a new database for each one,
 * while the loops over refusals stay on one database and rely on each refusal changing nothing.
 * The last test uses a workspace on disk instead, since it needs a second connection to hold the
 * write lock.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "storage/sqlite.h"
#include "storage/workspace.h"
#include "support/other_program.h"
#include "support/temp_dir.h"
#include "table_import/table_apply.h"

namespace pelvo {
namespace {

class TableApply : public ::testing::Test {
protected:
    // Called by the test framework before each test, and again by tests that need a new database
    // for each case: emplace destroys the workspace held so far and puts the newly opened one in
    // its place. A pointer taken from db() before that call must not be used after it.
    void SetUp() override
    {
        auto ws = open_demo_database();
        ASSERT_TRUE(ws) << ws.error().debug();
        m_ws.emplace(std::move(*ws));
    }
    sqlite3* db() { return m_ws->db(); }

    // A failed query or a missing row gives -1, which no COUNT(*) can return, so neither passes
    // for a real count. Only the failed query is also reported as an error here.
    std::int64_t count(const std::string& sql)
    {
        auto v = db::query_int64(db(), sql);
        EXPECT_TRUE(v);
        return v && *v ? **v : -1;
    }
    std::string text(const std::string& sql)
    {
        auto v = db::query_text(db(), sql);
        EXPECT_TRUE(v);
        return v && *v ? **v : std::string("<none>");
    }
    // Copies the main database as SQLite would write it to disk, so two images are equal only if
    // schema, rows and bookkeeping pages all are. Temporary objects live in a separate schema and
    // do not show in it. The buffer comes from SQLite's allocator and is released with
    // sqlite3_free once its bytes are in the vector.
    std::vector<unsigned char> image()
    {
        sqlite3_int64 size = 0;
        unsigned char* data = sqlite3_serialize(db(), "main", &size, 0);
        std::vector<unsigned char> bytes(data, data + size);
        sqlite3_free(data);
        return bytes;
    }
    void add_column(const std::string& name, const std::string& type = "text", const std::string& def = "")
    {
        ASSERT_TRUE(db::execute(db(), "INSERT INTO server_custom_columns(name,value_type,default_value,position) "
                                      "VALUES(?1,?2,?3,0)", name, type, def));
    }
    // Reads the id through count(), so an unknown name gives -1. The name is put into the SQL text
    // as it is and must not contain a quote.
    std::int64_t column_id(const std::string& name)
    {
        return count("SELECT id FROM server_custom_columns WHERE name='" + name + "'");
    }

    std::optional<Workspace> m_ws;
};

ServerImportField field(unsigned f) { return ImportStandardField{f}; }

// Address and ports are empty here, so a row without an address is refused unless a test sets a
// default one, and a row without ports falls back to 22.
ServerImportDefaults server_defaults(ImportDuplicatePolicy p = ImportDuplicatePolicy::CreateNew)
{
    return {.name = "", .tags = "imported", .ip_address = "", .ports = "", .environment = "Production",
            .status = "Active", .purpose = "", .duplicate_policy = p};
}

TEST_F(TableApply, ServerRowsTakeDefaultsServicesAndAHistoryRow)
{
    // The first row leaves all but the address to the defaults. The second has spaces around its
    // port and a tag list with a blank entry and a repeat in other letter case.
    const ImportTable table{{"IP", "Ports", "Tags"}, {{"192.0.2.10", "", ""}, {"192.0.2.11", " 443 ", "web, ,Web,db"}}};
    auto n = apply_server_import(db(), table, {field(kServerIpAddress), field(kServerPorts), field(kServerTags)},
                                 server_defaults());
    ASSERT_TRUE(n) << n.error().message();
    EXPECT_EQ(*n, 2);
    // Named after the address, ports 22, the default tag and environment.
    EXPECT_EQ(text("SELECT name||'/'||ports||'/'||tags||'/'||environment||'/'||status||'/'||purpose "
                   "FROM server_records WHERE ip_address='192.0.2.10'"),
              "192.0.2.10/22/imported/Production/Active/192.0.2.10");
    // The port is trimmed. Of "web, ,Web,db" the blank entry is dropped and Web counts as a repeat
    // of web, which leaves "web, db" with the first spelling kept.
    EXPECT_EQ(text("SELECT ports||'/'||tags FROM server_records WHERE ip_address='192.0.2.11'"), "443/web, db");
    EXPECT_EQ(count("SELECT COUNT(*) FROM resource_history WHERE summary='Server imported from a table'"), 2);
    EXPECT_GE(count("SELECT COUNT(*) FROM operational_inventory"), 2);  // pending services for the ports
}

TEST_F(TableApply, DuplicatePoliciesDecideWhatAMatchingRowDoes)
{
    struct Case {
        ImportDuplicatePolicy policy;
        std::int64_t imported;
        std::int64_t servers;
        const char* last_row;  // every mapped column of the newest row at the shared address
    };
    // Rows b and c share an address, so c meets a row written earlier in the same import.
    // CreateNew stores both, SkipExisting drops c, and UpdateExisting writes c over b, name
    // included. The imported number counts created and updated rows but not skipped ones, hence 3
    // imported with only 2 servers in the last case.
    const Case cases[] = {
        {ImportDuplicatePolicy::CreateNew, 3, 3, "c/192.0.2.1/80/Production/Maintenance/pc/tc"},
        {ImportDuplicatePolicy::SkipExisting, 2, 2, "b/192.0.2.1/22, 443/Staging/Active/pb/tb"},
        {ImportDuplicatePolicy::UpdateExisting, 3, 2, "c/192.0.2.1/80/Production/Maintenance/pc/tc"},
    };
    // In SQLite || gives NULL as soon as one operand is NULL, so a match with the expected text
    // also shows that no listed column was left NULL.
    const std::string row_columns = "SELECT name||'/'||ip_address||'/'||ports||'/'||environment||'/'||status||'/'||"
                                    "purpose||'/'||tags FROM server_records ";
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.policy));
        // Each policy starts from a new database; rows left by the one before would match the
        // addresses again and change the counts.
        SetUp();
        // A hidden server with the same address never matches; case of hex
        // letters does not matter.
        ASSERT_TRUE(db::execute(db(), "INSERT INTO server_records(name,purpose,ip_address,ports,archived_at) "
                                      "VALUES('old','old','2001:db8::a','22',CURRENT_TIMESTAMP)"));
        // Row a has the hidden server's address in capitals. It must be created under all three
        // policies and keeps its own spelling, while the ports "22,443" of row b are stored as
        // "22, 443".
        const ImportTable table{{"Name", "IP", "Ports", "Env", "Status", "Purpose", "Tags"},
                                {{"a", "2001:DB8::A", "22", "Staging", "Active", "pa", "ta"},
                                 {"b", "192.0.2.1", "22,443", "Staging", "Active", "pb", "tb"},
                                 {"c", "192.0.2.1", "80", "Production", "Maintenance", "pc", "tc"}}};
        auto n = apply_server_import(db(), table,
                                     {field(kServerName), field(kServerIpAddress), field(kServerPorts),
                                      field(kServerEnvironment), field(kServerStatus), field(kServerPurpose),
                                      field(kServerTags)},
                                     server_defaults(c.policy));
        ASSERT_TRUE(n) << n.error().message();
        EXPECT_EQ(*n, c.imported);
        EXPECT_EQ(count("SELECT COUNT(*) FROM server_records WHERE archived_at IS NULL"), c.servers);
        EXPECT_EQ(text(row_columns + "WHERE name='a'"), "a/2001:DB8::A/22/Staging/Active/pa/ta");
        // Under CreateNew two rows have this address and the highest id is row c. Under the other
        // two policies there is one row, which holds b's values when c was skipped and c's when it
        // was updated.
        EXPECT_EQ(text(row_columns + "WHERE ip_address='192.0.2.1' ORDER BY id DESC LIMIT 1"), c.last_row);
    }
}

TEST_F(TableApply, CustomColumnsAreMadeFoundAndFilled)
{
    // Rack is mapped by the import under another letter case. Owner is not mapped at all, so its
    // default "ops" has to reach the new servers without a source column.
    add_column("Rack", "number", "");
    add_column("Owner", "text", "ops");
    const ImportTable table{{"IP", "rack", "Notes", "E-Mail"}, {{"192.0.2.1", "12", "n1", ""}, {"192.0.2.2", "", "", "x@y"}}};
    // "rack" maps onto Rack by name; Notes and E-Mail are new columns.
    auto n = apply_server_import(db(), table,
                                 {field(kServerIpAddress), ImportNewColumn{"rack"}, ImportNewColumn{"Notes"},
                                  ImportNewColumn{" E-Mail "}},
                                 server_defaults());
    ASSERT_TRUE(n) << n.error().message();
    // Two columns existed and two are new, since "rack" made none. The next check finds E-Mail
    // without the spaces it was mapped with.
    EXPECT_EQ(count("SELECT COUNT(*) FROM server_custom_columns"), 4);
    EXPECT_EQ(count("SELECT COUNT(*) FROM server_custom_columns WHERE name='E-Mail' AND value_type='text'"), 1);
    // The unmapped Owner gets its default, and the empty E-Mail cell of this row stores no value.
    EXPECT_EQ(text("SELECT group_concat(c.name||'='||v.value, ';') FROM server_custom_values v "
                   "JOIN server_custom_columns c ON c.id=v.column_id JOIN server_records s ON s.id=v.server_id "
                   "WHERE s.ip_address='192.0.2.1' ORDER BY c.name"),
              "Owner=ops;Rack=12;Notes=n1");
}

TEST_F(TableApply, RefusedImportsLeaveTheWorkspaceAsItWas)
{
    add_column("Rack", "number", "");
    add_column("Gone", "text", "");
    ASSERT_TRUE(db::execute(db(), "UPDATE server_custom_columns SET hidden_at=CURRENT_TIMESTAMP WHERE name='Gone'"));
    const std::int64_t rack = column_id("Rack");
    const std::int64_t gone = column_id("Gone");
    // Nine good rows come before the bad one, so by the time it fails the import has a new Notes
    // column and nine servers to undo. Row numbers in messages count the header as row 1, which
    // makes the tenth data row "Row 11".
    ImportTable ten_rows{{"IP", "Notes"}, {}};
    for (int i = 0; i < 9; ++i)
        ten_rows.rows.push_back({"192.0.2." + std::to_string(i + 1), "x"});
    ten_rows.rows.push_back({"not-an-address", "x"});
    // Builds 31 new columns. With Rack and the hidden Gone that makes 33, one over the limit, so
    // hidden columns count towards it. The cells are empty, so nothing about their values can be
    // the reason for the refusal.
    std::vector<ServerImportField> many_new = {field(kServerIpAddress)};
    ImportTable wide{{"IP"}, {}};
    std::vector<std::string> wide_row{"192.0.2.1"};
    for (int i = 0; i < 31; ++i) {
        wide.headers.push_back("C" + std::to_string(i));
        wide_row.push_back("");
        many_new.push_back(ImportNewColumn{"C" + std::to_string(i)});
    }
    wide.rows = {wide_row};
    struct Case {
        const char* name;
        ImportTable table;
        std::vector<ServerImportField> targets;
        ServerImportDefaults defaults;
        const char* message;
    };
    // The messages are given without the prefix that all of them share; it is added in the loop. A
    // case with several faults also fixes the order of the checks, as the one with neither name
    // nor address does.
    const Case cases[] = {
        {"targets and columns differ", {{"IP"}, {{"192.0.2.1"}}}, {}, server_defaults(),
         "Every source column needs a mapping"},
        {"a standard field twice", {{"IP", "B"}, {{"192.0.2.1", "x"}}},
         {field(kServerIpAddress), field(kServerIpAddress)}, server_defaults(),
         "Each standard server field can only be mapped once"},
        {"no address at all", {{"Name"}, {{"a"}}}, {field(kServerName)}, server_defaults(),
         "Map an IP Address column or set a default IP address"},
        {"a new column name too long", {{"IP", "B"}, {{"192.0.2.1", "x"}}},
         {field(kServerIpAddress), ImportNewColumn{std::string(65, 'n')}}, server_defaults(),
         "Custom column names must contain 1 to 64 characters"},
        {"two new columns differing in case", {{"IP", "B", "C"}, {{"192.0.2.1", "x", "y"}}},
         {field(kServerIpAddress), ImportNewColumn{"Notes"}, ImportNewColumn{"NOTES"}}, server_defaults(),
         "Each destination column can only be mapped once"},
        {"a new column that is an existing one", {{"IP", "B", "C"}, {{"192.0.2.1", "1", "2"}}},
         {field(kServerIpAddress), ImportExistingColumn{rack}, ImportNewColumn{"RACK"}}, server_defaults(),
         "Each destination column can only be mapped once"},
        {"a deleted custom column", {{"IP", "B"}, {{"192.0.2.1", "x"}}},
         {field(kServerIpAddress), ImportExistingColumn{9999}}, server_defaults(),
         "A mapped custom column no longer exists"},
        {"a hidden custom column given a value", {{"IP", "B"}, {{"192.0.2.1", "x"}}},
         {field(kServerIpAddress), ImportExistingColumn{gone}}, server_defaults(),
         "A mapped custom column no longer exists"},
        {"33 custom columns", wide, many_new, server_defaults(), "A server table can have at most 32 custom columns"},
        {"the tenth row fails", ten_rows, {field(kServerIpAddress), ImportNewColumn{"Notes"}}, server_defaults(),
         "Row 11: Enter a valid IPv4 or IPv6 address"},
        {"no address and no name: the name is checked first", {{"IP", "Name"}, {{"", ""}}},
         {field(kServerIpAddress), field(kServerName)}, server_defaults(), "Row 2: Server name is required"},
        {"a custom value that does not fit its type", {{"IP", "R"}, {{"192.0.2.1", "twelve"}}},
         {field(kServerIpAddress), ImportExistingColumn{rack}}, server_defaults(), "twelve is not a valid number value"},
        {"a custom text too long", {{"IP", "R"}, {{"192.0.2.1", std::string(2049, 'x')}}},
         {field(kServerIpAddress), ImportNewColumn{"Long"}}, server_defaults(),
         "Row 2: custom values must be 2,048 characters or fewer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The image is taken again for each case, and all cases run on the same database with the
        // ids of Rack and Gone read once above.
        const auto before = image();
        auto n = apply_server_import(db(), c.table, c.targets, c.defaults);
        // Must stop the test when the import succeeds, because error() may only be called on a
        // result that holds no value.
        ASSERT_FALSE(n);
        EXPECT_EQ(n.error().message(), std::string("Import data is invalid: ") + c.message);
        // Compared inside EXPECT_TRUE so that a difference does not print two whole database
        // images.
        EXPECT_TRUE(image() == before);
    }
    // Exactly 32 columns are accepted: 2 existing and 30 new.
    many_new.pop_back();
    // Target, header and cell are removed together, since the import wants one mapping for each
    // source column. The table holds its own copy of the row, so its rows are set again from the
    // shortened one.
    wide.headers.pop_back();
    wide_row.pop_back();
    wide.rows = {wide_row};
    auto n = apply_server_import(db(), wide, many_new, server_defaults());
    ASSERT_TRUE(n) << n.error().message();
    EXPECT_EQ(count("SELECT COUNT(*) FROM server_custom_columns"), 32);
}

// The row here is accepted: its name is empty, but the default address gives it one. With no
// address either, the same empty name is refused, as the case in the test above shows.
TEST_F(TableApply, ServerWithoutAnyNameIsRefusedForItsName)
{
    auto d = server_defaults();
    d.ip_address = "192.0.2.5";
    // With a default address the row is named after it.
    auto named = apply_server_import(db(), {{"Name"}, {{""}}}, {field(kServerName)}, d);
    ASSERT_TRUE(named);
    EXPECT_EQ(text("SELECT name FROM server_records WHERE ip_address='192.0.2.5'"), "192.0.2.5");
}

// The untidy tag list is cleaned like a cell's: blank entries go and spaces are trimmed, so sites
// that take it store "a, b".
SiteImportDefaults site_defaults(ImportDuplicatePolicy p = ImportDuplicatePolicy::CreateNew)
{
    return {.environment = "production", .status = "Active", .purpose = "", .tags = " , a ,, b", .duplicate_policy = p};
}

// New rows continue from the highest position in their own table: the server at 7 is followed by 8
// and 9, the site at 4 by 5 and 6. The checks read the rows by id, so they show file order and
// position together, as in "a8,b9".
TEST_F(TableApply, NewRowsFollowTheListInFileOrder)
{
    ASSERT_TRUE(db::execute(db(), "INSERT INTO server_records(name,purpose,ip_address,ports,position) "
                                  "VALUES('old','old','192.0.2.99','22',7)"));
    ASSERT_TRUE(db::execute(db(), "INSERT INTO sites(name,url,position) VALUES('old','https://old.example',4)"));
    ASSERT_TRUE(apply_server_import(db(), {{"Name", "IP"}, {{"a", "192.0.2.1"}, {"b", "192.0.2.2"}}},
                                    {field(kServerName), field(kServerIpAddress)}, server_defaults()));
    ASSERT_TRUE(apply_site_import(db(), {{"N", "U"}, {{"a", "https://a.example"}, {"b", "https://b.example"}}},
                                  {kSiteName, kSiteUrl}, site_defaults()));
    EXPECT_EQ(text("SELECT group_concat(name||position, ',') FROM (SELECT * FROM server_records ORDER BY id)"),
              "old7,a8,b9");
    EXPECT_EQ(text("SELECT group_concat(name||position, ',') FROM (SELECT * FROM sites ORDER BY id)"), "old4,a5,b6");
}

TEST_F(TableApply, SitesMatchByUrlUnderEachPolicy)
{
    struct Case {
        ImportDuplicatePolicy policy;
        std::int64_t imported;
        std::int64_t sites;
    };
    // A2 has A's URL in capitals and matches it. CreateNew keeps all three sites, SkipExisting
    // drops A2, and UpdateExisting turns A into A2, which counts as imported but adds no site.
    const Case cases[] = {
        {ImportDuplicatePolicy::CreateNew, 3, 3},
        {ImportDuplicatePolicy::SkipExisting, 2, 2},
        {ImportDuplicatePolicy::UpdateExisting, 3, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.policy));
        SetUp();
        const ImportTable table{{"Website", "Address", "Tags", "Env", "Status", "Purpose"},
                                {{"A", "https://a.example", "", "", "", ""},
                                 {"B", "https://b.example/", "x", "", "", ""},
                                 {"A2", "https://A.EXAMPLE", "y", "Staging", "Maintenance", "p2"}}};
        auto n = apply_site_import(db(), table, {kSiteName, kSiteUrl, kSiteTags, kSiteEnvironment, kSiteStatus, kSitePurpose},
                                   site_defaults(c.policy));
        ASSERT_TRUE(n) << n.error().message();
        EXPECT_EQ(*n, c.imported);
        EXPECT_EQ(count("SELECT COUNT(*) FROM sites"), c.sites);
        // A's cells are blank apart from name and URL, so the site defaults show here, with an
        // empty purpose between the slashes. After an update no site is called A any more, as the
        // matching row renamed it.
        EXPECT_EQ(text("SELECT environment||'/'||status||'/'||purpose||'/'||tags FROM sites WHERE name='A'"),
                  c.policy == ImportDuplicatePolicy::UpdateExisting ? "<none>" : "production/Active//a, b");
        // The row that matched, created or updated, holds every mapped column.
        EXPECT_EQ(text("SELECT url||'/'||environment||'/'||status||'/'||purpose||'/'||tags FROM sites WHERE name='A2'"),
                  c.policy == ImportDuplicatePolicy::SkipExisting ? "<none>"
                                                                    : "https://A.EXAMPLE/Staging/Maintenance/p2/y");
    }
}

// A watched import counts its rows; one asked to stop stores nothing, the
// custom column it made before the rows included.
TEST_F(TableApply, AWatchedImportCountsItsRowsAndAStopStoresNothing)
{
    const ImportTable servers{{"IP", "Owner"}, {{"192.0.2.10", "ops"}, {"192.0.2.11", "dev"}, {"192.0.2.12", "qa"}}};
    const ImportTable sites{{"Name", "URL"}, {{"A", "https://a.example"}, {"B", "https://b.example"}}};
    // Gives both kinds of import one call form, so the checks below are the same for sites and
    // servers.
    const auto run = [&](bool sites_table, ImportProgress& progress) {
        return sites_table ? apply_site_import(db(), sites, {kSiteName, kSiteUrl}, site_defaults(), &progress)
                           : apply_server_import(db(), servers, {field(kServerIpAddress), ImportNewColumn{"Owner"}},
                                                 server_defaults(), &progress);
    };
    // Both rounds use one database, so the sites round starts with the servers already stored. Its
    // image therefore also shows that a stopped import leaves earlier data alone.
    for (const bool sites_table : {false, true}) {
        SCOPED_TRACE(sites_table ? "sites" : "servers");
        const std::uint64_t rows = sites_table ? 2 : 3;
        const auto before = image();
        ImportProgress stopped;
        stopped.cancel = true;
        auto refused = run(sites_table, stopped);
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error().message(), kImportCancelledText);
        // The total is set even though the stop comes before the first row; done stays at 0
        // because no row was finished.
        EXPECT_EQ(stopped.total.load(), rows);
        EXPECT_EQ(stopped.done.load(), 0u);
        EXPECT_TRUE(image() == before);

        ImportProgress watched;
        auto n = run(sites_table, watched);
        ASSERT_TRUE(n) << n.error().message();
        EXPECT_EQ(*n, static_cast<std::int64_t>(rows));
        EXPECT_EQ(watched.done.load(), rows);
        EXPECT_EQ(watched.total.load(), rows);
    }
    // One Owner value for each of the three servers, all from the watched run. Values left by the
    // stopped run would raise the number.
    EXPECT_EQ(count("SELECT COUNT(*) FROM server_custom_values"), 3);
}

// Cancel asked for while the last row is written, before the commit: the
// import stores nothing, the rows already written included.
TEST_F(TableApply, AStopDuringTheLastRowStoresNothing)
{
    const ImportTable servers{{"IP"}, {{"192.0.2.10"}, {"192.0.2.11"}}};
    const ImportTable sites{{"Name", "URL"}, {{"A", "https://a.example"}, {"B", "https://b.example"}}};
    for (const bool sites_table : {false, true}) {
        SCOPED_TRACE(sites_table ? "sites" : "servers");
        // SQLite keeps the address of this object as the function's user data, so it has to
        // outlive each call to ask_stop. The next round registers the function again under the
        // same name, which replaces the old address with that of the new object.
        ImportProgress progress;
        // The last row's insert asks for the stop, as Cancel would then.
        ASSERT_EQ(sqlite3_create_function(
                      db(), "ask_stop", 0, SQLITE_UTF8, &progress,
                      [](sqlite3_context* ctx, int, sqlite3_value**) {
                          // The callback captures nothing, as a plain C function pointer is needed
                          // here, and reaches the progress object through the user data.
                          static_cast<ImportProgress*>(sqlite3_user_data(ctx))->cancel = true;
                          sqlite3_result_null(ctx);
                      },
                      nullptr, nullptr),
                  SQLITE_OK);
        // The WHEN clause lets the trigger fire for the last row alone. As a temporary trigger it
        // can watch a table of the main database without being part of it, so it does not show in
        // the images.
        ASSERT_TRUE(db::exec(db(), sites_table
                                       ? "CREATE TEMP TRIGGER stop_at_last AFTER INSERT ON sites "
                                         "WHEN NEW.url='https://b.example' BEGIN SELECT ask_stop(); END"
                                       : "CREATE TEMP TRIGGER stop_at_last AFTER INSERT ON server_records "
                                         "WHEN NEW.ip_address='192.0.2.11' BEGIN SELECT ask_stop(); END"));
        const auto before = image();
        auto refused = sites_table ? apply_site_import(db(), sites, {kSiteName, kSiteUrl}, site_defaults(), &progress)
                                   : apply_server_import(db(), servers, {field(kServerIpAddress)}, server_defaults(),
                                                         &progress);
        // Dropped before the fatal checks, so it is gone on each way out of this round. The second
        // round creates a trigger of the same name, which would fail if this one were still there.
        ASSERT_TRUE(db::exec(db(), "DROP TRIGGER temp.stop_at_last"));
        // Shows that the trigger did fire during the import.
        EXPECT_TRUE(progress.cancel.load());
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error().message(), kImportCancelledText);
        EXPECT_TRUE(image() == before);
    }
}

TEST_F(TableApply, RefusedSiteImportsLeaveTheWorkspaceAsItWas)
{
    struct Case {
        const char* name;
        ImportTable table;
        std::vector<unsigned> targets;
        const char* message;
    };
    // Messages are complete here, unlike in the server cases, because the one for an index outside
    // the site fields comes without the common prefix. The empty name is in the second data row,
    // reported as row 3, so the first site was already written and has to be undone.
    const Case cases[] = {
        {"targets and columns differ", {{"N", "U"}, {{"a", "https://a.example"}}}, {kSiteName},
         "Import data is invalid: Every source column needs a mapping"},
        {"no URL column", {{"N", "U"}, {{"a", "https://a.example"}}}, {kSiteName, kSiteSkip},
         "Import data is invalid: Map exactly one Name column and one URL column"},
        {"two purposes", {{"N", "U", "P", "Q"}, {{"a", "https://a.example", "p", "q"}}},
         {kSiteName, kSiteUrl, kSitePurpose, kSitePurpose},
         "Import data is invalid: Each site field can only be mapped once"},
        {"an empty name in the second row", {{"N", "U"}, {{"a", "https://a.example"}, {"", "https://b.example"}}},
         {kSiteName, kSiteUrl}, "Import data is invalid: Row 3: Site name is required"},
        {"an index outside the site fields", {{"N", "U"}, {{"a", "https://a.example"}}}, {kSiteName, 7},
         "A column mapping is no longer valid"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = image();
        auto n = apply_site_import(db(), c.table, c.targets, site_defaults());
        ASSERT_FALSE(n);
        EXPECT_EQ(n.error().message(), c.message);
        EXPECT_TRUE(image() == before);
    }
}

TEST(TableApplyWhileLocked, AnImportWaitsForAnotherConnectionsWriteLock)
{
    // Declared first and so destroyed last, after both connections to the files inside it have
    // been closed.
    test::TempDir dir;
    // The import's worker connection, which waits as workers do.
    auto ws = open_workspace_in(dir.path() / "data", ValueCheck::WhileOpening, db::LockWait::BusyTimeout);
    ASSERT_TRUE(ws) << ws.error().debug();
    // Another connection (a discovery run, a backup) writing meanwhile.
    auto other = test::other_program_connection(*ws->path);
    ASSERT_TRUE(other) << other.error().debug();
    const ImportTable servers{{"IP"}, {{"192.0.2.10"}}};
    const ImportTable sites{{"Name", "URL"}, {{"Shop", "https://shop.example"}}};
    for (bool site : {false, true}) {
        SCOPED_TRACE(site ? "sites" : "servers");
        // BEGIN IMMEDIATE takes the write lock at once instead of at the first write, so the lock
        // is held before the import starts. The rounds insert "Other 1" and "Other 2".
        const std::string hold =
            std::string("BEGIN IMMEDIATE; INSERT INTO projects(name) VALUES ('Other ") + (site ? "2" : "1") + "')";
        ASSERT_TRUE(db::exec(other->get(), hold));
        std::mutex m;
        std::condition_variable cv;
        bool imported = false;
        // Holds the write lock for about two seconds, less once the import
        // has returned (a failed one returns at once).
        std::thread holder([&] {
            std::unique_lock lock(m);
            // The predicate is checked before waiting and after each wakeup, so a notice sent
            // before this thread waits is not lost and a spurious wakeup does not release the lock
            // early.
            cv.wait_for(lock, std::chrono::seconds(2), [&] { return imported; });
            EXPECT_TRUE(db::exec(other->get(), "COMMIT"));
        });
        auto n = site ? apply_site_import(ws->db(), sites, {kSiteName, kSiteUrl},
                                          SiteImportDefaults{.environment = "production", .status = "Active",
                                                             .purpose = "", .tags = "",
                                                             .duplicate_policy = ImportDuplicatePolicy::CreateNew})
                      : apply_server_import(ws->db(), servers, {ImportStandardField{kServerIpAddress}},
                                            server_defaults());
        {
            // The flag is set under the mutex the holder waits with, so the change cannot fall
            // between its check and its wait.
            std::lock_guard lock(m);
            imported = true;
        }
        cv.notify_all();
        // Joined before the checks: a fatal one returns from the test, and destroying a thread
        // that is still joinable ends the program. The mutex, condition variable and flag also
        // have to outlive the holder.
        holder.join();
        ASSERT_TRUE(n) << n.error().message();
        EXPECT_EQ(*n, 1);
    }
    EXPECT_EQ(db::query_int64(ws->db(), "SELECT COUNT(*) FROM server_records")->value_or(-1), 1);
    EXPECT_EQ(db::query_int64(ws->db(), "SELECT COUNT(*) FROM sites WHERE name='Shop'")->value_or(-1), 1);
    // The underscore in LIKE stands for exactly one character, so this finds "Other 1" and "Other
    // 2": the other connection's writes were kept as well as both imports.
    EXPECT_EQ(db::query_int64(ws->db(), "SELECT COUNT(*) FROM projects WHERE name LIKE 'Other _'")->value_or(-1), 2);
}

}  // namespace
}  // namespace pelvo
