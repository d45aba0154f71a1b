// The records area's controller against a migrated in-memory workspace: what
// the page lists for its filters, the form's round trips with their status
// texts, relations, the saved account rules, the connection and the export.

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

#include "main/records/records_controller.h"
#include "main/window/app_window.h"
#include "storage/sqlite.h"
#include "support/fakes.h"
#include "support/lock_after_commit.h"
#include "support/statement_trace.h"
#include "support/temp_dir.h"
#include "support/test_texts.h"

using namespace pelvo;
using namespace pelvo::test;
using namespace std::chrono_literals;

namespace {

// Answers the save dialog at once with a fixed choice.
class FakeFileChooser final : public platform::FileChooser {
public:
    // Calls `done` before it returns, so a test can check the outcome on its next line without an
    // event loop. Each request leaves one line, for instance "pelvo-inventory.csv CSV csv".
    void choose(const platform::FileRequest& request, platform::FileChosen done) override
    {
        asked.push_back(request.suggested_name + " " + request.filter_name + " " + request.filter_extension);
        done(answer);
    }
    // Left empty, it stands for a cancelled dialog.
    std::optional<std::filesystem::path> answer;
    std::vector<std::string> asked;
};

// How a model reported its last changes.
struct ModelSpy {
    // The tester checks the model's signals and indexes as they happen and ends the run on the
    // first breach. The spies start counting here, so build this only after the rows a test starts
    // with are in place.
    explicit ModelSpy(QAbstractItemModel* m)
        : tester(m, QAbstractItemModelTester::FailureReportingMode::Fatal), reset(m, &QAbstractItemModel::modelReset),
          changed(m, &QAbstractItemModel::dataChanged), inserted(m, &QAbstractItemModel::rowsInserted),
          removed(m, &QAbstractItemModel::rowsRemoved)
    {
    }
    // Forgets the counts between two steps of a test; the tester stays attached.
    void clear()
    {
        reset.clear();
        changed.clear();
        inserted.clear();
        removed.clear();
    }
    QAbstractItemModelTester tester;
    QSignalSpy reset, changed, inserted, removed;
};

// GoogleTest builds a new fixture for each test, so every test starts with its own window, its own
// workspace and fake services, and with the two servers web-1 and db-1. No record exists until the
// test saves one.
class Records : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto ws = open_demo_database();
        ASSERT_TRUE(ws.has_value());
        use(std::move(*ws));
    }

    // Shared by both fixtures, which differ only in where the workspace is kept. The servers are
    // added after the controller is attached, so it has to read them from the store when a form or
    // list needs them.
    void use(Workspace ws)
    {
        workspace = std::make_shared<Workspace>(std::move(ws));
        PlatformServices services = fakes.services();
        // The test keeps its own pointer to the same chooser and can change the answer after the
        // controller is attached.
        services.files = files;
        rec()->attach(workspace, services);
        web = add_server("web-1", "10.0.0.5");
        data = add_server("db-1", "10.0.0.7");
    }

    sqlite3* db() const { return workspace->db(); }
    RecordsController* rec() { return window->records(); }
    std::string status() { return test::status_text(*window); }
    bool status_is_error() { return window->status()->statusIsError(); }

    std::int64_t add_server(const std::string& name, const std::string& ip)
    {
        EXPECT_TRUE(db::execute(db(),
                                "INSERT INTO server_records(name,purpose,tags,ip_address,ports,environment,status) "
                                "VALUES(?1,'web','',?2,'22','Production','Active')",
                                name, ip));
        // SQLite keeps this id for the latest insert of the connection, so it must be read before
        // anything else is inserted.
        return sqlite3_last_insert_rowid(db());
    }

    // Ticks the host choices whose server ids are given.
    void tick_hosts(const std::vector<std::int64_t>& ids)
    {
        // Writes every choice and not just the given ones, so it also unticks: an empty list
        // clears all ticks. The change goes through setData with the "selected" role, the way a
        // view edits the model. Ids with no matching choice are passed over.
        auto& model = rec()->recordHostChoices();
        for (int i = 0; i < model.size(); ++i) {
            const bool on = std::find(ids.begin(), ids.end(), model.at(i).id) != ids.end();
            model.setData(model.index(i), on, RowListModel<RecordChoiceRow>::roleOf("selected"));
        }
    }

    // Saves a new record through the form as the page would; returns its id.
    qint64 save_new(int kind, const QString& name, const std::vector<std::int64_t>& hosts = {},
                    const QString& notes = {}, const QString& ports = "443", const QString& protocol = "HTTPS",
                    const QString& address = {})
    {
        // The new form comes first, because it resets the fields and may tick the server the list
        // is filtered by; tick_hosts then replaces that tick. Ports and protocol are set for
        // services (kind 0) only. The saved record stays open in the form, so a test can go on
        // with it, for instance by marking it as checked.
        rec()->newRecord(kind);
        auto* f = rec()->recordForm();
        f->setName(name);
        f->setNotes(notes);
        f->setAddress(address);
        if (kind == 0) {
            f->setPorts(ports);
            f->setProtocol(protocol);
        }
        tick_hosts(hosts);
        rec()->saveRecord();
        // The name is printed on failure, since many tests save several records through this
        // helper.
        EXPECT_EQ(status(), "Inventory saved") << qstd(name);
        return f->id();
    }

    // Cell 0 holds the name. The names come in listed order, so comparing them checks the sorting
    // as well as the filter.
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const auto& r : window->records()->recordGridRows().rows())
            out.push_back(qstd(r.cells.value(0)));
        return out;
    }

    // The statement must have one parameter, which takes the id. An empty answer becomes -1, which
    // no expected count, flag or server id equals, so it cannot pass for a real 0.
    std::int64_t count(const char* sql, std::int64_t id)
    {
        return db::query_int64(db(), sql, id)->value_or(-1);
    }

    std::unique_ptr<AppWindowInterface> window = new_app_window();
    WorkspaceDb workspace;
    test::FakeServices fakes;
    std::shared_ptr<FakeFileChooser> files = std::make_shared<FakeFileChooser>();
    std::int64_t web = 0;
    std::int64_t data = 0;
};

// The workspace in a file, which another program can lock.
class RecordsInAFile : public Records {
protected:
    // Replaces the base SetUp without calling it, because `use` must run once, with the workspace
    // from the file. The folder is a member and so exists before this runs.
    void SetUp() override
    {
        auto ws = open_workspace_in(dir.path());
        ASSERT_TRUE(ws.has_value());
        use(std::move(*ws));
    }

    TempDir dir;
};

}  // namespace

