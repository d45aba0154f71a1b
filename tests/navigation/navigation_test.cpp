/*
 * Drives one window's controllers over a freshly opened workspace and checks what moving between
 * pages changes in the others: search text, filters, editors, credentials, the status line and the
 * remembered page. A test starts the session first, then seeds rows through the same database
 * connection, calls a navigation entry point and waits for the page to load where its lists
 * matter. Seeding after the start is what lets a test tell a list that was read again from one
 * that was kept. Tables of cases share one window, so they put back the state they depend on
 * before each step.
 */
#include <map>

#include "main/navigation/pages.h"
#include "storage/inventory_details.h"
#include "storage/sqlite.h"
#include "storage/workspace_page.h"
#include "support/session_fixture.h"
#include "workspace/asset_details.h"

using namespace pelvo;
using pelvo::test::SessionTest;

namespace {

// Records the calls that navigation makes on other areas.
struct Invoked {
    // Entries keep the order in which the signals arrived. Cases clear the list after their own
    // setup, so that setup never counts as navigation.
    std::vector<std::string> calls;

    // The connected lambdas keep a pointer to this object, so it must not be moved or copied away
    // while the window can still emit. The controllers serve as connection contexts, so each
    // connection ends with its controller.
    void attach(AppWindowInterface& w)
    {
        // Copied into both connections below, since this local is gone once attach returns.
        auto note = [this](std::string s) { calls.push_back(std::move(s)); };
        // An item loaded into the work editor.
        QObject::connect(w.work(), &WorkController::selectedWorkIdChanged, w.work(), [note, work = w.work()] {
            // Emptying the editor sets the id back to 0 and can signal too; only a real item is
            // recorded.
            if (work->selectedWorkId() != 0)
                note("selectWork " + std::to_string(work->selectedWorkId()));
        });
        // A selected asset that does not exist says so on the page.
        QObject::connect(w.directory(), &DirectoryController::directoryErrorChanged, w.directory(),
                         [note, d = w.directory()] { note("directory-error " + d->directoryError().toStdString()); });
    }
};

// A server added behind the window's back; its map key.
QString add_server(sqlite3* db, const std::string& name)
{
    auto added = db::execute(db, "INSERT INTO server_records(name,purpose,ip_address,ports) VALUES(?1,?1,?2,'22')",
                             name, "192.0.2." + std::to_string(name.size() + 10));
    // A fatal ASSERT cannot be used in a function that returns a value. The message is only
    // evaluated on failure, so error() is not reached when the insert worked.
    EXPECT_TRUE(added.has_value()) << added.error().debug();
    // The row id belongs to this connection's latest insert, so it must be read before anything
    // else is inserted. The first server of an empty table gives "server:1".
    return QStringLiteral("server:%1").arg(sqlite3_last_insert_rowid(db));
}

}  // namespace

TEST_F(SessionTest, OpenPageStoresThePageAndLoadsWhatItShows)
{
    start(open_fresh());
    auto& w = window();
    Invoked inv;
    inv.attach(w);
    struct Case {
        int page;
        std::vector<std::string> calls;
        bool map_read;        // the map is read again: it shows what was added before
        bool directory_read;  // so is the directory
    };
    // No case expects a call: opening a page on its own neither loads a work item nor raises a
    // directory error. Pages 6 and 7 read the map, pages 8, 9 and 13 the directory, and none reads
    // both.
    const Case cases[] = {
        {4, {}, false, false},
        {5, {}, false, false},
        {6, {}, true, false},
        {7, {}, true, false},
        {8, {}, false, true},
        {9, {}, false, true},
        {13, {}, false, true},
        {2, {}, false, false},
        {12, {}, false, false},
    };
    // Grows by one letter per case ("srvx", "srvxx"), which gives each server its own name and
    // address.
    std::string name = "srv";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        inv.calls.clear();
        name += "x";
        // Stored before the page opens and new in each case, so its key can only appear in a list
        // that this very open has read.
        const QString added = add_server(db(), name);
        // These values all differ from what a reset leaves, so both outcomes show: a page that
        // resets them and a page that leaves them alone. Kind 7 is neither of the kinds the
        // records pages set.
        w.records()->setRecordSearchText("old");
        w.directory()->setReminderFilter(2);
        w.records()->setAccountPassword("s3cret");
        w.records()->setShowAccountFields(true);
        w.records()->recordForm()->setKind(7);
        w.status()->setStatusMessage("Server saved");

        w.navigation()->openPage(c.page);
        // The lists may arrive after openPage returns, so nothing below is checked until the load
        // has ended.
        ASSERT_TRUE(wait_page_loaded());

        EXPECT_EQ(inv.calls, c.calls);
        EXPECT_EQ(w.map()->mapResourceKeys().contains(added), c.map_read);
        EXPECT_EQ(w.directory()->directoryRowKeys().contains(added), c.directory_read);
        EXPECT_EQ(w.navigation()->currentPage(), c.page);
        EXPECT_EQ(read_workspace_page(db()), c.page);
        // Revealed credentials are hidden on every page change.
        EXPECT_TRUE(w.records()->accountPassword().isEmpty());
        EXPECT_FALSE(w.records()->showAccountFields());
        EXPECT_TRUE(w.status()->statusMessage().isEmpty());
        const bool records_page = c.page == 4 || c.page == 5;
        // Compares two booleans: the search must be empty on pages 4 and 5, and must still hold
        // "old" on the rest.
        EXPECT_EQ(w.records()->recordSearchText().isEmpty(), records_page);
        // The records pages open an empty form of their kind.
        EXPECT_EQ(w.records()->recordForm()->kind(), records_page ? (c.page == 5 ? 1 : 0) : 7);
        const bool directory_page = c.page == 8 || c.page == 9 || c.page == 13;
        // The directory pages drop the reminder filter to 0; elsewhere the 2 set above survives.
        EXPECT_EQ(w.directory()->reminderFilter(), directory_page ? 0 : 2);
    }
    // Site columns are fitted on the bookmarks page only while asked for.
    // A fit scrolls the table back to its start.
    w.sites()->setSiteTableScroll(30);
    w.navigation()->openPage(1);
    EXPECT_EQ(w.sites()->siteTableScroll(), 30);
    // The page is already 1 here, so the second open also proves that opening the current page
    // again still does its work.
    w.preferences()->setSiteFitColumnsOnOpen(true);
    w.navigation()->openPage(1);
    EXPECT_EQ(w.sites()->siteTableScroll(), 0);
}

