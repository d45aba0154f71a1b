/*
 * Drives the window's handlers for preferences, column widths, copying, sorting and work choices,
 * and checks what they leave in the window's properties, the clipboard and the settings table. The
 * fixture gives each test a new window, a workspace with an emptied settings table, and fake
 * platform services. SetUp attaches only the servers view, so a test that saves preferences,
 * copies or works with records attaches that part itself first. Timers run when a test moves the
 * fake clock with advance(), and SQL triggers make a save fail on demand.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include <thread>

#include "main/preferences/preferences_controller.h"
#include "main/tables/column_widths.h"
#include "main/tables/drawn_width.h"
#include "main/tables/grid_sort.h"
#include "main/widgets/grid_geometry.h"
#include "main/window/copy_delays.h"
#include "storage/app_settings.h"
#include "support/fakes.h"
#include "support/server_lists.h"
#include "support/settings_db.h"

using namespace pelvo;
using test::status_text;

namespace {

// The window is declared after the workspace, so it is destroyed before the fixture lets go of the
// database that the attached parts write to.
class HandlerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Emptied so that stored() gives nullopt for a key until the test itself causes a save. If
        // this fails, the ASSERT makes gtest skip the test body.
        ASSERT_TRUE(db::exec(db->db(), "DELETE FROM app_settings"));
        window->servers()->attach(db, nullptr);
    }
    AppWindowInterface& w() { return *window; }
    std::optional<std::string> stored(const char* key) { return read_setting(db->db(), key); }

    WorkspaceDb db = std::make_shared<Workspace>(test::memory_workspace());
    std::unique_ptr<AppWindowInterface> window = new_app_window();
    test::FakeServices fakes;
};

ServerRow server_row(int id, std::string name, std::vector<std::string> custom = {})
{
    // Apart from id, name and custom values the fields are fixed, so a test can spell out a whole
    // copied row.
    return {id,
            test::shared_server_list({{.id = id,
                                       .name = std::move(name),
                                       .tags = {"a", "b"},
                                       .ip_address = "10.0.0.1",
                                       .environment = "production",
                                       .status = "active",
                                       .custom_values = std::move(custom)}}),
            0};
}

QList<qreal> qreals(std::initializer_list<qreal> v) { return QList<qreal>(v); }

}  // namespace

TEST_F(HandlerTest, SavePreferencesClampsStoresAndShows)
{
    w().preferences()->attach(db);
    w().status()->setStatusIsError(true);
    // Theme 9, font step 0 and density -1 move to the nearest allowed value: 4, 1 and 0. Retention
    // 100 becomes 30. The duplicate policy 5 falls back to 0 instead, although 2 is a valid value,
    // as the commit test shows.
    w().preferences()->savePreferences(9, 0, -1, false, true, false, 5, 100);
    EXPECT_EQ(status_text(w()), "Preferences saved");
    EXPECT_FALSE(w().status()->statusIsError());
    auto* p = w().preferences();
    EXPECT_EQ(p->themeIndex(), 4);
    EXPECT_EQ(p->fontSizeStep(), 1);
    EXPECT_EQ(p->tableDensity(), 0);
    EXPECT_FALSE(p->showCellTooltips());
    EXPECT_TRUE(p->fitColumnsOnOpen());
    EXPECT_EQ(p->importDuplicatePolicy(), 0);
    EXPECT_EQ(p->backupRetention(), 30);
    EXPECT_EQ(stored("theme_index"), "4");
    EXPECT_EQ(stored("backup_retention"), "30");
    EXPECT_EQ(stored("import_duplicate_policy"), "0");
}

TEST_F(HandlerTest, PreferenceSaveFailuresLeaveWindowOrRevert)
{
    w().preferences()->attach(db);
    // With this row present the save has to update an existing key, which is what the trigger
    // refuses. On the emptied table the save would insert and never meet the trigger.
    test::put_setting(db->db(), "fit_columns_on_open", "0");
    ASSERT_TRUE(db::exec(db->db(), "CREATE TEMP TRIGGER refuse BEFORE UPDATE ON app_settings "
                                   "BEGIN SELECT RAISE(ABORT,'no'); END"));

    // The settings page shows the switch on already; the failed save puts it back.
    w().preferences()->writeFitColumnsOnOpen(true);
    w().preferences()->setFitColumnsOnOpen(true, false);
    EXPECT_FALSE(w().preferences()->fitColumnsOnOpen());
    EXPECT_TRUE(w().status()->statusIsError());
    EXPECT_EQ(status_text(w()), "database operation failed");
}

TEST_F(HandlerTest, FitSwitchesSaveAtOnce)
{
    w().preferences()->attach(db);
    // Each table's switch saves its own flag; the other one is passed along.
    struct Case {
        bool server;
        bool site;
    };
    // The cases build on each other: the second flips both flags left by the first, and the third
    // changes only the server flag, so the site flag must survive a save that did not alter it.
    for (const Case c : {Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(std::to_string(c.server) + std::to_string(c.site));
        w().preferences()->setFitColumnsOnOpen(c.server, c.site);
        EXPECT_EQ(w().preferences()->fitColumnsOnOpen(), c.server);
        EXPECT_EQ(w().preferences()->siteFitColumnsOnOpen(), c.site);
        EXPECT_EQ(stored("fit_columns_on_open"), c.server ? "1" : "0");
        EXPECT_EQ(stored("site_fit_columns_on_open"), c.site ? "1" : "0");
    }
}

TEST_F(HandlerTest, RevertAppearanceRestoresTheSnapshot)
{
    auto* p = w().preferences();
    p->setThemeIndex(1);
    p->writeFontSizeStep(3);
    p->setTableDensity(2);
    p->setPreferencesDirty(true);
    p->setPreferencesMessage("Unsaved changes");
    p->setPreferencesError(true);

    // Takes the snapshot and empties the message and the error flag for the dialog. The snapshot
    // has to come first, or "Unsaved changes" and the error could not be brought back.
    p->showAppearance();
    EXPECT_TRUE(p->appearanceOpen());
    EXPECT_EQ(p->preferencesMessage(), "");
    EXPECT_FALSE(p->preferencesError());

    // Each value set here differs from the snapshot; otherwise a field that the revert missed
    // would go unnoticed.
    p->setThemeIndex(4);
    p->writeFontSizeStep(1);
    p->setTableDensity(0);
    p->setPreferencesDirty(false);
    p->setPreferencesMessage("Preferences saved");

    p->revertAppearance();
    EXPECT_FALSE(p->appearanceOpen());
    EXPECT_EQ(p->themeIndex(), 1);
    EXPECT_EQ(p->fontSizeStep(), 3);
    EXPECT_EQ(p->tableDensity(), 2);
    EXPECT_TRUE(p->preferencesDirty());
    EXPECT_EQ(p->preferencesMessage(), "Unsaved changes");
    EXPECT_TRUE(p->preferencesError());
}

TEST_F(HandlerTest, CommitPreferencesSavesThePageAndShowsTheOutcome)
{
    auto* p = w().preferences();
    p->attach(db);
    p->setThemeIndex(3);
    p->writeFontSizeStep(1);
    p->setTableDensity(2);
    p->setShowCellTooltips(false);
    p->writeFitColumnsOnOpen(true);
    p->setSiteFitColumnsOnOpen(false);
    p->setImportDuplicatePolicy(2);
    p->setBackupRetention(12);
    p->setPreferencesDirty(true);

    // The table is empty, so the save has to insert and the trigger refuses it. The dirty flag
    // must stay set, or the page would look saved while theme_index is still absent.
    ASSERT_TRUE(db::exec(db->db(), "CREATE TEMP TRIGGER refuse BEFORE INSERT ON app_settings "
                                   "BEGIN SELECT RAISE(ABORT,'no'); END"));
    p->commitPreferences();
    EXPECT_EQ(p->preferencesMessage(), "database operation failed");
    EXPECT_TRUE(p->preferencesError());
    EXPECT_TRUE(p->preferencesDirty());
    EXPECT_EQ(stored("theme_index"), std::nullopt);

    ASSERT_TRUE(db::exec(db->db(), "DROP TRIGGER refuse"));
    p->commitPreferences();
    EXPECT_EQ(p->preferencesMessage(), "Preferences saved");
    EXPECT_FALSE(p->preferencesError());
    EXPECT_FALSE(p->preferencesDirty());
    const std::pair<const char*, const char*> saved[] = {
        {"theme_index", "3"},           {"font_size_step", "1"},      {"table_density", "2"},
        {"show_cell_tooltips", "0"},    {"fit_columns_on_open", "1"}, {"site_fit_columns_on_open", "0"},
        {"import_duplicate_policy", "2"}, {"backup_retention", "12"},
    };
    for (const auto& [key, value] : saved) {
        SCOPED_TRACE(key);
        EXPECT_EQ(stored(key), value);
    }
}

TEST_F(HandlerTest, HandlersDoNothingOffTheUiThread)
{
    w().preferences()->attach(db);
    // Joined in the same statement, so the worker has finished before the checks read the database
    // and the status. The call leaves no trace: nothing is saved and no error is shown.
    std::thread([&] { w().preferences()->savePreferences(3, 2, 1, true, false, false, 0, 7); }).join();
    EXPECT_EQ(stored("theme_index"), std::nullopt);
    EXPECT_TRUE(w().status()->statusMessage().isEmpty());
}

TEST_F(HandlerTest, ServerColumnFitResizeAndStore)
{
    auto* s = w().servers();
    // Set by name through Qt's property system. A misspelt or renamed property would still compile
    // and would only create a dynamic property that the handlers do not read.
    s->setProperty("serverColumnTitles", QStringList{"Rack"});
    s->serverRows().resetRows({server_row(1, std::string(20, 'n'), {"x"})});
    s->setServerTableScroll(55);

    // Fitted to the texts as drawn at the page's text size: the value in
    // its cell's padding, the custom title beside its header's controls.
    s->fitServerColumns();
    const QList<qreal> fitted = s->serverColumnWidths();
    // Seven built-in columns at 0 to 6, then the custom Rack column at 7.
    ASSERT_EQ(fitted.size(), 8);
    const int size = static_cast<int>(widgets::base_font_size(w().preferences()->fontSizeStep()));
    EXPECT_GE(fitted[0], drawn_width(size, QFont::Normal).width(std::string(20, 'n')) + 38);
    EXPECT_GE(fitted[7], drawn_width(size, QFont::Bold).width("Rack") + 82);
    EXPECT_EQ(fitted[2], 0);
    qreal sum = 0;
    for (qreal v : fitted)
        sum += v;
    EXPECT_FLOAT_EQ(s->serverColumnsWidth(), sum);
    EXPECT_FLOAT_EQ(s->serverTableWidth(), sum + 188);
    EXPECT_EQ(s->serverTableScroll(), 0);
    // Stored with the ports column at its least.
    std::vector<float> stored_widths(fitted.begin(), fitted.end());
    stored_widths[2] = 96;
    EXPECT_EQ(stored("column_widths"), encode_column_widths(stored_widths));

    s->resizeServerColumn(0, 400);
    EXPECT_EQ(s->serverColumnWidths().front(), 400);
    stored_widths[0] = 400;
    EXPECT_EQ(stored("column_widths"), encode_column_widths(stored_widths));

    QList<qreal> resized = fitted;
    resized[0] = 400;
    // Valid columns are 0 to 7, so -3 and 8 are out of range; the widths -4 and NaN are refused
    // too. NaN compares false with every number, so a plain less-than test would let it through. A
    // refused call must also leave the stored widths alone.
    for (auto [column, width] : {std::pair{-3, 200.0}, {8, 200.0}, {1, -4.0}, {1, std::nan("")}}) {
        SCOPED_TRACE(column);
        s->resizeServerColumn(column, width);
        EXPECT_EQ(s->serverColumnWidths(), resized);
    }
    EXPECT_EQ(stored("column_widths"), encode_column_widths(stored_widths));
}

TEST_F(HandlerTest, SiteColumnsStayInTheWindow)
{
    auto* s = w().sites();
    s->siteRows().resetRows({SiteRow{1, std::make_shared<const SiteRecord>(SiteRecord{.id = 1, .url = std::string(100, 'u')})}});
    s->fitSiteColumns();
    const auto total = [&] {
        qreal sum = 0;
        for (qreal v : s->siteColumnWidths())
            sum += v;
        return sum;
    };
    ASSERT_EQ(s->siteColumnWidths().size(), 6);
    // The long URL stops at 420, and the empty name still gets 180. A resize by hand may go below
    // that fitted width: 10 becomes 96.
    EXPECT_EQ(s->siteColumnWidths()[1], 420);
    EXPECT_EQ(s->siteColumnWidths()[0], 180);
    EXPECT_FLOAT_EQ(s->siteTableWidth(), total() + 188);
    s->resizeSiteColumn(0, 10);
    EXPECT_EQ(s->siteColumnWidths().front(), 96);
    EXPECT_FLOAT_EQ(s->siteTableWidth(), total() + 188);
    EXPECT_EQ(stored("column_widths"), std::nullopt);
}

TEST_F(HandlerTest, CopyTableCellsAndFeedbackTimers)
{
    w().attachPlatform(fakes.services());
    auto* sites = w().sites();
    const SiteRow a{3, std::make_shared<const SiteRecord>(SiteRecord{.id = 3, .name = "Docs", .url = "https://docs.example"})};
    const SiteRow b{
        1, std::make_shared<const SiteRecord>(SiteRecord{.id = 1, .name = "Wiki\tpage", .url = "https://wiki.example"})};
    sites->siteRows().resetRows({a, b});

    // The arguments are table, row id and column. A row of -1 copies the whole column under its
    // title; a column of -1 copies the whole row without titles.
    w().copyTableCells(6, -1, 1);
    EXPECT_EQ(fakes.clipboard->content, "URL\nhttps://docs.example\nhttps://wiki.example");
    EXPECT_FALSE(fakes.clipboard->last_secret);
    EXPECT_EQ(w().status()->copyFeedback(), "Column copied");
    // Table copies clear like every other copy feedback.
    fakes.clock->advance(std::chrono::milliseconds(1599));
    EXPECT_EQ(w().status()->copyFeedback(), "Column copied");
    fakes.clock->advance(std::chrono::milliseconds(1));
    EXPECT_TRUE(w().status()->copyFeedback().isEmpty());

    w().copyTableCells(6, 1, -1);
    // The tab inside the name becomes a space, since a raw tab would push the later cells one
    // column on when pasted. Six columns always give five tabs, so empty cells keep their place.
    EXPECT_EQ(fakes.clipboard->content, "Wiki page\thttps://wiki.example\t\t\t\t");
    EXPECT_EQ(w().status()->copyFeedback(), "Row copied");
    fakes.clock->advance(std::chrono::milliseconds(1600));
    EXPECT_TRUE(w().status()->copyFeedback().isEmpty());

    w().work()->workGridRows().resetRows({grid_row(7, {"Renew", "Task"})});
    // The row is found by id, not by position: 7 is the only row, at index 0.
    w().copyTableCells(3, 7, -1);
    EXPECT_EQ(fakes.clipboard->content, "Renew\tTask\t\t\t\t");
    w().copyText("10.0.0.5", "IP");
    EXPECT_EQ(fakes.clipboard->content, "10.0.0.5");
    EXPECT_EQ(w().status()->copyFeedback(), "Copied");
    fakes.clock->advance(std::chrono::milliseconds(1600));
    EXPECT_TRUE(w().status()->copyFeedback().isEmpty());

    // Each copy has its own timer: the first one also empties a later copy's feedback.
    w().copyText("a", "");
    fakes.clock->advance(std::chrono::milliseconds(1000));
    w().copyText("b", "");
    fakes.clock->advance(std::chrono::milliseconds(600));
    EXPECT_TRUE(w().status()->copyFeedback().isEmpty());
    // The copy of "a" at 0 ms is due at 1600, that of "b" at 1000 ms is due at 2600. The clock now
    // stands at 1600, so only the second timer is left.
    EXPECT_EQ(fakes.clock->pending(), 1u);

    // Nothing to copy: clipboard and feedback untouched.
    for (auto [table, row, column] : {std::tuple{6, 42, -1}, {6, -1, 6}, {9, -1, 0}}) {
        // No row has id 42, site columns end at 5, and table 9 has nothing to copy.
        w().copyTableCells(table, row, column);
        EXPECT_EQ(fakes.clipboard->content, "b");
    }
    fakes.clipboard->available = false;
    w().copyText("x", "");
    EXPECT_TRUE(w().status()->statusIsError());
    EXPECT_EQ(status_text(w()), "clipboard offline");
}

TEST_F(HandlerTest, ServerTableCopyUsesCustomTitles)
{
    w().attachPlatform(fakes.services());
    w().servers()->setProperty("serverColumnTitles", QStringList{"Rack"});
    w().servers()->serverRows().resetRows({server_row(4, "web-1", {"R12"})});
    // Copying counts the custom column as 6, after six built-in cells. The width list, which also
    // holds the ports column, has it at 7, so the two numberings must not be mixed.
    w().copyTableCells(5, -1, 6);
    EXPECT_EQ(fakes.clipboard->content, "Rack\nR12");
    w().copyTableCells(5, 4, -1);
    EXPECT_EQ(fakes.clipboard->content, "web-1\t10.0.0.1\tproduction\tactive\t\ta, b\tR12");
}

TEST_F(HandlerTest, CredentialCopyClearsOnlyItsOwnText)
{
    w().records()->attach(db, fakes.services());
    auto* r = w().records();

    // true asks for the password, false for the username. With nothing filled in, the clipboard
    // must stay untouched.
    r->copyCredential(true);
    EXPECT_EQ(status_text(w()), "Unlock or enter credentials first");
    EXPECT_TRUE(w().status()->statusIsError());
    EXPECT_EQ(fakes.clipboard->content, std::nullopt);

    r->setAccountPassword("s3cret");
    r->copyCredential(true);
    EXPECT_EQ(fakes.clipboard->content, "s3cret");
    EXPECT_TRUE(fakes.clipboard->last_secret);
    EXPECT_FALSE(w().status()->statusIsError());
    EXPECT_EQ(status_text(w()),
              "Copied; clipboard clears after 30 seconds if unchanged (clipboard history may retain a copy)");
    fakes.clock->advance(std::chrono::seconds(29));
    EXPECT_EQ(fakes.clipboard->content, "s3cret");
    fakes.clock->advance(std::chrono::seconds(1));
    EXPECT_EQ(fakes.clipboard->content, std::nullopt);

    // The user copies something else meanwhile: it stays.
    r->setAccountUsername("admin");
    r->copyCredential(false);
    // Written straight to the fake, as another program would do. When the timer fires, the text no
    // longer equals the copied "admin" and is left alone.
    fakes.clipboard->content = "my own text";
    fakes.clock->advance(std::chrono::seconds(30));
    EXPECT_EQ(fakes.clipboard->content, "my own text");

    fakes.clipboard->available = false;
    r->copyCredential(false);
    EXPECT_EQ(status_text(w()), "Clipboard is unavailable");
}

TEST_F(HandlerTest, SortTableSortsKnownTablesOnly)
{
    auto* work = w().work();
    work->setWorkGridSortColumn(-1);
    work->workGridRows().resetRows({grid_row(1, {"a", "x", "b"}), grid_row(2, {"b", "y", "c"}),
                                    grid_row(3, {"c", "y", "a"})});
    w().sortTable(3, 2, true);
    // The header shows the choice: column 2, descending.
    EXPECT_EQ(work->workGridSortColumn(), 5);
    std::vector<int> ids;
    for (const auto& r : work->workGridRows().rows())
        ids.push_back(r.id);
    EXPECT_EQ(ids, (std::vector<int>{2, 1, 3}));

    for (auto [table, column] : {std::pair{3, 9}, {3, -1}, {4, 1}}) {
        QSignalSpy reset(&work->workGridRows(), &QAbstractItemModel::modelReset);
        w().sortTable(table, column, false);
        EXPECT_EQ(reset.count(), 0);
        EXPECT_EQ(work->workGridSortColumn(), 5);
    }

    // The records tables sort in the records view's own rebuild.
    w().records()->attach(db, fakes.services());
    w().sortTable(2, 0, true);
    // The records view keeps column and direction in two properties, unlike the work grid. Sorting
    // the domain table must not touch the service table's own choice.
    EXPECT_EQ(w().records()->domainGridSortColumn(), 0);
    EXPECT_TRUE(w().records()->domainGridSortDescending());
    EXPECT_EQ(w().records()->serviceGridSortColumn(), -1);
}

TEST_F(HandlerTest, WorkChoiceTogglesByIdAndRecount)
{
    auto* work = w().work();
    work->workAssetChoices().resetRows({{"Web", "", 11, false}, {"DB", "manual", 12, false}, {"Cert", "direct", 13, true}});
    work->workProjectChoices().resetRows({{"Alpha", 1, false}, {"Beta", 2, true}});
    work->setProperty("workProjectSelectedCount", 1);
    work->setProperty("workAssetSelectedCount", 1);

    // Ticking a row without an origin makes it "direct", while row 12 keeps "manual" and unticking
    // 13 leaves its origin as it was. The count goes from 1 to 2, 3 and back to 2.
    work->toggleWorkAsset(11, true);
    EXPECT_EQ(work->workAssetChoices().at(0).origin, "direct");
    EXPECT_EQ(work->workAssetSelectedCount(), 2);
    work->toggleWorkAsset(12, true);
    EXPECT_EQ(work->workAssetChoices().at(1).origin, "manual");
    work->toggleWorkAsset(13, false);
    EXPECT_EQ(work->workAssetChoices().at(2).origin, "direct");
    EXPECT_EQ(work->workAssetSelectedCount(), 2);

    work->setProperty("workProjectSelectedCount", 9);  // stale on purpose: an unknown id must not rewrite it
    work->toggleWorkProject(99, true);
    EXPECT_EQ(work->workProjectSelectedCount(), 9);
    // Beta is ticked already, yet 9 becomes 1: the count is taken afresh from the rows, not raised
    // or lowered by one.
    work->toggleWorkProject(2, true);
    EXPECT_EQ(work->workProjectSelectedCount(), 1);
    work->toggleWorkProject(1, true);
    EXPECT_EQ(work->workProjectSelectedCount(), 2);
    EXPECT_EQ(work->workAssetSelectedCount(), 2);

    work->toggleWorkServer(1, true);  // empty list
    EXPECT_EQ(work->workServerSelectedCount(), 0);
}
