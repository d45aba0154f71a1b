/*
 * Drives the bookmark list and its editor through the sites controller and checks the rows, the
 * status text and the stored data after an action. A form save, a hide, a restore or a cell save
 * writes to the store and the list is then read again, while searches and sorts rearrange the
 * bookmarks already kept. The editor, the hide confirmation, the sort and the search text all live
 * in the one controller, so steps within a test build on what earlier steps left there. Tests
 * about another program's lock run on a workspace file instead of the fixture's default.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include <functional>

#include "main/sites/site_list.h"
#include "storage/sqlite.h"
#include "support/editor_forms.h"
#include "support/list_after_lock.h"
#include "support/list_fixture.h"
#include "support/lock_after_commit.h"
#include "support/sql_rows.h"
#include "support/statement_trace.h"
#include "support/temp_dir.h"

using namespace pelvo;
using test::status_text;

namespace {

class SiteHandlers : public test::ListFixture {
protected:
};

// The lock tests need a workspace that a second connection can open and lock, so this one lives in
// a file under a temporary directory.
class SiteHandlersInAFile : public test::ListFixture {
protected:
    // The directory is a member, so it exists by the time SetUp runs; the tests then reach the
    // file through workspace->path.
    void SetUp() override { use_workspace_file(dir.path()); }
    test::TempDir dir;
};

}  // namespace

// The search finds the lower-cased query inside one of a site's texts.
TEST(SiteList, SearchFindsTheLoweredQueryInsideOneText)
{
    const SiteRecord docs{.id = 7, .name = "Docs", .url = "https://Docs.example", .environment = "Production",
                          .status = "Active", .purpose = "", .tags = {"team", "ops"}};
    const SiteRecord wiki{.id = 9, .name = "Wiki Ünïcode", .url = "https://wiki", .environment = "staging",
                          .status = "Down", .purpose = "notes"};
    struct Case {
        const char* query;  // lower-cased, as the list passes it
        bool docs;
        bool wiki;
    };
    // The joined queries put the end of one text against the start of another. "team" and "ops"
    // are both tags of the first record, yet "teamops" must find nothing, so the texts cannot
    // simply be run together into one string.
    const Case cases[] = {
        {"", true, true},
        {"docs.example", true, false},   // lower-cased URL
        {"production", true, false},
        {"ops", true, false},            // a tag
        {"ünïcode", false, true},        // beyond ASCII
        {"activehttps", false, false},   // never across two texts
        {"docsproduction", false, false},
        {"teamops", false, false},
        {"notes", false, true},
        {"missing", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(site_matches(site_search_text(docs), c.query), c.docs);
        EXPECT_EQ(site_matches(site_search_text(wiki), c.query), c.wiki);
    }
}

// Through the page's own read: sort, search and the hidden list.
TEST_F(SiteHandlers, SortsAndSearch)
{
    // The names "docs" and "Docs" tie because case is ignored, which leaves the id to decide; one
    // of the two has no tags, so the tag sorts have an untagged row to place.
    const int docs = static_cast<int>(add_site("docs", "https://docs.example", {"web", "wiki"}));
    const int docs2 = static_cast<int>(add_site("Docs", "https://Docs.example"));
    const int mail = static_cast<int>(add_site("mail", "https://mail.example", {"Alpha"}));
    const int zeta = static_cast<int>(add_site("zeta", "https://zeta.example", {"beta"}));
    const int old = static_cast<int>(add_site("old", "https://old.example"));
    auto* s = w().sites();
    s->setHideSiteId(old);
    // Hidden through the page's own handler, so "old" must stay out of every expected list in the
    // cases below.
    test::hide_site(*s, old);
    struct Case {
        const char* name;
        const char* query;
        int sort;
        std::vector<int> expected;
    };
    // The sort number is twice the column plus one for descending: 10 is column 5 ascending, 11
    // the same column descending. 25 is column 12 descending and must give the same order as 11.
    // Descending is the exact reverse of ascending, ties included, so {docs, docs2, mail, zeta}
    // turns into {zeta, mail, docs2, docs}.
    const Case cases[] = {
        {"name ascending, ties by id", "", 0, {docs, docs2, mail, zeta}},
        {"descending reverses ties too", "", 1, {zeta, mail, docs2, docs}},
        {"first tag, untagged first", "", 10, {docs2, mail, zeta, docs}},
        {"first tag descending, untagged last", "", 11, {docs, zeta, mail, docs2}},
        {"column 12 is the tag column", "", 25, {docs, zeta, mail, docs2}},
        {"blank query shows all", "  ", 0, {docs, docs2, mail, zeta}},
        {"a tag alone matches", "WIKI", 0, {docs}},
        {"no match across two tags", "web, wiki", 0, {}},
        {"url matches", "mail.example", 0, {mail}},
    };
    // Query and sort both stay set in the controller, so each case sets the two of them and
    // depends on nothing from the case before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        s->searchSites(QString::fromUtf8(c.query));
        s->sortSites(c.sort);
        EXPECT_EQ(site_ids(), c.expected);
    }
    // The last case left the query "mail.example" behind, which does not match the hidden
    // bookmark; it is cleared before the hidden list is checked.
    s->searchSites({});
    s->sortSites(0);
    s->setShowHiddenSites(true);
    EXPECT_EQ(site_ids(), std::vector<int>{old});
    EXPECT_EQ(s->hiddenSiteCount(), 1);
}

TEST_F(SiteHandlers, SaveHideRestoreAndCells)
{
    auto* s = w().sites();
    // Id 0 asks for a new bookmark. The tags "a,, b" hold an empty entry, which is dropped, and
    // the row shows the rest joined as "a, b".
    test::save_site_form(*s, 0, "Docs", "https://docs.example", "production", "active", "", "a,, b");
    ASSERT_FALSE(w().status()->statusIsError()) << status_text(w());
    EXPECT_EQ(status_text(w()), "Site saved");
    // The editor takes over the new id after the save; with 0 still there, the next save would add
    // a second bookmark.
    const int id = s->editingSiteId();
    ASSERT_GT(id, 0);
    EXPECT_EQ(site_ids(), std::vector<int>{id});
    EXPECT_EQ(site_row_text(s->siteRows().at(0), 5), "a, b");
    EXPECT_EQ(s->siteRowCount(), 1);

    // A refused save keeps the editor on the same bookmark, so the entry can be corrected and
    // saved again.
    test::save_site_form(*s, id, "Docs", "not a url", "production", "active", "", "");
    EXPECT_TRUE(w().status()->statusIsError());
    EXPECT_EQ(s->editingSiteId(), id);

    // A successful hide clears two ids: the one awaiting confirmation and, because this bookmark
    // is also the one being edited, the editor's.
    s->setHideSiteId(id);
    test::hide_site(*s, id);
    EXPECT_EQ(status_text(w()), "Site hidden");
    EXPECT_EQ(s->hideSiteId(), 0);
    EXPECT_EQ(s->editingSiteId(), 0);
    EXPECT_TRUE(site_ids().empty());
    EXPECT_EQ(s->hiddenSiteCount(), 1);

    // An update of a hidden site is refused, not reported as saved.
    test::save_site_form(*s, id, "Docs", "https://docs.example", "production", "active", "", "");
    EXPECT_TRUE(w().status()->statusIsError());

    // siteRowCount follows the list on show, so on the hidden list it equals the hidden count,
    // here 1.
    s->setShowHiddenSites(true);
    EXPECT_EQ(site_ids(), std::vector<int>{id});
    EXPECT_EQ(s->siteRowCount(), s->hiddenSiteCount());
    s->restoreSite(id);
    EXPECT_EQ(status_text(w()), "Site restored");
    // Restoring leaves the hidden list on show; the test goes back to the active one to find the
    // bookmark there.
    s->setShowHiddenSites(false);
    EXPECT_EQ(site_ids(), std::vector<int>{id});

    auto* cell = w().cellEdit();
    // Column -1 names no column: the save is refused with its own message and the row keeps its
    // name.
    test::save_cell(*cell, true, id, -1, "oops");
    EXPECT_EQ(status_text(w()), "Unknown site column");
    EXPECT_EQ(site_row_text(s->siteRows().at(0), 0), "Docs");
    test::save_cell(*cell, true, id, 0, "Handbook");
    EXPECT_EQ(status_text(w()), "Cell saved");
    EXPECT_TRUE(w().status()->statusIsNotice());  // the window shows it a while
    // After a stored cell the edited column is back at -1, meaning that no cell is open.
    EXPECT_EQ(cell->editCellColumn(), -1);
    EXPECT_EQ(site_row_text(s->siteRows().at(0), 0), "Handbook");
}

TEST_F(SiteHandlers, HideResetsTheEditorOnlyForTheEditedSite)
{
    auto* s = w().sites();
    // One choice each, and neither equals the "Production" typed below, so a reset editor can be
    // told from an untouched one.
    w().preferences()->setEnvironmentChoices({"Staging"});
    w().preferences()->setStatusChoices({"Planned"});
    const auto edited = add_site("Docs");
    const auto other = add_site("Wiki");
    ASSERT_TRUE(s->refresh());
    // Sets the editor's fields directly, so they differ from the stored row. It is called again
    // before the last part because hiding the edited site empties the editor.
    const auto open_editor_on_docs = [&] {
        s->setEditingSiteId(static_cast<int>(edited));
        s->setSiteName("Docs (typed)");
        s->setSiteEnvironment("Production");
    };

    // Another site leaves the editor as it was: its next save updates Docs.
    open_editor_on_docs();
    s->setHideSiteId(static_cast<int>(other));
    test::hide_site(*s, static_cast<int>(other));
    EXPECT_EQ(status_text(w()), "Site hidden");
    // The confirmation closes whichever site was hidden; the editor is reset just when its own id
    // matches.
    EXPECT_EQ(s->hideSiteId(), 0);
    EXPECT_EQ(s->editingSiteId(), edited);
    EXPECT_EQ(s->siteName(), "Docs (typed)");

    // The edited site itself: the editor turns into an empty "Add site".
    test::hide_site(*s, static_cast<int>(edited));
    EXPECT_EQ(status_text(w()), "Site hidden");
    EXPECT_EQ(s->editingSiteId(), 0);
    EXPECT_EQ(s->siteName(), "");
    // The reset takes the first environment and status choice, as a new bookmark does, not the
    // "Production" that was typed.
    EXPECT_EQ(s->siteEnvironment(), "Staging");
    EXPECT_EQ(s->siteStatus(), "Planned");
    EXPECT_TRUE(site_ids().empty());
    EXPECT_EQ(s->hiddenSiteCount(), 2);

    // Hiding it again is refused; the confirmation stays and the editor too.
    open_editor_on_docs();
    // The site is already hidden, so this hide fails, and a failed hide must clear neither the
    // confirmation's id nor the editor's.
    s->setHideSiteId(static_cast<int>(edited));
    test::hide_site(*s, static_cast<int>(edited));
    EXPECT_TRUE(w().status()->statusIsError());
    EXPECT_EQ(status_text(w()), "Site is hidden or no longer exists");
    EXPECT_EQ(s->hideSiteId(), edited);
    EXPECT_EQ(s->editingSiteId(), edited);
}

// A bookmark another program deleted since the list was read: a hide or a
// restore of it says so, and the list and its counts no longer show it.
TEST_F(SiteHandlers, AHideOrRestoreOfASiteDeletedMeanwhileReadsTheListAgain)
{
    auto* s = w().sites();
    const auto docs = add_site("Docs", "https://docs.example");
    const auto wiki = add_site("Wiki", "https://wiki.example");
    const auto old = add_site("Old", "https://old.example");
    // One bookmark is hidden first, so that the hidden count has something to lose when the row is
    // deleted.
    test::hide_site(*s, static_cast<int>(old));
    ASSERT_TRUE(s->refresh());
    ASSERT_EQ(s->hiddenSiteCount(), 1);

    // Direct SQL stands in for the other program. The controller is not told, so its list still
    // has Wiki and its count still says 1 until the refused hide makes it read again.
    ASSERT_TRUE(db::exec(db(), "DELETE FROM sites WHERE name IN ('Wiki','Old')"));
    test::hide_site(*s, static_cast<int>(wiki));
    EXPECT_EQ(status_text(w()), "Site is hidden or no longer exists");
    EXPECT_TRUE(w().status()->statusIsError());
    EXPECT_EQ(site_ids(), std::vector<int>{static_cast<int>(docs)});
    EXPECT_EQ(s->hiddenSiteCount(), 0);

    // Docs is hidden and then listed on the hidden page, the place where a restore starts, before
    // its row goes too.
    test::hide_site(*s, static_cast<int>(docs));
    s->setShowHiddenSites(true);
    ASSERT_EQ(site_ids(), std::vector<int>{static_cast<int>(docs)});
    ASSERT_TRUE(db::exec(db(), "DELETE FROM sites"));
    s->restoreSite(static_cast<int>(docs));
    // The text differs from that of a refused hide: being hidden is no obstacle to a restore, so
    // just the absent row is named.
    EXPECT_EQ(status_text(w()), "Site no longer exists");
    EXPECT_TRUE(site_ids().empty());
    EXPECT_EQ(s->hiddenSiteCount(), 0);
}

TEST_F(SiteHandlers, NewAndEditFillTheEditor)
{
    auto* s = w().sites();
    w().preferences()->setEnvironmentChoices({"Staging", "Production"});
    w().preferences()->setStatusChoices({"Planned"});
    const auto docs = add_site("Docs", "https://docs.example", {"wiki", "team"});
    ASSERT_TRUE(s->refresh());

    // A leftover message from an earlier action; opening the editor has to clear it, as the empty
    // status below shows.
    w().status()->setStatusMessage("Site saved");
    s->editSite(static_cast<int>(docs));
    EXPECT_TRUE(s->siteEditorOpen());
    EXPECT_EQ(s->editingSiteId(), docs);
    EXPECT_EQ(s->siteName(), "Docs");
    EXPECT_EQ(s->siteUrl(), "https://docs.example");
    // Tags and environment are compared with the row's own cell text, so the editor must show them
    // just as the list does.
    EXPECT_EQ(s->siteTags(), site_row_text(s->siteRows().at(0), 5));
    EXPECT_EQ(s->siteEnvironment(), site_row_text(s->siteRows().at(0), 2));
    EXPECT_EQ(status_text(w()), "");

    // A row that is no longer listed leaves the editor as it is.
    s->setSiteName("Docs (typed)");
    // No listed row has this id. The call must not clear the typed name or move the editor to an
    // id it cannot fill.
    s->editSite(static_cast<int>(docs) + 100);
    EXPECT_EQ(s->editingSiteId(), docs);
    EXPECT_EQ(s->siteName(), "Docs (typed)");

    struct Case {
        QStringList environments;
        QStringList statuses;
        QString environment;
        QString status;
    };
    // With choices set, a new bookmark starts on the first of each list: {"Staging", "Production"}
    // gives "Staging". With both lists empty the fields are empty strings.
    for (const Case& c : {Case{{"Staging", "Production"}, {"Planned"}, "Staging", "Planned"}, Case{{}, {}, "", ""}}) {
        SCOPED_TRACE(c.environment.toStdString());
        w().preferences()->setEnvironmentChoices(c.environments);
        w().preferences()->setStatusChoices(c.statuses);
        // Every field is filled and the editor closed first, so that a value newSite forgot to
        // reset would show up.
        s->setEditingSiteId(static_cast<int>(docs));
        s->setSiteName("old");
        s->setSiteUrl("https://old.example");
        s->setSitePurpose("old");
        s->setSiteTags("old");
        s->setSiteEditorOpen(false);
        w().status()->setStatusMessage("Site saved");
        s->newSite();
        EXPECT_TRUE(s->siteEditorOpen());
        EXPECT_EQ(s->editingSiteId(), 0);
        // The joined text is empty exactly when all four fields are.
        EXPECT_EQ(s->siteName() + s->siteUrl() + s->sitePurpose() + s->siteTags(), "");
        EXPECT_EQ(s->siteEnvironment(), c.environment);
        EXPECT_EQ(s->siteStatus(), c.status);
        EXPECT_EQ(status_text(w()), "");
    }
}

TEST_F(SiteHandlers, SortAndSearchTextComeBackToTheWindow)
{
    auto* s = w().sites();
    s->sortSites(3);
    EXPECT_EQ(s->siteSort(), 3);
    // A negative sort number falls back to 0, the name ascending.
    s->sortSites(-4);
    EXPECT_EQ(s->siteSort(), 0);
    // The search text comes back with its spaces; trimming it here would change what the user is
    // typing.
    s->searchSites(" Docs ");
    EXPECT_EQ(s->siteSearchText(), " Docs ");
}

TEST_F(SiteHandlers, EmptyWorkspaceAndSearch)
{
    ASSERT_TRUE(w().sites()->refresh());
    EXPECT_EQ(w().sites()->siteRowCount(), 0);
    EXPECT_EQ(w().sites()->hiddenSiteCount(), 0);
    const auto a = add_site("Docs");
    const auto b = add_site("docs");
    // No refresh is called after the two additions, so the sort itself has to pick them up. The
    // names tie when case is ignored, and descending puts the later id first.
    w().sites()->sortSites(1);
    EXPECT_EQ(site_ids(), (std::vector<int>{static_cast<int>(b), static_cast<int>(a)}));
    w().sites()->sortSites(-4);
    EXPECT_EQ(site_state->sort, 0);
    w().sites()->searchSites("   ");
    EXPECT_EQ(site_ids().size(), 2u);
}

TEST_F(SiteHandlers, KeptBookmarksServeSearchesAndSortsUntilTheWorkspaceChanges)
{
    auto* s = w().sites();
    const auto docs = add_site("docs");
    add_site("mail");
    ASSERT_TRUE(s->refresh());
    // Checks the model's signals against its rows on each change and aborts on a mismatch, which
    // matters here because the rows are changed in place rather than reset.
    QAbstractItemModelTester tester(&s->siteRows(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy resets(&s->siteRows(), &QAbstractItemModel::modelReset);
    {
        // Counts reads of the sites table while it lives. The block ends it before the cases
        // below, which do have to read the table again.
        const test::StatementTrace trace(db());
        s->searchSites("do");
        s->sortSites(1);
        s->searchSites("");
        EXPECT_EQ(trace.reads_of("sites"), 0);
    }
    EXPECT_EQ(resets.count(), 0);  // changed by rows
    ASSERT_EQ(site_ids().size(), 2u);

    // The cases build on each other: two bookmarks and one more make 3, a hide leaves 2, and an
    // empty workspace has 0.
    struct Case {
        const char* name;
        std::function<void()> change;
        int rows;
    };
    const Case cases[] = {
        {"a save through the window's connection", [this] { add_site("wiki"); }, 3},
        {"a hide through the window's connection",
         [&] { ASSERT_TRUE(db::execute(db(), "UPDATE sites SET archived_at = CURRENT_TIMESTAMP WHERE id = ?1", docs)); },
         2},
        {"another workspace behind the cell", [this] { *workspace = test::memory_workspace(); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        // The query is the same as before, so the new row count can come just from noticing that
        // the workspace changed.
        s->searchSites("");
        EXPECT_EQ(static_cast<int>(site_ids().size()), c.rows);
        EXPECT_EQ(s->siteRowCount(), c.rows);
    }
}

// The list a stored change could not read again under another program's
// lock shows what is stored at the change check's first tick once the lock
// went: no hidden bookmark still listed, no old name.
TEST_F(SiteHandlersInAFile, AListThatCouldNotBeReadAgainFollowsTheStoreOnTheNextCheck)
{
    auto* s = w().sites();
    const int docs = static_cast<int>(add_site("docs"));
    const int wiki = static_cast<int>(add_site("wiki"));
    ASSERT_TRUE(s->showPage());
    // Sorted by name, so the comparison does not depend on the list's order after a rename.
    const auto names = [&] {
        QStringList out;
        for (const auto& r : s->siteRows().rows())
            out.append(site_row_text(r, 0));
        out.sort();
        return out;
    };
    const auto save = [&](int id, const QString& name) {
        test::save_site_form(*s, id, name, "https://docs.example", "production", "active", "", "");
    };
    struct Case {
        const char* name;
        std::function<void()> act;
        QStringList after;
    };
    // Each expected list starts from the one above: docs is hidden and comes back, wiki becomes
    // wiki-2, docs becomes docs-2, then blog is added. Moving a case means working out the lists
    // after it again.
    const Case cases[] = {
        {"hide", [&] { test::hide_site(*s, docs); }, {"wiki"}},
        {"restore", [&] { s->restoreSite(docs); }, {"docs", "wiki"}},
        {"a cell", [&] { s->saveSiteCell(wiki, 0, "wiki-2"); }, {"docs", "wiki-2"}},
        {"an edit", [&] { save(docs, "docs-2"); }, {"docs-2", "wiki-2"}},
        {"a new bookmark", [&] { save(0, "blog"); }, {"blog", "docs-2", "wiki-2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case from a list as read, whatever the one before left.
        ASSERT_TRUE(s->showPage());
        // refreshWaitingView plays the part of the change check's tick, and names reads what the
        // list shows.
        test::expect_list_follows_the_store(
            db(), *workspace->path, w(), c.act, [&] { return names(); }, [&] { s->refreshWaitingView(); }, c.after);
    }
}

// A change stored just before another program takes the lock, so that the
// list cannot be read again, says it was stored; the editor holds the stored
// bookmark, and the next save updates it.
TEST_F(SiteHandlersInAFile, AChangeThatCannotBeReadAgainSaysItWasStored)
{
    auto* s = w().sites();
    const int kept = static_cast<int>(add_site("kept"));
    const std::string of_kept = " FROM sites WHERE id=" + std::to_string(kept);
    const auto save = [&](int id, const QString& name) {
        test::save_site_form(*s, id, name, "https://docs.example", "production", "active", "", "");
    };
    struct Case {
        const char* name;
        const char* done;
        std::function<void()> act;
        std::string stored;  // a query whose one row reads "1" once the change is stored
        bool editor;         // a save from the editor: saved again after
    };
    // The order matters: the editor cases come before the hide, as an update of a hidden bookmark
    // is refused, and the restore needs the hide before it.
    const Case cases[] = {
        {"a new bookmark", "Site saved", [&] { save(0, "Docs"); }, "SELECT count(*) FROM sites WHERE name='Docs'", true},
        {"an existing bookmark", "Site saved", [&] { save(kept, "renamed"); }, "SELECT name='renamed'" + of_kept, true},
        {"hide", "Site hidden", [&] { test::hide_site(*s, kept); }, "SELECT archived_at IS NOT NULL" + of_kept, false},
        {"restore", "Site restored", [&] { s->restoreSite(kept); }, "SELECT archived_at IS NULL" + of_kept, false},
        {"a cell", "Cell saved", [&] { s->saveSiteCell(kept, 0, "from a cell"); }, "SELECT name='from a cell'" + of_kept,
         false},
    };
    const auto rows = [&] { return test::read_texts(db(), "SELECT count(*) FROM sites")[0]; };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // The lock lasts as long as this block, so the queries after it can read the store
            // again.
            test::LockAfterCommit lock(db(), *workspace->path);
            c.act();
            // Without a lock taken after the commit, the list would be read normally and the
            // status check below would prove nothing.
            ASSERT_TRUE(lock.locked());
            EXPECT_TRUE(status_text(w()).starts_with(std::string(c.done) + ", but it could not be read again: "))
                << status_text(w());
            EXPECT_TRUE(w().status()->statusIsError());
        }
        EXPECT_EQ(test::read_texts(db(), c.stored), std::vector<std::string>{"1"});
        if (!c.editor)
            continue;
        // For the new bookmark this id must come from the save itself, since the list could not be
        // read. If it stayed 0, the next save would insert a duplicate.
        const int id = s->editingSiteId();
        EXPECT_GT(id, 0);

        // The lock gone, saving again updates the bookmark the editor holds.
        const std::string stored = rows();
        // The row count is taken before and after: a save that updates leaves it alone, one that
        // inserts raises it.
        save(id, QString::fromUtf8(c.name) + " again");
        EXPECT_EQ(status_text(w()), "Site saved");
        EXPECT_EQ(rows(), stored);
        EXPECT_EQ(test::read_texts(db(), "SELECT name FROM sites WHERE id=" + std::to_string(id)),
                  std::vector<std::string>{std::string(c.name) + " again"});
    }
}