TEST_F(Records, FiltersSearchHiddenAndKindPickTheListedRows)
{
    // The hosts and the hidden mark decide the expected lists below: api is on web-1 and hidden,
    // cache is on db-1, queue is on both. Filtering by web-1 therefore leaves only queue, as api
    // would match but is hidden.
    const auto api = save_new(0, "api", {web}, "owned by <b>ops</b>");
    save_new(0, "cache", {data});
    save_new(0, "queue", {web, data});
    save_new(1, "example.org");
    rec()->setRecordHidden(api, true);
    EXPECT_TRUE(status().empty() || !status_is_error());

    // Server ids are known only at run time, so the table uses -1 for db-1 and -2 for web-1. Any
    // other number goes to the filter as it is: 0 means no filter, and 99999 is an id no server
    // has.
    struct Case {
        const char* name;
        int kind;
        const char* search;
        int server;
        bool hidden;
        std::vector<std::string> rows;
        const char* label;
    };
    const Case cases[] = {
        {"visible services, newest first", 0, "", 0, false, {"queue", "cache"}, "All servers"},
        {"hidden only", 0, "", 0, true, {"api"}, "All servers"},
        {"hosting server", 0, "", 0, false, {"queue", "cache"}, "All servers"},
        {"filter db-1", 0, "", -1, false, {"queue", "cache"}, "db-1"},
        {"filter web-1", 0, "", -2, false, {"queue"}, "web-1"},
        {"search by host ip, trimmed and folded", 0, "  10.0.0.7 ", 0, false, {"queue", "cache"}, "All servers"},
        {"search over notes of a hidden record", 0, "<B>OPS", 0, true, {"api"}, "All servers"},
        {"search misses", 0, "nothing-like-this", 0, false, {}, "All servers"},
        {"domains never list services", 1, "queue", 0, false, {}, "All servers"},
        {"domains", 1, "", 0, false, {"example.org"}, "All servers"},
        {"missing server", 0, "", 99999, false, {}, "Selected server"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All four settings are made again for each case, since the controller keeps them and a
        // value left from the case before would change the result.
        rec()->newRecord(c.kind);
        rec()->setShowHiddenRecords(c.hidden);
        rec()->searchRecords(c.search);
        rec()->filterRecordsByServer(c.server == -1 ? static_cast<int>(data)
                                     : c.server == -2 ? static_cast<int>(web)
                                                      : c.server);
        EXPECT_EQ(names(), c.rows);
        EXPECT_EQ(qstd(rec()->recordServerFilterLabel()), c.label);
    }
}

TEST_F(Records, SortKeysOrderTheirKindOnly)
{
    // Saved in the order b, c, a, so that newest first (a, c, b) differs from both name orders. A
    // sort that did nothing could not pass for either of them.
    save_new(0, "b-svc");
    save_new(0, "c-svc");
    save_new(0, "a-svc");
    rec()->newRecord(0);
    EXPECT_EQ(names(), (std::vector<std::string>{"a-svc", "c-svc", "b-svc"}));
    // Table 1 is the services grid and table 2 the domains grid; column 0 is the name.
    rec()->sortRecords(1, 0, false);
    EXPECT_EQ(names(), (std::vector<std::string>{"a-svc", "b-svc", "c-svc"}));
    rec()->sortRecords(1, 0, true);
    EXPECT_EQ(names(), (std::vector<std::string>{"c-svc", "b-svc", "a-svc"}));
    EXPECT_EQ(rec()->serviceGridSortColumn(), 0);
    EXPECT_TRUE(rec()->serviceGridSortDescending());
    // Sorting the domains must leave the services' key alone: column 0 descending stays, and so
    // does the order of the listed services.
    rec()->sortRecords(2, 3, false);
    EXPECT_EQ(rec()->serviceGridSortColumn(), 0);
    EXPECT_TRUE(rec()->serviceGridSortDescending());
    EXPECT_EQ(rec()->domainGridSortColumn(), 3);
    EXPECT_FALSE(rec()->domainGridSortDescending());
    EXPECT_EQ(names(), (std::vector<std::string>{"c-svc", "b-svc", "a-svc"}));

    // A column outside the grid or an unknown table changes nothing.
    QSignalSpy changed(rec(), &RecordsController::serviceGridSortChanged);
    // Covers one column below the range, the first one past its end, and a table number on either
    // side of 1 and 2. All four calls ask for ascending order, so a call that got through would
    // also turn the services' descending flag off.
    for (auto [table, column] : {std::pair{1, -1}, {1, kGridSortColumns}, {3, 0}, {0, 0}})
        rec()->sortRecords(table, column, false);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(rec()->serviceGridSortColumn(), 0);
    EXPECT_TRUE(rec()->serviceGridSortDescending());
    EXPECT_EQ(rec()->domainGridSortColumn(), 3);
    EXPECT_FALSE(rec()->domainGridSortDescending());
}

TEST_F(Records, SaveHideRestoreAndCheckRoundTrips)
{
    // A pending service, as a server's ports create it; saving confirms it.
    const qint64 pending = save_new(0, "ssh", {}, {}, "22", "SSH");
    // json('true') stores a JSON boolean; a bare 'true' would be stored as a string. The row is
    // changed behind the form's back, so the record has to be opened again before the flag shows.
    ASSERT_TRUE(db::execute(db(),
                            "UPDATE operational_inventory SET data=json_set(data,'$.pending_confirmation',json('true')) "
                            "WHERE id=?1",
                            std::int64_t{pending}));
    rec()->openRecord(pending);
    ASSERT_EQ(rec()->recordForm()->id(), pending);
    EXPECT_TRUE(rec()->recordForm()->pendingConfirmation());
    rec()->saveRecord();
    EXPECT_EQ(status(), "Inventory saved");
    EXPECT_FALSE(rec()->recordForm()->pendingConfirmation());

    const qint64 api = save_new(0, "api", {web, data});
    EXPECT_EQ(rec()->recordForm()->id(), api);
    // One row per ticked host, here web-1 and db-1.
    EXPECT_EQ(count("SELECT count(*) FROM operational_hosts WHERE inventory_id=?1", api), 2);

    // Checked today and reopened.
    rec()->markRecordChecked();
    EXPECT_EQ(status(), "Inventory marked as checked");
    EXPECT_FALSE(rec()->recordForm()->verifiedAt().isEmpty());

    // Hiding empties the form but keeps its kind; restoring brings the row back.
    rec()->recordForm()->setKind(0);
    // Hides the very record that is open, which is why the form must let go of it: id 0 means that
    // no stored record is being edited.
    rec()->setRecordHidden(api, true);
    EXPECT_EQ(rec()->recordForm()->id(), 0);
    EXPECT_EQ(rec()->recordForm()->kind(), 0);
    EXPECT_EQ(count("SELECT hidden FROM operational_inventory WHERE id=?1", api), 1);
    EXPECT_EQ(names(), std::vector<std::string>{"ssh"});
    rec()->setShowHiddenRecords(true);
    EXPECT_EQ(names(), std::vector<std::string>{"api"});
    // Its view knows it is hidden, until it is restored.
    rec()->openRecord(api);
    EXPECT_TRUE(rec()->recordHidden());
    rec()->setRecordHidden(api, false);
    EXPECT_EQ(count("SELECT hidden FROM operational_inventory WHERE id=?1", api), 0);
    // The list still shows hidden records only, so the restored record leaves it and nothing
    // remains.
    EXPECT_TRUE(names().empty());
    rec()->openRecord(api);
    EXPECT_FALSE(rec()->recordHidden());

    // Refusals show their bare text and leave the form as the user left it.
    rec()->newRecord(0);
    // An empty name is the refused value; the ports do not matter, as the message is about the
    // type and name.
    rec()->recordForm()->setName("");
    rec()->saveRecord();
    EXPECT_EQ(status(), "Choose a type and enter a name of 1 to 160 characters");
    EXPECT_TRUE(status_is_error());
    rec()->setRecordHidden(987654321, true);
    EXPECT_EQ(status(), "Inventory record no longer exists");

    // A vanished record says so; the form stays.
    rec()->openRecord(api);
    // Opens a real record first. Otherwise a form that had been emptied and one that was left
    // alone would look the same in the last check.
    rec()->openRecord(987654321);
    EXPECT_EQ(status(), "Record no longer exists");
    EXPECT_EQ(rec()->recordForm()->id(), api);
}

// A form opened afresh, new or stored, does not show the answer to an
// earlier action; what opening it meets is said. A page that opens leaves
// the status line to the page.
TEST_F(Records, AFreshFormStartsWithoutAnEarlierMessage)
{
    const qint64 api = save_new(0, "api", {web});
    rec()->newRecord(0);
    // Saving a form with no name is the simplest way to get an error onto the status line, which
    // the next step must remove.
    rec()->saveRecord();
    ASSERT_TRUE(status_is_error());
    ASSERT_FALSE(status().empty());

    rec()->newRecord(0);
    EXPECT_EQ(status(), "");
    EXPECT_FALSE(status_is_error());

    rec()->saveRecord();
    ASSERT_TRUE(status_is_error());
    rec()->openRecord(api);
    EXPECT_EQ(rec()->recordForm()->id(), api);
    EXPECT_EQ(status(), "");
    EXPECT_FALSE(status_is_error());

    // The same call that clears an old message must still report its own failure.
    rec()->openRecord(987654321);
    EXPECT_EQ(status(), "Record no longer exists");
    EXPECT_TRUE(status_is_error());

    // Resetting the form by itself changes kind and id but, unlike newRecord above, leaves the
    // message standing.
    rec()->resetRecordForm(1);
    EXPECT_EQ(rec()->recordForm()->kind(), 1);
    EXPECT_EQ(rec()->recordForm()->id(), 0);
    EXPECT_EQ(status(), "Record no longer exists");
}

TEST_F(Records, RecordIdsAreNeverClampedTo32Bits)
{
    // This is 8589934597. Cut to 32 bits it would become 5, a valid-looking id, so the checks
    // below would meet a wrong or missing record.
    const qint64 big = (qint64{1} << 33) + 5;
    const qint64 saved = save_new(0, "far", {}, {}, "80", "HTTP");
    // The id is moved by SQL because new records get small ids. The record was saved without
    // hosts, so no host row still refers to the old id.
    ASSERT_TRUE(db::execute(db(), "UPDATE operational_inventory SET id=?1 WHERE id=?2", std::int64_t{big},
                            std::int64_t{saved}));
    rec()->newRecord(0);
    ASSERT_EQ(rec()->recordGridRows().size(), 1);
    EXPECT_EQ(rec()->recordGridRows().at(0).id, big);
    // Reads the id through the model role as well, since that is the way a view gets it and a
    // narrower type there would cut it.
    const QVariant role = rec()->recordGridRows().data(rec()->recordGridRows().index(0),
                                                       RowListModel<RecordTableRow>::roleOf("rowId"));
    EXPECT_EQ(role.toLongLong(), big);
    // Opening and hiding take the id back in, so both directions are covered.
    rec()->openRecord(big);
    EXPECT_EQ(rec()->recordForm()->id(), big);
    rec()->setRecordHidden(big, true);
    EXPECT_EQ(count("SELECT hidden FROM operational_inventory WHERE id=?1", std::int64_t{big}), 1);
}

TEST_F(Records, ASavedRowOrASearchChangesByRowsAndANewViewResets)
{
    save_new(0, "api");
    // Saved last, cache is the newest record and so stands in row 0, the row the change is
    // expected in.
    const qint64 cache = save_new(0, "cache");
    rec()->newRecord(0);
    ModelSpy rows(&rec()->recordGridRows());

    rec()->openRecord(cache);
    // The version is one of the grid's cells, so the save must be reported as a change of that
    // row, with no insert, removal or reset that would make a view lose its place.
    rec()->recordForm()->setVersion("7.2");
    rec()->saveRecord();
    EXPECT_EQ(rows.reset.count(), 0);
    EXPECT_EQ(rows.inserted.count() + rows.removed.count(), 0);
    ASSERT_EQ(rows.changed.count(), 1);
    EXPECT_EQ(rows.changed.at(0).at(0).value<QModelIndex>().row(), 0);

    rows.clear();
    // Of cache and api only api matches, which takes exactly one row away.
    rec()->searchRecords("api");
    EXPECT_EQ(rows.reset.count(), 0);
    EXPECT_EQ(rows.removed.count(), 1);
    EXPECT_EQ(names(), std::vector<std::string>{"api"});
    rec()->sortRecords(1, 0, true);
    EXPECT_EQ(rows.reset.count(), 0);

    rows.clear();
    // The hidden records are another view of the store and not a change to this one, so a single
    // reset is expected in place of row by row signals.
    rec()->setShowHiddenRecords(true);
    EXPECT_EQ(rows.reset.count(), 1);
}

namespace {

// A service written straight into the table, as an import or another
// program's connection would.
std::string insert_service_sql(const std::string& name)
{
    // The name goes into the SQL text as it stands, so it must not contain a single quote. The
    // pending flag is written with json('false') to make it a JSON boolean and not a string.
    return "INSERT INTO operational_inventory(kind,data) VALUES(0,json_object('name','" + name +
           "','address','','version','','ports','443','parent','','registrar','','registered','','expires','',"
           "'cdn','','business','','tags','','notes','','protocol','HTTPS','transport','TCP',"
           "'pending_confirmation',json('false')))";
}

}  // namespace

TEST_F(Records, KeptRecordsServeSearchesAndSortsUntilTheWorkspaceChanges)
{
    save_new(0, "api");
    save_new(0, "cache");
    rec()->newRecord(0);
    {
        // What the file holds is not read again for them.
        const test::StatementTrace trace(db());
        // Each of these calls lists the records anew. The trace counts the statements that read
        // the table, and none may, because the records kept from the earlier read are enough.
        rec()->searchRecords("a");
        rec()->sortRecords(1, 0, true);
        rec()->filterRecordsByServer(0);
        rec()->searchRecords("");
        EXPECT_EQ(trace.reads_of("operational_inventory"), 0);
    }
    // Compared after the trace has ended: the search is empty again and the sort by name is still
    // descending, so cache comes before api.
    EXPECT_EQ(names(), (std::vector<std::string>{"cache", "api"}));

    struct Case {
        const char* name;
        std::function<void()> change;
        const char* shows;
    };
    // The controller holds the shared pointer to the workspace, so assigning through it puts
    // another database behind the pointer the controller already has. The pointer itself does not
    // change; only what it points to can tell the controller that its kept records are out of
    // date.
    auto demo_switch = [this] {
        auto other = open_demo_database();
        ASSERT_TRUE(other.has_value());
        ASSERT_TRUE(db::exec(other->db(), insert_service_sql("switched")));
        // The demo switch swaps the connection behind the same workspace cell.
        *workspace = std::move(*other);
    };
    // The three ways the content can change: by the controller itself, by a statement on its own
    // connection, and by a different database. The last must stay last, as the records of the
    // first two are gone after it.
    const Case cases[] = {
        {"a save through the form", [this] { save_new(0, "saved"); }, "saved"},
        {"an import through the window's connection",
         [this] { ASSERT_TRUE(db::exec(db(), insert_service_sql("imported"))); }, "imported"},
        {"another workspace behind the cell", demo_switch, "switched"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        // Lists the services again with no search text; the new record must then be among them,
        // without any call that asks for a fresh read.
        rec()->newRecord(0);
        rec()->searchRecords("");
        const auto listed = names();
        EXPECT_NE(std::find(listed.begin(), listed.end(), c.shows), listed.end());
    }
}

TEST(RecordsOnFile, ACommitOfAnotherConnectionIsReadAgain)
{
    test::TempDir dir;
    auto ws = open_workspace_in(dir.path());
    ASSERT_TRUE(ws.has_value()) << ws.error().debug();
    auto workspace = std::make_shared<Workspace>(std::move(*ws));
    auto window = new_app_window();
    test::FakeServices fakes;
    window->records()->attach(workspace, fakes.services());
    window->records()->newRecord(0);
    // This first listing matters: it makes the controller keep an empty list, which the search
    // further down must not answer from.
    EXPECT_EQ(window->records()->recordGridRows().size(), 0);

    // A worker, an import or a restore writes through a connection of its own.
    auto other = open_database_file(*workspace->path);
    ASSERT_TRUE(other.has_value());
    ASSERT_TRUE(db::exec(other->get(), insert_service_sql("restored")));
    window->records()->searchRecords("rest");
    ASSERT_EQ(window->records()->recordGridRows().size(), 1);
    EXPECT_EQ(window->records()->recordGridRows().at(0).cells.value(0), QStringLiteral("restored"));
}

TEST_F(Records, HostChoicesFollowTheFormAndKeepTheUsersTicks)
{
    // With the list filtered by a server, a new form starts with that server ticked, hence db-1 in
    // the first check.
    rec()->filterRecordsByServer(static_cast<int>(data));
    rec()->newRecord(0);
    auto selected = [&] {
        std::vector<std::int64_t> ids;
        for (const auto& c : rec()->recordHostChoices().rows())
            if (c.selected)
                ids.push_back(c.id);
        return ids;
    };
    ASSERT_EQ(rec()->recordHostChoices().size(), 2);
    EXPECT_EQ(selected(), std::vector<std::int64_t>{data});
    // The user's choice now differs from the filter. A refresh that built the choices from the
    // filter again would bring db-1 back.
    tick_hosts({web});
    rec()->refreshRecords();
    EXPECT_EQ(selected(), std::vector<std::int64_t>{web});
}

// The form's choices are made only once something asks for them; a save or
// a new relation asks, so neither loses what the form holds.
TEST_F(Records, ChoicesMadeLateAreTheFormsOwn)
{
    const qint64 api = save_new(0, "api", {web});
    const qint64 db_svc = save_new(0, "db", {data});
    // A window whose editor never showed the choices.
    auto other = new_app_window();
    RecordsController* r = other->records();
    r->attach(workspace, fakes.services());

    r->openRecord(api);
    r->recordForm()->setNotes("moved");
    // Nothing has read the host choices in this window so far. If the save took the unread list
    // for "no hosts", the stored host row would be lost; web-1 must still be there, and only once.
    r->saveRecord();
    EXPECT_EQ(count("SELECT server_id FROM operational_hosts WHERE inventory_id = ?1", api), web);
    EXPECT_EQ(count("SELECT count(*) FROM operational_hosts WHERE inventory_id = ?1", api), 1);

    auto other2 = new_app_window();
    RecordsController* r2 = other2->records();
    r2->attach(workspace, fakes.services());
    r2->openRecord(api);
    // Adds a relation without having read the targets. They must be made at this point: db is the
    // only other service and so the first target, and the kind is left at its first value,
    // "depends on".
    r2->addServiceRelation();
    ASSERT_EQ(r2->serviceRelationRows().size(), 1);
    EXPECT_EQ(qstd(r2->serviceRelationRows().at(0).title), "api → depends on → db");

    auto other3 = new_app_window();
    RecordsController* r3 = other3->records();
    r3->attach(workspace, fakes.services());
    r3->openRecord(db_svc);
    // The open record is not offered as its own target, so db sees only api.
    ASSERT_EQ(r3->relationTargetLabels(), QStringList{"api"});
    ASSERT_EQ(r3->recordHostChoices().size(), 2);
    // The ticks must come from the record's stored hosts: db-1 is ticked, web-1 is not.
    for (const auto& c : r3->recordHostChoices().rows())
        EXPECT_EQ(c.selected, c.id == data) << c.id;
}

TEST_F(Records, RelationsAddUpdateAndDeleteThroughTheirEnds)
{
    const qint64 api = save_new(0, "api");
    // With api as the only service there is nothing it could relate to, so the call is refused and
    // no relation is stored.
    rec()->addServiceRelation();
    EXPECT_EQ(status(), "Add another service first");
    EXPECT_TRUE(status_is_error());

    const qint64 db_svc = save_new(0, "db");
    // save_new left db open in the form, and the relation has to start from api.
    rec()->openRecord(api);
    ASSERT_EQ(rec()->relationTargetLabels(), QStringList{"db"});
    rec()->setRelationTargetIndex(-3);  // counts as the first target
    rec()->setProperty("relationKindIndex", 0);
    rec()->setRelationNotes("primary");
    rec()->addServiceRelation();
    ASSERT_EQ(rec()->serviceRelationRows().size(), 1);
    const auto& row = rec()->serviceRelationRows().at(0);
    EXPECT_EQ(qstd(row.title), "api → depends on → db");
    EXPECT_EQ(row.summary, row.title);
    EXPECT_EQ(qstd(row.notes), "primary");
    EXPECT_EQ(row.detail, row.notes);
    // Adding a relation empties the notes field, so the next one does not take over the text by
    // accident; the second round has to type its notes again.
    EXPECT_TRUE(rec()->relationNotes().isEmpty());

    // The same target and kind again keeps one relation with the new notes.
    rec()->setRelationNotes("replica");
    rec()->addServiceRelation();
    ASSERT_EQ(rec()->serviceRelationRows().size(), 1);
    EXPECT_EQ(qstd(rec()->serviceRelationRows().at(0).notes), "replica");
    const qint64 relation = rec()->serviceRelationRows().at(0).id;

    // Another record in the form cannot delete it; one of its ends can.
    const qint64 other = save_new(0, "other");
    // The relation joins api and db, and the form now holds a third service. The call must leave
    // the row alone even though the relation id is right, since the record in the form has to be
    // one of its ends.
    rec()->deleteServiceRelation(relation);
    EXPECT_EQ(count("SELECT count(*) FROM operational_relations WHERE id=?1", relation), 1);
    // db is the target end; deleting from there shows that the source is not the only end that
    // may.
    rec()->openRecord(db_svc);
    rec()->deleteServiceRelation(relation);
    EXPECT_EQ(count("SELECT count(*) FROM operational_relations WHERE id=?1", relation), 0);
    EXPECT_EQ(rec()->serviceRelationRows().size(), 0);
    (void)other;
}

// A change that is stored while the page cannot be read again after it says
// both; the relations' read fails, their writes and the saves go through.
TEST_F(Records, AStoredChangeWhosePageCannotBeReadAgainSaysSo)
{
    const qint64 api = save_new(0, "api");
    save_new(0, "db");
    rec()->openRecord(api);
    ASSERT_EQ(rec()->relationTargetLabels(), QStringList{"db"});
    // In SQLite a temp table hides a main table of the same name. This one has the four columns
    // and the unique key that storing a relation works with, but no id column, so writes succeed
    // and reading the relations back fails.
    ASSERT_TRUE(db::exec(db(), "CREATE TEMP TABLE operational_relations(source_id,target_id,kind,notes,"
                               "UNIQUE(source_id,target_id,kind))"));
    struct Case {
        const char* done;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"Relation saved", [&] { rec()->addServiceRelation(); }},
        {"Inventory saved", [&] { rec()->saveRecord(); }},
        {"Inventory marked as checked", [&] { rec()->markRecordChecked(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.done);
        // All three messages end alike, so the line is emptied first and a text left from the case
        // before cannot be taken for this one.
        window->status()->setStatusMessage("");
        c.act();
        EXPECT_TRUE(status().starts_with(std::string(c.done) + ", but it could not be read again: ")) << status();
        EXPECT_TRUE(status_is_error());
        // The form must keep the record, as a later save has to go to the same one.
        EXPECT_EQ(rec()->recordForm()->id(), api);
    }
}

// A change stored just before another program takes the lock (so the record
// cannot be read again) says it was stored, and a saved form holds the stored
// record: the next Save updates it instead of storing a second one.
TEST_F(RecordsInAFile, AChangeThatCannotBeReadAgainSaysItWasStoredAndIsStoredOnce)
{
    const qint64 api = save_new(0, "api", {web});
    const qint64 org = save_new(1, "example.org");
    enum class Act { Save, Mark, Hide, Restore };
    struct Case {
        const char* name;
        int kind;
        qint64 existing;  // 0: a new record
        Act act;
        const char* done;
    };
    // The order counts: the restore works on the domain that the case before it has hidden.
    const Case cases[] = {
        {"a new service", 0, 0, Act::Save, "Inventory saved"},
        {"a new domain", 1, 0, Act::Save, "Inventory saved"},
        {"an existing service's notes", 0, api, Act::Save, "Inventory saved"},
        {"an existing domain's notes", 1, org, Act::Save, "Inventory saved"},
        {"mark checked", 0, api, Act::Mark, "Inventory marked as checked"},
        {"hide", 1, org, Act::Hide, "Inventory record hidden"},
        {"restore", 1, org, Act::Restore, "Inventory record restored"},
    };
    // `count` needs a parameter, so the condition is the bound 1 itself, which is true for every
    // row.
    const auto records = [&] { return count("SELECT count(*) FROM operational_inventory WHERE ?1", 1); };
    const auto notes = [&](qint64 id) {
        return db::query_text(db(), "SELECT json_extract(data,'$.notes') FROM operational_inventory WHERE id=?1",
                              std::int64_t{id})
            .value()
            .value_or("?");
    };
    const auto hidden = [&](qint64 id) { return count("SELECT hidden FROM operational_inventory WHERE id=?1", id); };
    auto* f = rec()->recordForm();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The form is opened or filled before the lock exists, since that needs reads which would
        // fail under it.
        if (c.existing != 0) {
            rec()->openRecord(c.existing);
        } else {
            rec()->newRecord(c.kind);
            f->setName(c.kind == 0 ? "queue" : "example.net");
            if (c.kind == 0) {
                f->setPorts("443");
                f->setProtocol("HTTPS");
                tick_hosts({data});
            }
        }
        // The notes carry the case's name, so the stored row can be told from what an earlier case
        // left there.
        f->setNotes(QString("stored by ") + c.name);
        const std::int64_t before = records();
        {
            // Lets the change commit and then locks the file from outside, so the write has gone
            // through when the controller tries to read it back. The lock lasts until the end of
            // this block.
            LockAfterCommit lock(db(), *workspace->path);
            switch (c.act) {
            case Act::Save: rec()->saveRecord(); break;
            case Act::Mark: rec()->markRecordChecked(); break;
            case Act::Hide: rec()->setRecordHidden(c.existing, true); break;
            case Act::Restore: rec()->setRecordHidden(c.existing, false); break;
            }
            // Without this check a lock that never took hold would go unnoticed as the cause when
            // the message is not the expected one.
            ASSERT_TRUE(lock.locked());
            EXPECT_TRUE(status().starts_with(std::string(c.done) + ", but it could not be read again: ")) << status();
            EXPECT_TRUE(status_is_error());
        }
        // Hiding and restoring are judged by the stored flag and an unchanged number of records;
        // the steps after this concern a record held in the form.
        if (c.act == Act::Hide || c.act == Act::Restore) {
            EXPECT_EQ(hidden(c.existing), c.act == Act::Hide ? 1 : 0);
            EXPECT_EQ(records(), before);
            continue;
        }
        const qint64 id = f->id();
        EXPECT_NE(id, 0);
        if (c.existing != 0) {
            EXPECT_EQ(id, c.existing);
        }
        // A new record adds one row and an existing one adds none. In the first case two records
        // are stored before, so three are expected after the locked save and still three after the
        // second save.
        const std::int64_t stored = before + (c.existing != 0 ? 0 : 1);
        EXPECT_EQ(records(), stored);
        if (c.act == Act::Save) {
            EXPECT_EQ(notes(id), std::string("stored by ") + c.name);
        }

        // The lock gone, Save again updates that record with what the form holds.
        f->setNotes("saved again");
        // This is the step that would store a second copy if the form still had id 0 after the
        // locked save.
        rec()->saveRecord();
        EXPECT_EQ(status(), "Inventory saved");
        EXPECT_EQ(f->id(), id);
        EXPECT_EQ(records(), stored);
        EXPECT_EQ(notes(id), "saved again");
        if (c.kind == 0 && c.existing == 0) {
            // The new service was ticked for db-1 only; saving it twice must leave one host row.
            EXPECT_EQ(count("SELECT count(*) FROM operational_hosts WHERE inventory_id=?1", id), 1);
        }
    }
}

// The list a stored change could not read again under another program's
// lock shows what is stored at the change check's first tick once the lock
// went, as a fresh read of the page shows it: no hidden record still listed,
// no missing new one, no old notes or relations.
TEST_F(RecordsInAFile, AListThatCouldNotBeReadAgainFollowsTheStoreOnTheNextCheck)
{
    const qint64 api = save_new(0, "api", {web});
    const qint64 cache = save_new(0, "cache", {data});
    auto* f = rec()->recordForm();
    // Puts everything the page lists into texts, the grid rows with all their cells and the open
    // record's relations, so one comparison covers both lists.
    const auto shown = [&] {
        std::vector<std::string> out;
        for (const auto& r : rec()->recordGridRows().rows())
            out.push_back(qstd(r.cells.list().join(" | ")));
        for (const auto& r : rec()->serviceRelationRows().rows())
            out.push_back("relation " + qstd(r.summary));
        return out;
    };
    // The position of a service among the targets depends on what else is stored, so it is looked
    // up by id. If the id is not offered, the index stays as it was.
    const auto target = [&](qint64 id) {
        const auto& choices = rec()->relationTargetChoices().rows();
        for (int i = 0; i < choices.size(); ++i)
            if (choices.at(i).id == id)
                rec()->setRelationTargetIndex(i);
    };
    struct Case {
        const char* name;
        std::function<void()> before;  // with no lock
        std::function<void()> act;     // stores a change
    };
    // The cases build on one another: cache is hidden and then restored, after which it can serve
    // as the target of the relation that the last case deletes. Moving or dropping one changes
    // what the later ones find.
    const Case cases[] = {
        {"a new service",
         [&] {
             rec()->newRecord(0);
             f->setName("queue");
             f->setPorts("443");
             f->setProtocol("HTTPS");
             tick_hosts({data});
         },
         [&] { rec()->saveRecord(); }},
        {"an existing service", [&] { rec()->openRecord(api); }, [&] {
             f->setName("api-2");
             rec()->saveRecord();
         }},
        {"mark checked", [&] { rec()->openRecord(api); }, [&] { rec()->markRecordChecked(); }},
        {"hide", [] {}, [&] { rec()->setRecordHidden(cache, true); }},
        {"restore", [] {}, [&] { rec()->setRecordHidden(cache, false); }},
        {"a relation", [&] {
             rec()->openRecord(api);
             target(cache);
         },
         [&] { rec()->addServiceRelation(); }},
        {"a relation deleted", [&] { rec()->openRecord(api); },
         [&] { rec()->deleteServiceRelation(rec()->serviceRelationRows().at(0).id); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        // Taken after the preparation, so that opening a record, which changes the relations
        // shown, does not count as the effect of the action.
        const std::vector<std::string> before = shown();
        {
            LockAfterCommit lock(db(), *workspace->path);
            c.act();
            ASSERT_TRUE(lock.locked());
            ASSERT_TRUE(status().find("could not be read again") != std::string::npos) << status();
            // The change is stored, but the list must still show the state before it and not a
            // half-read or empty one.
            EXPECT_EQ(shown(), before);
            // A tick while the lock holds keeps the list.
            rec()->refreshWaitingView();
            EXPECT_EQ(shown(), before);
            lock.release();
            // The first call after the release has to catch up by itself; no other action asks for
            // a new read in between.
            rec()->refreshWaitingView();
        }
        const std::vector<std::string> after = shown();
        // The action must be visible in the shown texts, otherwise the comparison below would hold
        // even if the tick did nothing.
        EXPECT_NE(after, before);
        // A full refresh serves as the measure: if it changes nothing, the tick had already
        // brought everything up to date.
        rec()->refreshRecords();
        EXPECT_EQ(after, shown());
    }
}

TEST_F(Records, AccountRulesOnSave)
{
    const qint64 api = save_new(0, "api");
    struct Case {
        const char* name;
        int kind;
        bool remove;
        const char* user;
        const char* password;
        const char* status;
        const char* user_after;
        const char* password_after;
    };
    // The fake services offer no credential store. Half an account is refused and its text stays
    // for the user to complete; a full one cannot be stored and is removed from the form; a
    // removal succeeds and ignores whatever was typed.
    const Case cases[] = {
        {"nothing typed keeps", 0, false, "", "", "Inventory saved", "", ""},
        {"remove ignores the texts", 0, true, "admin", "pw", "Inventory saved", "", ""},
        {"user name only", 0, false, "admin", "", "Enter both username and password to replace the saved account",
         "admin", ""},
        {"password only", 0, false, "", "pw", "Enter both username and password to replace the saved account", "",
         "pw"},
        {"no store: the typed account goes", 0, false, "admin", "pw",
         "Credential storage is not available on this platform", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A refused save leaves its texts in the form, so each case starts from the stored record
        // again.
        rec()->openRecord(api);
        rec()->setRemoveSavedAccount(c.remove);
        rec()->setAccountUsername(c.user);
        rec()->setAccountPassword(c.password);
        rec()->saveRecord();
        EXPECT_EQ(status(), c.status);
        EXPECT_EQ(qstd(rec()->accountUsername()), c.user_after);
        EXPECT_EQ(qstd(rec()->accountPassword()), c.password_after);
    }
    // Checked once after all the cases, since none of them may have written an account.
    EXPECT_EQ(count("SELECT count(*) FROM operational_inventory WHERE id=?1 AND credentials IS NOT NULL", api), 0);
}

TEST_F(Records, AnAccountThatCannotBeStoredDoesNotHoldBackTheNextSave)
{
    const qint64 api = save_new(0, "api");
    // The account section stays open on pages 4 and 5 only as far as these tests go, so the page
    // is set before the section is opened.
    window->navigation()->setCurrentPage(4);
    rec()->openRecord(api);
    rec()->setEditAccessAccount(true);
    rec()->setShowAccountFields(true);
    rec()->recordForm()->setNotes("edge proxy");
    rec()->setAccountUsername("admin");
    rec()->setAccountPassword("pw");
    rec()->saveRecord();
    EXPECT_EQ(status(), "Credential storage is not available on this platform");
    // The refusal covers the whole save: the notes typed along with the account must not have
    // reached the store either.
    EXPECT_EQ(count("SELECT count(*) FROM operational_inventory WHERE id=?1 AND instr(data, 'edge proxy') > 0", api), 0);
    // Nothing of the account is left to refuse again, and the form keeps the rest.
    EXPECT_FALSE(rec()->editAccessAccount());
    EXPECT_FALSE(rec()->showAccountFields());
    EXPECT_EQ(qstd(rec()->accountUsername()), "");
    EXPECT_EQ(qstd(rec()->accountPassword()), "");
    EXPECT_EQ(qstd(rec()->recordForm()->notes()), "edge proxy");

    // Saved again with nothing changed by the test. It works because the refused save dropped the
    // account but kept the notes, which are stored now.
    rec()->saveRecord();
    EXPECT_EQ(status(), "Inventory saved");
    EXPECT_EQ(count("SELECT count(*) FROM operational_inventory WHERE id=?1 AND instr(data, 'edge proxy') > 0", api), 1);
    EXPECT_EQ(count("SELECT count(*) FROM operational_inventory WHERE id=?1 AND credentials IS NOT NULL", api), 0);
}

TEST_F(Records, AccountSectionStaysOpenOnThePageAndClosesWithItsRemovalMark)
{
    const qint64 api = save_new(0, "api");
    rec()->openRecord(api);
    window->navigation()->setCurrentPage(4);
    rec()->setEditAccessAccount(true);
    rec()->setRemoveSavedAccount(true);
    rec()->setShowAccountFields(true);

    // Records come and go, the section stays open; their account texts do not.
    rec()->newRecord(0);
    rec()->openRecord(api);
    // Moving from page 4 to page 5 keeps the section open; page 0 at the end of the test closes
    // it.
    window->navigation()->setCurrentPage(5);
    EXPECT_TRUE(rec()->editAccessAccount());
    EXPECT_FALSE(rec()->showAccountFields());

    // Closing drops the removal mark; opening sets none.
    rec()->setRemoveSavedAccount(true);
    rec()->setEditAccessAccount(false);
    EXPECT_FALSE(rec()->removeSavedAccount());
    rec()->setEditAccessAccount(true);
    EXPECT_FALSE(rec()->removeSavedAccount());

    // Another page closes it.
    window->navigation()->setCurrentPage(0);
    EXPECT_FALSE(rec()->editAccessAccount());
}

TEST_F(Records, UnlockRelocksAfterThirtySecondsFromTheLatestUnlock)
{
    const qint64 api = save_new(0, "api");
    rec()->openRecord(api);
    rec()->setShowAccountFields(true);
    rec()->unlockCredentials();
    EXPECT_EQ(status(), "Credentials unlocked for 30 seconds");
    // The first unlock would end at 30 seconds. Unlocking again at 20 moves the end to 50, so at
    // 40 seconds the fields must still be shown, and the step to 50 is the one that lets the wait
    // run out.
    fakes.clock->advance(20s);
    rec()->unlockCredentials();  // restarts the wait
    rec()->setAccountUsername("typed-later");
    fakes.clock->advance(20s);
    EXPECT_EQ(qstd(rec()->accountUsername()), "typed-later");
    EXPECT_TRUE(rec()->showAccountFields());
    fakes.clock->advance(10s);
    // A replacement the user typed survives, and stays shown.
    EXPECT_EQ(qstd(rec()->accountUsername()), "typed-later");
    EXPECT_TRUE(rec()->showAccountFields());

    // Opening another form ends the wait of an earlier unlock.
    rec()->unlockCredentials();
    rec()->setRemoveSavedAccount(false);
    // A new form must cancel the wait. If it ran on, the relock 30 seconds later would hit the
    // password typed into the new form.
    rec()->newRecord(0);
    rec()->setAccountPassword("new one");
    fakes.clock->advance(30s);
    EXPECT_EQ(qstd(rec()->accountPassword()), "new one");

    // A hidden record cannot be unlocked.
    rec()->setRecordHidden(api, true);
    rec()->openRecord(api);
    rec()->unlockCredentials();
    EXPECT_TRUE(status_is_error());
}

TEST_F(Records, CopiedCredentialsAreSecretAndClearOnlyTheirOwnText)
{
    // `true` asks for the password. Nothing has been typed or unlocked yet, so there is nothing to
    // copy and the user is told what to do first.
    rec()->copyCredential(true);
    EXPECT_EQ(status(), "Unlock or enter credentials first");
    rec()->setAccountPassword("s3cret");
    rec()->copyCredential(true);
    EXPECT_EQ(fakes.clipboard->content, "s3cret");
    // The clipboard is told that the text is a secret, and the controller's timer takes it off
    // again after 30 seconds on the fake clock.
    EXPECT_TRUE(fakes.clipboard->last_secret);
    fakes.clock->advance(30s);
    EXPECT_EQ(fakes.clipboard->content, std::nullopt);
}

TEST_F(Records, ServiceConnectionOpensOrCopiesWhatTheCaptionSays)
{
    struct Case {
        const char* protocol;
        const char* address;
        const char* ports;
        const char* caption;
        const char* opened;
        const char* copied;
    };
    // The protocol is trimmed, an IPv6 address gets brackets in front of the port, and "+2222" is
    // read as the number 2222. The last case has no address of its own, so it uses that of its
    // host web-1, 10.0.0.5. An empty `opened` or `copied` means that this must not happen.
    const Case cases[] = {
        {" https ", "2001:db8::10", "443", "Open in browser", "https://[2001:db8::10]:443", ""},
        {"ssh", "10.0.0.5", "+2222", "Copy SSH command", "", "ssh -p 2222 10.0.0.5"},
        {"postgres", "", "5432", "Copy connection address", "", "10.0.0.5:5432"},
    };
    window->attachPlatform(fakes.services());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.protocol);
        // Browser, clipboard and feedback are emptied for each case, so the checks also catch an
        // action that did the wrong one of the two.
        fakes.browser->opened.clear();
        fakes.clipboard->content.reset();
        window->status()->setCopyFeedback({});
        save_new(0, "svc", {web}, {}, c.ports, c.protocol, c.address);
        EXPECT_EQ(qstd(rec()->connectionActionCaption()), c.caption);
        rec()->openServiceConnection();
        EXPECT_EQ(fakes.browser->opened, *c.opened ? std::vector<std::string>{c.opened} : std::vector<std::string>{});
        EXPECT_EQ(fakes.clipboard->content, *c.copied ? std::optional<std::string>(c.copied) : std::nullopt);
        EXPECT_EQ(window->status()->copyFeedback(), *c.copied ? "Copied" : "");
    }
    // From here on the fake browser reports a failure, which must reach the user as a status text.
    fakes.browser->failure = "no browser";
    save_new(0, "web", {}, {}, "443", "HTTPS", "10.0.0.9");
    rec()->openServiceConnection();
    EXPECT_EQ(status(), "Could not open the service in your browser");
    rec()->newRecord(0);
    rec()->openServiceConnection();
    EXPECT_EQ(status(), "Save and select a service first");
}

TEST_F(Records, ExportWritesTheListedKindAndSaysHowMany)
{
    save_new(0, "api");
    save_new(0, "cache");
    save_new(1, "example.org");
    test::TempDir dir;
    const auto path = dir.path() / "out.csv";

    rec()->newRecord(0);
    // The chooser has no answer yet, which counts as a cancel; the question itself was still asked
    // once.
    rec()->exportInventoryCsv();  // cancelled: nothing happens
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(files->asked, std::vector<std::string>{"pelvo-inventory.csv CSV csv"});

    files->answer = path;
    // The export follows the page: the kind leaves out example.org and the search leaves out api,
    // so one record remains of the three.
    rec()->searchRecords("cache");
    rec()->exportInventoryCsv();
    EXPECT_EQ(status(), "Exported 1 records without credentials");
    EXPECT_TRUE(window->status()->statusIsNotice());  // on the window's message line, wherever the user is
    // Opened as binary so that the text is compared as it was written, without line ends being
    // translated.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("\"Service\",\"cache\""), std::string::npos);
    EXPECT_EQ(text.str().find("\"api\""), std::string::npos);

    // The folder "missing" does not exist, so the file cannot be created and the write error has
    // to be shown.
    files->answer = dir.path() / "missing" / "out.csv";
    rec()->exportInventoryCsv();
    EXPECT_TRUE(status_is_error());
    EXPECT_TRUE(status().starts_with("Could not write CSV export: ")) << status();
}

TEST_F(Records, TheRelockOfAClosedWindowIsDropped)
{
    const qint64 api = save_new(0, "api");
    rec()->openRecord(api);
    rec()->unlockCredentials();
    // One timer is waiting, the relock of the unlock above; without this check the final 0 would
    // prove nothing.
    EXPECT_EQ(fakes.clock->pending(), 1u);
    // Destroys the controller while the fake clock, which belongs to the fixture, lives on with
    // the timer.
    window.reset();
    fakes.clock->advance(30s);  // would touch the gone controller if it ran
    EXPECT_EQ(fakes.clock->pending(), 0u);
}

// A transport another tool wrote (outside TCP, UDP and Unspecified) is kept
// as it stands: saving the record unchanged leaves its row byte for byte, a
// new text there is refused with the field named, and a listed choice
// replaces it.
TEST_F(Records, AStoredTransportOutsideTheChoicesIsKeptUntilChanged)
{
    // Another tool's spelling of the document, keys in its own order.
    const std::string stored =
        R"({"transport":"sctp","name":"signal","address":"","version":"","ports":"2905","parent":"",)"
        R"("registrar":"","registered":"","expires":"","cdn":"","tags":"","notes":"","protocol":"M3UA"})";
    ASSERT_TRUE(db::execute(db(), "INSERT INTO operational_inventory(kind,data) VALUES(0,?1)", stored));
    const std::int64_t id = sqlite3_last_insert_rowid(db());
    // Joins the document and the check time into one text, so a single comparison finds a change
    // in either.
    const auto row = [&] {
        return db::query_text(db(), "SELECT data||'|'||ifnull(verified_at,'') FROM operational_inventory WHERE id=?1",
                              id)
            ->value_or("");
    };
    // A date in the past, so a save that set the check time anew would show in the comparison.
    ASSERT_TRUE(db::execute(db(), "UPDATE operational_inventory SET verified_at='2024-01-02 03:04:05' WHERE id=?1", id));
    const std::string before = row();

    rec()->openRecord(id);
    ASSERT_EQ(rec()->recordForm()->transport(), "sctp");
    // The stored text has its keys in an order of its own, with transport first. Had the save
    // written the document out afresh, the keys could move and the comparison would fail even with
    // equal values.
    rec()->saveRecord();
    EXPECT_EQ(status(), "Inventory saved");
    EXPECT_EQ(row(), before);

    // A value that is neither stored in this record nor one of the choices: the exception covers
    // the stored text alone and not unknown texts in general.
    rec()->recordForm()->setTransport("quic");
    rec()->saveRecord();
    EXPECT_EQ(status(), "Transport must be TCP, UDP or Unspecified");
    EXPECT_TRUE(status_is_error());
    EXPECT_EQ(row(), before);

    rec()->recordForm()->setTransport("UDP");
    rec()->saveRecord();
    EXPECT_EQ(status(), "Inventory saved");
    EXPECT_EQ(db::query_text(db(), "SELECT json_extract(data,'$.transport') FROM operational_inventory WHERE id=?1", id)
                  ->value_or(""),
              "UDP");

    // A new record has no stored transport to keep.
    rec()->newRecord(0);
    rec()->recordForm()->setName("other");
    // The same "sctp" that was accepted above is refused here, which shows that the stored value
    // and not the word itself made the difference.
    rec()->recordForm()->setTransport("sctp");
    rec()->saveRecord();
    EXPECT_EQ(status(), "Transport must be TCP, UDP or Unspecified");
}
