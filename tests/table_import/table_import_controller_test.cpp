// The import area's handlers against an in-memory workspace: loading,
// mapping, applying and the CSV templates, as the dialog calls them.

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QTest>
#include <sqlite3.h>
#include <sys/stat.h>

#include <fstream>
#include <tuple>

#include "main/navigation/navigation_controller.h"
#include "main/servers/servers_controller.h"
#include "main/shell/status_controller.h"
#include "main/shell/window_shell.h"
#include "main/sites/sites_controller.h"
#include "main/table_import/table_import_controller.h"
#include "main/window/app_window.h"
#include "main/window/status_line.h"
#include "storage/sqlite.h"
#include "support/fake_file_chooser.h"
#include "support/fakes.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using pelvo::test::bytes_of;
using namespace pelvo;
using namespace std::chrono_literals;

namespace {

// Drives the import handlers of a real window over a demo database, one fresh window, database and
// temporary folder per test. SetUp gives the import area the same workspace as the server and site
// lists, plus the two import states and the file chooser, which the tests keep hold of to look
// behind the controller. A test opens an import, loads a file, may change the mapping, applies,
// then reads the outcome from the dialog's message, the window's status line and SQL. Loading is
// answered by a worker, so load() waits for it. applyImport() is followed by checks at once, so
// the tests rely on it being finished when it returns.
class TableImportArea : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto ws = open_demo_database();
        // A fatal failure in SetUp keeps the test body from running, so the tests use the
        // workspace without checking it again.
        ASSERT_TRUE(ws.has_value());
        workspace = std::make_shared<Workspace>(std::move(*ws));
        window->servers()->attach(workspace, std::make_shared<ServerListState>());
        window->sites()->attach(workspace, std::make_shared<SiteListState>());
        // The controller shares these two states with the fixture, so a test can see whether a
        // table is still held and which mapping is stored, not only what the dialog reports.
        im()->attach(workspace, &chooser, server_state, site_state);
        // The lists were shown once, so an import reads them again.
        ASSERT_TRUE(window->servers()->showPage());
        ASSERT_TRUE(window->sites()->showPage());
    }
    TableImportController* im() { return window->tableImport(); }
    // "Load file", then the worker's answer.
    void load(const QString& path)
    {
        im()->loadImportFile(path);
        // qWaitFor keeps the event loop turning, which lets the worker's answer be delivered; a
        // plain sleep would hold it back. On a timeout the assertion leaves only this helper and
        // the test goes on, which is why most callers then check the message or
        // importFileLoaded().
        ASSERT_TRUE(QTest::qWaitFor([&] { return !im()->importBusy(); }, 20000));
    }
    std::string status() { return window->status()->statusMessage().toStdString(); }
    std::string message() { return im()->importMessage().toStdString(); }
    // COUNT(*) is never negative, so -1 for a query without a value cannot pass for a real count.
    std::int64_t count(const char* sql) { return db::query_int64(workspace->db(), sql).value().value_or(-1); }
    // The chosen field of each file column, in column order, as the dialog's rows show it; 0 means
    // Skip.
    std::vector<int> fields()
    {
        std::vector<int> out;
        for (const auto& r : im()->importMappingRows().rows())
            out.push_back(r.field);
        return out;
    }
    // The whole main database as bytes. Two equal images mean that nothing in it was written in
    // between, which row counts alone would not show. Temporary tables belong to another schema
    // and do not appear here.
    std::vector<unsigned char> image()
    {
        sqlite3_int64 size = 0;
        unsigned char* data = sqlite3_serialize(workspace->db(), "main", &size, 0);
        std::vector<unsigned char> bytes(data, data + size);
        // With no flags set, sqlite3_serialize returns memory that the caller must give back with
        // sqlite3_free, so the bytes are copied out first.
        sqlite3_free(data);
        return bytes;
    }
    fs::path write(const std::string& name, const std::string& bytes)
    {
        const fs::path p = tmp.path() / name;
        // The unnamed stream is closed at the end of this statement, so the content is written out
        // before the path is returned. Writing to a name again replaces the old content.
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
    fs::path save_template(bool sites)
    {
        // The opening comes first because it decides which template is saved. It also drops a
        // table that was loaded earlier and leaves the dialog open, so a load can follow directly.
        sites ? im()->openSiteImport() : im()->openServerImport();
        chooser.answer = tmp.path() / (sites ? "sites.csv" : "servers.csv");
        im()->saveCsvTemplate();
        return *chooser.answer;
    }

    std::unique_ptr<AppWindowInterface> window = new_app_window();
    WorkspaceDb workspace;
    std::shared_ptr<ServerImportState> server_state = std::make_shared<ServerImportState>();
    std::shared_ptr<SiteImportState> site_state = std::make_shared<SiteImportState>();
    test::FakeFileChooser chooser;
    test::TempDir tmp;
    // Checks the mapping model at each change and aborts the run on an inconsistent signal or
    // index. It has to stay below the window: its initializer needs the window's model, and
    // members are destroyed in reverse order, so it goes before the model does.
    QAbstractItemModelTester tester{window->tableImport()->importMappingRowsModel(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal};
};

// A round trip: the saved template is loaded as an import file, and its own headers must map
// without help.
TEST_F(TableImportArea, ServerTemplateMapsItselfAndImportsOnce)
{
    const fs::path file = save_template(false);
    ASSERT_EQ(chooser.requests.size(), 1u);
    EXPECT_EQ(chooser.requests[0].title, "");
    EXPECT_EQ(chooser.requests[0].suggested_name, "pelvo-server-template.csv");
    EXPECT_EQ(chooser.requests[0].filter_name, "CSV");
    EXPECT_EQ(status(), "Saved CSV template. Required: IP Address. Optional ports become service records for review.");
    const std::string bytes = bytes_of(file);
    EXPECT_EQ(bytes.size(), 282u);
    EXPECT_TRUE(bytes.starts_with("Name,IP Address,Ports,Environment,Status,Purpose,Tags,Notes\n"));
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask removes the file type bits; what is left must be read and write for the owner and
    // nothing for others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    load(QString::fromStdString(file.string()));
    EXPECT_EQ(message(), "");
    EXPECT_TRUE(im()->importFileLoaded());
    EXPECT_EQ(im()->importRowCount(), 2);
    // The choices are numbered 0 to 18: 0 is Skip, and 18, the last, is what an unrecognised
    // column gets, such as "Misc" in a later test.
    EXPECT_EQ(im()->importColumnChoices().size(), 19);
    // Every column maps; Notes to the suggested field of that name.
    EXPECT_EQ(fields(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    // Index 2 is the Ports column. The sample joins the cells of the two rows with " | ", so the
    // commas inside the first cell stay part of one value.
    EXPECT_EQ(im()->importMappingRows().rows()[2].sample.toStdString(), "22,80,443 | 5432");

    im()->applyImport();
    EXPECT_EQ(message(), "");
    EXPECT_EQ(status(), "Imported 2 servers");
    EXPECT_FALSE(im()->importDialogOpen());
    EXPECT_FALSE(im()->importFileLoaded());
    // A finished import also lets go of the table in the shared state, which is why the second
    // apply below finds nothing.
    EXPECT_FALSE(server_state->table.has_value());
    EXPECT_EQ(window->servers()->serverRows().rowCount(), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM server_custom_columns WHERE name='Notes'"), 1);
    // The cell "22,80,443" is stored with a space after each comma, so the query has to use the
    // stored form.
    EXPECT_EQ(count("SELECT COUNT(*) FROM server_records WHERE ports='22, 80, 443'"), 1);

    // A second "Import" has nothing to apply.
    im()->applyImport();
    EXPECT_EQ(message(), "Load a file before importing");
    EXPECT_EQ(count("SELECT COUNT(*) FROM server_records"), 2);
}

// The duplicate rule comes from the settings: one that could not be read is
// not replaced by the default, the import stops and says why.
TEST_F(TableImportArea, AnImportWhoseDuplicateRuleCannotBeReadImportsNothing)
{
    for (const bool sites : {false, true}) {
        SCOPED_TRACE(sites ? "bookmarks" : "servers");
        load(QString::fromStdString(save_template(sites).string()));
        ASSERT_TRUE(im()->importFileLoaded());
        const auto before = image();
        // SQLite looks up an unqualified name among the temporary tables first, so this one-column
        // table hides the real app_settings and reading the settings fails. The main database is
        // not touched, so the image comparison below still holds.
        ASSERT_TRUE(db::exec(workspace->db(), "CREATE TEMP TABLE app_settings(x)"));
        im()->applyImport();
        EXPECT_TRUE(message().starts_with("Nothing was imported, because the settings could not be read: "))
            << message();
        EXPECT_TRUE(im()->importFileLoaded());
        EXPECT_EQ(image(), before);
        // The temp prefix makes sure that only the hiding table is dropped. The refused import
        // kept its table loaded, so the next apply needs no new load.
        ASSERT_TRUE(db::exec(workspace->db(), "DROP TABLE temp.app_settings"));
        im()->applyImport();
        EXPECT_EQ(message(), "");
        // Shows that the image does change when an import stores something, which gives the
        // equality above its meaning.
        EXPECT_NE(image(), before);
    }
}

TEST_F(TableImportArea, SiteTemplateImportsWithTheSiteDefaults)
{
    const fs::path file = save_template(true);
    EXPECT_EQ(chooser.requests[0].suggested_name, "pelvo-site-template.csv");
    EXPECT_TRUE(bytes_of(file).starts_with("Name,URL,Environment,Status,Purpose,Tags\n"));
    EXPECT_EQ(status(), "Saved CSV template. Required columns: Name and URL.");
    load(QString::fromStdString(file.string()));
    // Skip and the six site fields, numbered 0 to 6; the six template columns take 1 to 6 in
    // order.
    EXPECT_EQ(im()->importColumnChoices().size(), 7);
    EXPECT_EQ(fields(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    im()->applyImport();
    EXPECT_EQ(status(), "Imported 2 sites");
    EXPECT_EQ(window->sites()->siteRows().rowCount(), 2);
    // The server state was never touched.
    EXPECT_FALSE(server_state->table.has_value());
}

TEST_F(TableImportArea, AFailedLoadLeavesNothingToImport)
{
    im()->openServerImport();
    load(QString::fromStdString(write("a.csv", "Name,IP\nweb,192.0.2.1\n").string()));
    ASSERT_TRUE(im()->importFileLoaded());
    // Opening the import again forgets the table, not the path.
    im()->openSiteImport();
    // Going to the site import and back is enough to drop the server table, although the file
    // itself has not changed.
    im()->openServerImport();
    EXPECT_FALSE(im()->importFileLoaded());
    EXPECT_FALSE(server_state->table.has_value());
    EXPECT_EQ(im()->importMappingRows().rowCount(), 0);
    im()->applyImport();
    EXPECT_EQ(message(), "Load a file before importing");
    EXPECT_EQ(count("SELECT COUNT(*) FROM server_records"), 0);
    load(QString::fromStdString(write("a.csv", "Name,IP\nweb,192.0.2.1\n").string()));
    ASSERT_TRUE(im()->importFileLoaded());
    // A load that fails after a good one must not leave the good one's table or mapping rows
    // behind.
    load(QString::fromStdString((tmp.path() / "missing.csv").string()));
    EXPECT_EQ(message(), "Cannot read the selected file");
    EXPECT_FALSE(im()->importFileLoaded());
    EXPECT_EQ(im()->importMappingRows().rowCount(), 0);
    im()->applyImport();
    EXPECT_EQ(message(), "Load a file before importing");
    EXPECT_EQ(count("SELECT COUNT(*) FROM server_records"), 0);
}

TEST_F(TableImportArea, ChoicesAreStoredShownAndCheckedOnImport)
{
    im()->openServerImport();
    // "Misc" matches no known field, so it gets the last choice, 18.
    load(QString::fromStdString(write("a.csv", "Name,IP,Misc\nweb,192.0.2.1,x\n").string()));
    ASSERT_EQ(fields(), (std::vector<int>{1, 2, 18}));
    im()->setImportMapping(-3, 0);  // a negative column counts as 0
    im()->setImportMapping(5, 2);   // past the table: nothing
    im()->setImportMapping(2, -1);  // a negative field is Skip
    // Starting from {1, 2, 18}, the first call sets column 0 to 0, the second is ignored and the
    // third sets column 2 to 0.
    EXPECT_EQ(fields(), (std::vector<int>{0, 2, 0}));
    // The stored mapping is unsigned, so a negative choice has to become 0 before it gets here.
    EXPECT_EQ(server_state->mapping, (std::vector<unsigned>{0, 2, 0}));
    // A number past the last choice is stored and shown as it is; only the import refuses it.
    im()->setImportMapping(2, 99);
    EXPECT_EQ(fields(), (std::vector<int>{0, 2, 99}));
    const auto before = image();
    im()->applyImport();
    EXPECT_EQ(message(), "A column mapping is no longer valid");
    im()->setImportMapping(2, 1);
    // The mapping is now {1, 2, 1}: two columns claim field 1, which the import refuses as a
    // whole.
    im()->setImportMapping(0, 1);
    im()->applyImport();
    EXPECT_EQ(message(), "Import data is invalid: Each standard server field can only be mapped once");
    EXPECT_TRUE(im()->importDialogOpen());
    EXPECT_TRUE(im()->importFileLoaded());
    EXPECT_TRUE(image() == before);
    // A new suggestion replaces the choices made by hand and clears the message of the refused
    // import.
    im()->suggestImportMapping();
    EXPECT_EQ(message(), "");
    EXPECT_EQ(fields(), (std::vector<int>{1, 2, 18}));
}

TEST_F(TableImportArea, WorkbooksImportWithTheChangedMappingAndDefault)
{
    using Rows = std::vector<std::tuple<std::string, std::string, std::string, std::string>>;
    const Rows expected = {{"web-01", "192.0.2.10", "22, 443", "production"},
                           {"db-01", "198.51.100.20", "5432", "staging"},
                           {"app-01", "2001:db8::1", "80", "dev"}};
    // The same inventory in three formats, imported one after another into one database, so the
    // later rounds meet the custom columns that the first one made.
    for (const std::string ext : {"xlsx", "ods", "xls"}) {
        SCOPED_TRACE(ext);
        im()->openServerImport();
        load(QString::fromStdString(std::string(PELVO_TABLE_FIXTURES) + "/inventory." + ext));
        ASSERT_EQ(message(), "");
        EXPECT_EQ(im()->importRowCount(), 3);
        // The first file's extra columns are existing custom columns for
        // the next ones; "Column 5" is skipped every time.
        const auto choices = im()->importColumnChoices();
        // indexOf gives -1 in the first round, when the custom columns do not exist yet. Both
        // extra columns then take the last choice, which, unlike a standard field, several columns
        // may share. Later rounds find the two existing columns next to each other.
        const int existing = static_cast<int>(choices.indexOf("Existing: name (2)"));
        const int fresh = static_cast<int>(choices.size()) - 1;
        const std::vector<int> extra = existing < 0 ? std::vector<int>{fresh, fresh}
                                                    : std::vector<int>{existing, existing + 1};
        ASSERT_EQ(fields(), (std::vector<int>{1, 2, 3, 4, fresh, extra[0], extra[1]}));
        im()->setImportMapping(4, 0);
        // The default tag marks the rows of this round, so the query below can tell them from the
        // same servers of the earlier rounds.
        im()->setImportDefaultTags(QString::fromStdString("from-" + ext));
        im()->setImportDefaultEnvironment("ignored: the column has every value");
        im()->applyImport();
        EXPECT_EQ(status(), "Imported 3 servers");
        Rows rows;
        auto st = db::Statement::prepare(
            workspace->db(), "SELECT name,ip_address,ports,environment FROM server_records WHERE tags=?1 ORDER BY id");
        ASSERT_TRUE(st);
        st->bind(1, "from-" + ext);
        // A failed step ends the loop just as the last row does; the comparison with the expected
        // rows then shows what was not read.
        while (st->step().value_or(false))
            rows.emplace_back(st->text(0), st->text(1), st->text(2), st->text(3));
        EXPECT_EQ(rows, expected);
    }
    // Three files of three rows each: the repeated servers are added again, not merged with the
    // earlier ones.
    EXPECT_EQ(count("SELECT COUNT(*) FROM server_records"), 9);
    EXPECT_EQ(count("SELECT COUNT(*) FROM server_custom_columns WHERE name='Column 5'"), 0);
    // Blank cells store no value: "a", "b" and "z" of each file.
    EXPECT_EQ(count("SELECT COUNT(*) FROM server_custom_values"), 9);
}

TEST_F(TableImportArea, AnAddressIsNeededAndABrokenFileChangesNothing)
{
    const fs::path xlsb = fs::path(PELVO_SHARED_IMPORT_FIXTURES) / "date_field.xlsb";
    // The fixture folder may not be there on every machine, so the test is skipped instead of
    // failing.
    if (!fs::exists(xlsb))
        GTEST_SKIP() << "no shared fixtures beside the repository";
    im()->openServerImport();
    load(QString::fromStdString(xlsb.string()));
    ASSERT_EQ(message(), "");
    // Serial dates read as port lists when no header says otherwise.
    EXPECT_EQ(fields(), (std::vector<int>{3, 18}));
    // Column 0 becomes the name and column 1 stays a custom field, so no column supplies an
    // address.
    im()->setImportMapping(0, 1);
    const auto before = image();
    im()->applyImport();
    EXPECT_EQ(message(), "Import data is invalid: Map an IP Address column or set a default IP address");
    // A default of spaces alone counts as no default.
    im()->setImportDefaultIpAddress("   ");
    im()->applyImport();
    EXPECT_EQ(message(), "Import data is invalid: Map an IP Address column or set a default IP address");
    EXPECT_TRUE(image() == before);

    // A failed load clears the last one: "Import" cannot apply the
    // earlier table under the new file's name.
    load(QString::fromStdString(write("broken.xlsx", "PK\x03\x04 not a workbook").string()));
    EXPECT_EQ(message(), "Cannot parse the spreadsheet");
    EXPECT_FALSE(im()->importFileLoaded());
    EXPECT_TRUE(image() == before);

    load(QString::fromStdString(xlsb.string()));
    // The load above starts over with the suggested mapping, so the name has to be chosen again.
    im()->setImportMapping(0, 1);
    im()->setImportDefaultIpAddress("192.0.2.77");
    im()->applyImport();
    EXPECT_EQ(status(), "Imported 4 servers");
    // The cells were read as serial numbers and not turned into dates, so the names are plain
    // digits. All four rows share the default address and still count as separate servers.
    EXPECT_EQ(count("SELECT COUNT(*) FROM server_records WHERE ip_address='192.0.2.77' AND name IN "
                    "('41998','41999','42005','0')"),
              4);
}

TEST_F(TableImportArea, WideCellsReachTheDialogCutToWhatARowShows)
{
    // Three rows of a 1 MiB cell of three-byte characters, under a header
    // as wide: the row gets what its one line can show, cut between whole
    // characters, whatever the file holds.
    const std::string euro = "\xE2\x82\xAC";
    std::string wide;
    // 350,000 characters of three bytes make 1,050,000 bytes, just over the 1,048,576 of 1 MiB.
    for (int i = 0; i < 350'000; ++i)
        wide += euro;
    const std::string header = "Host" + wide;
    std::string csv = header + ",IP\n";
    for (int i = 0; i < 3; ++i)
        csv += "a" + wide + ",192.0.2." + std::to_string(i + 1) + "\n";
    im()->openServerImport();
    load(QString::fromStdString(write("wide.csv", csv).string()));
    ASSERT_EQ(message(), "");
    const auto rows = im()->importMappingRows().rows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].sample.size(), 256);
    // QString counts UTF-16 units and the euro sign is one unit, so "a" and 255 signs fill the
    // 256. The first row alone uses up the sample, and the other two do not show.
    EXPECT_TRUE(rows[0].sample == QString::fromUtf8("a") + QString(255, QChar(0x20AC)));
    EXPECT_EQ(rows[0].header.size(), 256);
    // Four letters and 252 signs: the header is cut to the same 256.
    EXPECT_TRUE(rows[0].header == QString::fromUtf8("Host") + QString(252, QChar(0x20AC)));
    // Short samples stay whole.
    EXPECT_EQ(rows[1].sample.toStdString(), "192.0.2.1 | 192.0.2.2 | 192.0.2.3");
    // The import still takes the whole cells.
    im()->setImportMapping(0, 1);
    im()->applyImport();
    // Rows are counted as in the file, with the header as row 1, so the first data row is row 2.
    EXPECT_EQ(message(), "Import data is invalid: Row 2: Server name must be 160 characters or fewer");
}

TEST_F(TableImportArea, EditingThePathUnloadsTheLoadedFile)
{
    const fs::path first = write("first.csv", "Name,IP\nfirst,192.0.2.1\n");
    const fs::path second = write("second.csv", "Name,IP\nsecond,192.0.2.2\n");
    im()->openServerImport();
    im()->setImportFilePath(QString::fromStdString(first.string()));
    load(im()->importFilePath());
    ASSERT_TRUE(im()->importFileLoaded());
    // The same text again is no change.
    im()->setImportFilePath(QString::fromStdString(first.string()));
    EXPECT_TRUE(im()->importFileLoaded());

    // The field now names another file: "Import" has nothing to apply until
    // that one is loaded.
    im()->setImportFilePath(QString::fromStdString(second.string()));
    // The loaded table belongs to the old path. If it stayed, the import would store "first" while
    // the field names the second file.
    EXPECT_FALSE(im()->importFileLoaded());
    EXPECT_FALSE(server_state->table.has_value());
    EXPECT_EQ(im()->importMappingRows().rowCount(), 0);
    EXPECT_EQ(im()->importRowCount(), 0);
    im()->applyImport();
    EXPECT_EQ(message(), "Load a file before importing");
    EXPECT_EQ(count("SELECT COUNT(*) FROM server_records"), 0);

    load(im()->importFilePath());
    im()->applyImport();
    EXPECT_EQ(status(), "Imported 1 servers");
    EXPECT_EQ(count("SELECT COUNT(*) FROM server_records WHERE name='second'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM server_records WHERE name='first'"), 0);

    // Browsing to another file unloads the same way.
    im()->openSiteImport();
    load(QString::fromStdString(write("s.csv", "Name,URL\nS,https://s.example\n").string()));
    ASSERT_TRUE(im()->importFileLoaded());
    // This path differs from the one just loaded, so choosing it must drop the site table, as
    // typing it would.
    chooser.answer = first;
    im()->chooseImportFile();
    EXPECT_FALSE(im()->importFileLoaded());
    EXPECT_FALSE(site_state->table.has_value());
}

TEST_F(TableImportArea, BrowseFillsThePathAndCancelKeepsIt)
{
    im()->setImportFilePath("/old.csv");
    // An empty answer stands for a cancelled file dialog.
    chooser.answer.reset();
    im()->chooseImportFile();
    EXPECT_EQ(im()->importFilePath(), "/old.csv");
    ASSERT_EQ(chooser.requests.size(), 1u);
    // No title: the dialog names itself as it opens a file.
    EXPECT_EQ(chooser.requests[0].title, "");
    EXPECT_EQ(chooser.requests[0].filter_name, "Tables");
    EXPECT_EQ(chooser.requests[0].filter_extension, "xlsx");
    EXPECT_EQ(chooser.requests[0].more_extensions, (std::vector<std::string>{"xls", "xlsb", "ods", "csv", "tsv"}));
    // The byte 0xFF cannot occur in UTF-8, though a file name may hold it. The path field shows
    // the replacement character U+FFFD in its place, which is EF BF BD in UTF-8.
    chooser.answer = fs::path("/data/in\xFFventory.xlsx");
    im()->chooseImportFile();
    EXPECT_EQ(im()->importFilePath(), QString::fromUtf8("/data/in\xEF\xBF\xBDventory.xlsx"));
}

TEST_F(TableImportArea, ATemplateThatCannotBeWrittenSaysWhy)
{
    im()->openServerImport();
    // The parent folder does not exist, so the file cannot be created and the system's own error
    // text is reported.
    chooser.answer = tmp.path() / "no-such-folder" / "t.csv";
    im()->saveCsvTemplate();
    EXPECT_EQ(status(), "No such file or directory");
    EXPECT_TRUE(window->status()->statusIsError());
    EXPECT_EQ(message(), "No such file or directory");  // the dialog covers the page
    // Saving over a file replaces its whole content.
    const fs::path over = write("over.csv", std::string(1000, 'x'));
    chooser.answer = over;
    im()->saveCsvTemplate();
    EXPECT_EQ(bytes_of(over).size(), 282u);
}

// The outcomes reach the user where they are: the template's in the
// dialog, which stays open, the import's below the servers page, which has
// no status line, for a few seconds.
TEST_F(TableImportArea, ConfirmationsShowWhereTheUserIs)
{
    test::FakeServices fakes;
    // Puts the fake clock in place, so the time a confirmation stays up can pass without a real
    // wait.
    window->attachPlatform(fakes.services());
    WindowShell shell;
    shell.setApp(window.get());
    window->navigation()->setCurrentPage(0);
    const QString saved = "Saved CSV template. Required: IP Address. Optional ports become service records for review.";
    const fs::path file = save_template(false);
    EXPECT_EQ(im()->importTemplateMessage(), saved);
    EXPECT_EQ(message(), "");
    load(QString::fromStdString(file.string()));
    // Loading a file clears the template's line, so it does not stay beside the loaded table.
    EXPECT_EQ(im()->importTemplateMessage(), "");
    im()->applyImport();
    EXPECT_EQ(status(), "Imported 2 servers");
    EXPECT_TRUE(shell.windowMessageShown());
    // Moving the clock by exactly the display time is enough; the message must be gone at that
    // moment, not some time later.
    fakes.clock->advance(kConfirmationShownFor);
    EXPECT_FALSE(shell.windowMessageShown());

    // A new opening starts without the last template's line.
    save_template(true);
    EXPECT_EQ(im()->importTemplateMessage(), "Saved CSV template. Required columns: Name and URL.");
    // Opening the same kind of import again is enough to clear the line.
    im()->openSiteImport();
    EXPECT_EQ(im()->importTemplateMessage(), "");
}

}  // namespace