TEST_F(SessionTest, AFailedPageSaveIsShownAndThePageStillChanges)
{
    auto ws = open_fresh();
    start(std::move(ws));
    // Dropped only after the session has started, so the failure falls on the page change and not
    // on start-up.
    ASSERT_TRUE(db::exec(db(), "DROP TABLE app_settings").has_value());
    window().navigation()->openPage(2);
    EXPECT_EQ(window().navigation()->currentPage(), 2);
    // Opening a page also empties the status line, as the first test shows, so the error has to
    // outlast that clearing.
    EXPECT_EQ(window().status()->statusMessage(), "database operation failed");
    EXPECT_TRUE(window().status()->statusIsError());
}

TEST_F(SessionTest, AnInboxThatCannotBeReadStaysSaidAfterTheOverviewOpens)
{
    start(open_fresh());
    ASSERT_TRUE(db::exec(db(), "DROP TABLE discovery_observations").has_value());
    window().navigation()->openPage(Pages::Assets);
    window().navigation()->openPage(Pages::Overview);
    // The error must still stand once the overview's load has finished, not just right after the
    // open.
    ASSERT_TRUE(wait_page_loaded());
    EXPECT_EQ(window().navigation()->currentPage(), int(Pages::Overview));
    EXPECT_FALSE(window().status()->statusMessage().isEmpty());
    EXPECT_TRUE(window().status()->statusIsError());
}

TEST_F(SessionTest, SearchResultsOpenWorkOrSelectTheDomain)
{
    start(open_fresh());
    auto& w = window();
    Invoked inv;
    inv.attach(w);
    struct Case {
        const char* key;
        std::vector<std::string> calls;
        int page;
        // Equals the key when a domain result was accepted, and is empty otherwise. Page 8 is also
        // the starting page, so for domains this is what tells acceptance from refusal.
        const char* expiry_key;
    };
    // The part after the first colon must be a whole number: "work:-3" parses and opens page 12
    // without an item, while "work:" and "work:4x" leave the page alone. A domain key needs a
    // numeric id as well, so "domain:example.org:2025-01-31" is refused.
    const Case cases[] = {
        {"work:42", {"selectWork 42"}, 12, ""},
        {"work:-3", {}, 12, ""},
        {"work:", {}, 8, ""},
        {"work:4x", {}, 8, ""},
        // Ids are 64-bit: the work page opens, and no item has this one.
        {"work:99999999999", {}, 12, ""},
        {"domain:7:2025-01-31", {std::string("directory-error ") + kAssetUnavailable}, 8, "domain:7:2025-01-31"},
        // The date is all after the second colon (the error line is already set).
        {"domain:7:2025-01-31 10:00", {}, 8, "domain:7:2025-01-31 10:00"},
        {"domain:example.org:2025-01-31", {}, 8, ""},
        {"domain:example.org", {}, 8, ""},
        {"domain:a:b:c", {}, 8, ""},
        {"server:7", {}, 8, ""},
    };
    // The one item that can be selected; the other numeric work ids match no row.
    ASSERT_TRUE(db::execute(db(), "INSERT INTO work_items(id,title,kind,status,position) VALUES(42,'Renew','task','inbox',0)"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Empties the selection and picks up the row inserted after the start, so choosing 42 is a
        // change that signals.
        w.work()->refreshWork();
        w.navigation()->setCurrentPage(8);
        w.expiry()->setExpiryReviewKey("");
        inv.calls.clear();
        w.expiry()->openSearchResult(c.key);
        EXPECT_EQ(inv.calls, c.calls);
        EXPECT_EQ(w.navigation()->currentPage(), c.page);
        EXPECT_EQ(w.expiry()->expiryReviewKey(), c.expiry_key);
    }
}

TEST_F(SessionTest, LinkedResourcesOpenInTheirEditor)
{
    start(open_fresh());
    auto& w = window();
    const QString server = add_server(db(), "web");
    const int server_id = server.section(':', 1).toInt();
    Details api;
    api.name = "api";
    ASSERT_TRUE(db::execute(db(), "INSERT INTO operational_inventory(kind,data) VALUES(0,?1)",
                            serialize_details(api).value())
                    .has_value());
    const auto service_id = sqlite3_last_insert_rowid(db());
    struct Case {
        QString key;
        int page;  // the page shown afterwards, the editor of the resource open on it
    };
    // The id may carry a plus sign, so "service:+1" opens row 1. A key with no id, no colon or a
    // non-numeric id opens nothing and stays on the overview.
    const Case cases[] = {
        {server, Pages::Servers},
        {QStringLiteral("service:+%1").arg(service_id), Pages::Services},
        {"business:", Pages::Overview},
        {"server", Pages::Overview},
        {"server:x", Pages::Overview},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        w.navigation()->openPage(Pages::Overview);
        w.servers()->setServerEditorOpen(false);
        w.servers()->setEditingServerId(0);
        w.records()->setRecordEditorOpen(false);
        w.directory()->setAssetDetailsOpen(true);
        // Set by property name so that the key goes in as written, even one such as "server:x"
        // that names no resource.
        w.directory()->setProperty("selectedAssetKey", c.key);
        w.directory()->openLinkedResource();
        EXPECT_EQ(w.navigation()->currentPage(), c.page);
        // The asset panel closes only when an editor takes over; a refused key leaves it open.
        EXPECT_EQ(w.directory()->assetDetailsOpen(), c.page == Pages::Overview);
        // A closed editor counts as 0, so this checks both that the right server is open and that
        // the editor stays shut in the other cases.
        EXPECT_EQ(w.servers()->serverEditorOpen() ? w.servers()->editingServerId() : 0,
                  c.page == Pages::Servers ? server_id : 0);
        EXPECT_EQ(w.records()->recordEditorOpen() ? w.records()->recordForm()->id() : 0,
                  c.page == Pages::Services ? service_id : 0);
    }
}

// "Edit record" in the asset panel over the services list opens the editor
// there: the list keeps its search, before and after the editor closes.
TEST_F(SessionTest, EditingARecordFromItsPageKeepsThePagesSearch)
{
    start(open_fresh());
    auto& w = window();
    std::int64_t api_id = 0;
    for (const char* name : {"api", "mail"}) {
        Details d;
        d.name = name;
        ASSERT_TRUE(db::execute(db(), "INSERT INTO operational_inventory(kind,data) VALUES(0,?1)",
                                serialize_details(d).value()));
        // 0 means not yet set, as SQLite numbers these rows from 1. Only the first row, "api", is
        // remembered.
        if (api_id == 0)
            api_id = sqlite3_last_insert_rowid(db());
    }
    w.navigation()->openPage(Pages::Services);
    ASSERT_TRUE(wait_page_loaded());
    w.records()->searchRecords("api");
    ASSERT_EQ(w.records()->recordGridRows().size(), 1);

    w.directory()->selectAsset(QStringLiteral("service:%1").arg(api_id));
    w.directory()->setAssetDetailsOpen(true);
    w.directory()->setProperty("selectedAssetKey", QStringLiteral("service:%1").arg(api_id));
        w.directory()->openLinkedResource();
    ASSERT_TRUE(wait_page_loaded());
    EXPECT_EQ(w.navigation()->currentPage(), Pages::Services);
    EXPECT_TRUE(w.records()->recordEditorOpen());
    EXPECT_EQ(w.records()->recordForm()->id(), api_id);
    w.records()->setRecordEditorOpen(false);
    EXPECT_EQ(w.records()->recordSearchText(), "api");
    EXPECT_EQ(w.records()->recordGridRows().size(), 1);
}

TEST_F(SessionTest, ShowAssetOnMapOpensTheMapFocused)
{
    start(open_fresh());
    auto& w = window();
    const QString server = add_server(db(), "web");
    // Hidden beforehand so that the emptied list at the end proves the branches were brought back.
    w.map()->setMapHiddenKeys(server);
    w.directory()->setAssetDetailsOpen(true);
    w.directory()->setProperty("selectedAssetKey", QStringLiteral("domain:3"));
    w.directory()->showAssetOnMap();
    EXPECT_FALSE(w.directory()->assetDetailsOpen());
    EXPECT_EQ(w.navigation()->currentPage(), 7);
    // The map read again, focused on the asset with every branch back.
    EXPECT_TRUE(w.map()->mapResourceKeys().contains(server));
    EXPECT_EQ(w.map()->mapFocusKey(), "domain:3");
    EXPECT_TRUE(w.map()->mapHiddenKeys().isEmpty());
}

TEST_F(SessionTest, ShowRecordsListsOneServersRecordsOnAnEmptyServiceForm)
{
    start(open_fresh());
    auto& w = window();
    Invoked inv;
    inv.attach(w);
    // Leftovers of an earlier edit, each one different from the empty form, so a field that was
    // not reset would show.
    w.records()->setAccountUsername("admin");
    w.records()->setAccountPassword("pw");
    w.records()->setShowAccountFields(true);
    w.records()->setRemoveSavedAccount(true);
    w.records()->recordForm()->setKind(1);
    w.records()->recordForm()->setName("old");
    w.records()->showRecords(9);
    EXPECT_EQ(w.records()->recordServerFilter(), 9);
    EXPECT_EQ(w.navigation()->currentPage(), 4);
    EXPECT_TRUE(inv.calls.empty());
    EXPECT_EQ(w.records()->recordForm()->kind(), 0);
    EXPECT_EQ(w.records()->recordForm()->id(), 0);
    EXPECT_TRUE(w.records()->recordForm()->name().isEmpty());
    EXPECT_TRUE(w.records()->accountUsername().isEmpty());
    EXPECT_TRUE(w.records()->accountPassword().isEmpty());
    EXPECT_FALSE(w.records()->showAccountFields());
    EXPECT_FALSE(w.records()->removeSavedAccount());
}

TEST_F(SessionTest, CellEditsOpenTheCellDialogForTheirList)
{
    start(open_fresh());
    auto* cell = window().cellEdit();
    window().servers()->editServerCell(3, 7, "10.0.0.9");
    EXPECT_FALSE(cell->editCellForSite());
    EXPECT_EQ(cell->editCellRecordId(), 3);
    EXPECT_EQ(cell->editCellColumn(), 7);
    EXPECT_EQ(cell->editCellValue(), "10.0.0.9");
    // The same dialog object is used again: the site flag flips and the server's record 3 and
    // column 7 must be replaced by 4 and 1.
    window().sites()->editSiteCell(4, 1, "https://a.example");
    EXPECT_TRUE(cell->editCellForSite());
    EXPECT_EQ(cell->editCellRecordId(), 4);
    EXPECT_EQ(cell->editCellColumn(), 1);
}

TEST_F(SessionTest, RefreshWorkEmptiesTheWorkEditor)
{
    start(open_fresh());
    auto* work = window().work();
    work->setSelectedWorkId(5);
    work->setProperty("workTitle", "Rotate certificates");
    work->setProperty("workStatus", "blocked");
    // A ticked row that does not come from the workspace, with a matching count of 1, so both the
    // rows and the count must be reset.
    work->workProjectChoices().resetRows({{"Alpha", 1, true}});
    work->setProperty("workProjectSelectedCount", 1);
    window().checklist()->checklistRows().resetRows({{"Step", 1, false}});
    work->setProperty("scopeHintVisible", false);
    work->refreshWork();
    EXPECT_EQ(work->selectedWorkId(), 0);
    EXPECT_TRUE(work->workTitle().isEmpty());
    EXPECT_EQ(work->workStatus(), "inbox");
    // The workspace's projects are offered again, none of them ticked.
    for (const auto& choice : work->workProjectChoices().rows())
        EXPECT_FALSE(choice.selected);
    EXPECT_EQ(work->workProjectSelectedCount(), 0);
    // The checklist has its own controller, yet refreshing the work list has to empty it too.
    EXPECT_EQ(window().checklist()->checklistRows().size(), 0);
    EXPECT_TRUE(work->scopeHintVisible());
}

TEST_F(SessionTest, OpenUpdateDialogShowsIt)
{
    start(open_fresh());
    window().updates()->openUpdateDialog();
    EXPECT_TRUE(window().updates()->updateDialogOpen());
}
