/*
 * Runs a WindowShell on an AppWindowInterface whose navigation and directory controllers are
 * replaced by recording ones, and checks which pages, refreshes, messages, key presses and timers
 * result. A test sets state through the window's controllers, calls the shell, then reads back
 * both the recorded calls and the window state. The recorders write into vectors or counters held
 * by the fixture or the test, so these have to exist before the window and outlive it. A shell
 * needs setApp() before any of its calls, and the tables of cases take a fresh window and shell
 * for each row so that no open dialog carries over.
 */
#include <gtest/gtest.h>

#include <QIcon>
#include <QSignalSpy>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "main/shell/window_shell.h"
#include "main/window/app_window.h"
#include "main/window/status_line.h"
#include "support/fakes.h"

using namespace pelvo;
using namespace std::chrono_literals;

namespace {

// The handlers the shell calls, recorded as the QML tests record them, and
// then run.
class RecordingNavigation final : public NavigationController {
public:
    // Keeps a reference to the caller's vector, not a copy; the vector has to outlive this
    // controller.
    RecordingNavigation(AppWindowInterface& app, std::vector<int>& opened) : NavigationController(app), m_opened(opened) {}
    void openPage(int page) override
    {
        // The call is noted before the base handler runs, so the list follows the order in which
        // pages were asked for.
        m_opened.push_back(page);
        NavigationController::openPage(page);
    }

private:
    std::vector<int>& m_opened;
};

class RecordingDirectory final : public DirectoryController {
public:
    RecordingDirectory(AppWindowInterface& app, int& refreshes) : DirectoryController(app), m_refreshes(refreshes) {}
    void refreshAssetDirectory() override
    {
        // Counts calls, not rebuilds that changed something: a refresh with nothing new still adds
        // one.
        ++m_refreshes;
        DirectoryController::refreshAssetDirectory();
    }

private:
    int& m_refreshes;
};

class RecordingWindow final : public AppWindowInterface {
public:
    // makers() runs before the base class is constructed, which is why it is static and touches
    // nothing but the two references passed in.
    RecordingWindow(std::vector<int>& opened, int& refreshes) : AppWindowInterface(nullptr, makers(opened, refreshes)) {}

private:
    static Makers makers(std::vector<int>& opened, int& refreshes)
    {
        Makers make;
        // The lambda captures the caller's vector itself, not the parameter, so it stays valid
        // after makers() has returned, for as long as that vector lives.
        make.navigation = [&opened](AppWindowInterface& app) { return new RecordingNavigation(app, opened); };
        make.directory = [&refreshes](AppWindowInterface& app) { return new RecordingDirectory(app, refreshes); };
        return make;
    }
};

// A window interface with a shell, recording the pages the shell opens and
// the directory reads it asks for.
struct ShellFixture {
    // The body runs after all members are built, so both the window and the shell exist when they
    // are joined.
    ShellFixture() { shell.setApp(window.get()); }

    std::vector<int> opened;
    int refreshes = 0;
    // Member order matters here. The window's factories bind to `opened` and `refreshes`, which
    // must be declared above it, and the shell comes last so that it is destroyed before the
    // window it points to.
    std::unique_ptr<AppWindowInterface> window = std::make_unique<RecordingWindow>(opened, refreshes);
    WindowShell shell;
};

// The shell's toolkit timer behind `t`: the shell makes one of its own
// per timer of the engine, in the engine's order.
const QTimer* shell_timer(const WindowShell& shell, shell::ShellTimer t)
{
    // findChildren() lists direct children in the order they were added, so the position in
    // kShellTimers also picks the toolkit timer. Another QTimer placed directly under the shell
    // would break this match, and the count check below would report it.
    const auto timers = shell.findChildren<QTimer*>(Qt::FindDirectChildrenOnly);
    // EXPECT rather than ASSERT, because a fatal gtest assertion can't be used in a function that
    // returns a value.
    EXPECT_EQ(timers.size(), static_cast<qsizetype>(shell::kShellTimerCount));
    const auto at = std::find(shell::kShellTimers.begin(), shell::kShellTimers.end(), t) - shell::kShellTimers.begin();
    // Too few timers, or a `t` that is not in kShellTimers, gives null instead of a read past the
    // list; std::find then yields the end position, which equals the timer count.
    return at < timers.size() ? timers[at] : nullptr;
}

// The name is more than a trace label: two tests find the "search" entry by this text and leave it
// out, so renaming that entry means changing them too.
struct Blocker {
    const char* name;
    std::function<void(AppWindowInterface&)> open;
};

// Each dialog or popup that stops the window's own navigation.
std::vector<Blocker> navigationBlockers()
{
    // Three tests walk this list, for page navigation, the search opener and Ctrl+K, so a new
    // entry is checked in all of them. The expiry review has no open flag here; a key that names
    // an item is what makes it count as open.
    return {
        {"update dialog", [](AppWindowInterface& w) { w.updates()->setUpdateDialogOpen(true); }},
        {"collection review", [](AppWindowInterface& w) { w.collection()->setCollectionReviewOpen(true); }},
        {"port check", [](AppWindowInterface& w) { w.portCheck()->setPortCheckOpen(true); }},
        {"handover review", [](AppWindowInterface& w) { w.handover()->setHandoverDialogOpen(true); }},
        {"restore confirmation", [](AppWindowInterface& w) { w.restore()->setRestoreConfirmOpen(true); }},
        {"guide", [](AppWindowInterface& w) { w.navigation()->setGuideOpen(true); }},
        {"ports dialog", [](AppWindowInterface& w) { w.ports()->setPortsDialogOpen(true); }},
        {"appearance", [](AppWindowInterface& w) { w.preferences()->setAppearanceOpen(true); }},
        {"search", [](AppWindowInterface& w) { w.search()->setSearchOpen(true); }},
        {"expiry review", [](AppWindowInterface& w) { w.expiry()->setExpiryReviewKey("server:3"); }},
    };
}

}  // namespace

// Opening the details first gives the test something to lose: a call that got past the blocker
// would close them.
TEST(WindowShell, NavigationDoesNothingWhileADialogIsOpen)
{
    for (const auto& b : navigationBlockers()) {
        SCOPED_TRACE(b.name);
        ShellFixture f;
        f.window->directory()->setAssetDetailsOpen(true);
        b.open(*f.window);
        // Page 0 is an asset list page, so if let through it would expand the group, and the entry
        // after it would collapse the group again. The flag could then look untouched, and the
        // empty `opened` list is what tells the difference.
        f.shell.openPageUnlessDialogOpen(0);
        f.shell.activateAssetsEntry();
        EXPECT_TRUE(f.opened.empty());
        EXPECT_TRUE(f.window->directory()->assetDetailsOpen());
        EXPECT_FALSE(f.window->navigation()->assetsNavExpanded());
    }
}

TEST(WindowShell, NavigationClosesDetailsExpandsAssetsAndOpensThePage)
{
    // The range runs past the asset list pages on both sides. Even -1 is handed on as it is: the
    // shell does not check the page number before opening it.
    for (int page = -1; page <= 14; ++page) {
        SCOPED_TRACE(page);
        ShellFixture f;
        f.window->directory()->setAssetDetailsOpen(true);
        f.shell.openPageUnlessDialogOpen(page);
        EXPECT_EQ(f.opened, std::vector<int>{page});
        EXPECT_FALSE(f.window->directory()->assetDetailsOpen());
        // The group starts collapsed in a fresh fixture, so pages outside this set must leave it
        // so. Page 4 expands it, for example, while pages 2 and 3 do not.
        const bool assetList = page == 0 || page == 1 || page == 4 || page == 5 || page == 6;
        EXPECT_EQ(f.window->navigation()->assetsNavExpanded(), assetList);
    }
}

TEST(WindowShell, NavigationIgnoresDialogsOutsideItsList)
{
    // The import dialog, hosting details, checklist and hide confirmations
    // do not stop navigation (the search opener treats some differently).
    ShellFixture f;
    // All four are set together before one navigation call; a single one that blocked would leave
    // `opened` empty.
    f.window->tableImport()->setImportDialogOpen(true);
    f.window->records()->setHostingServerDialogOpen(true);
    f.window->checklist()->setChecklistDialogOpen(true);
    f.window->servers()->setHideServerId(-5);
    f.shell.openPageUnlessDialogOpen(7);
    EXPECT_EQ(f.opened, std::vector<int>{7});
    EXPECT_FALSE(f.window->navigation()->assetsNavExpanded());  // page 7 leaves the group alone
}

TEST(WindowShell, AssetsEntryTogglesTheGroupAndShowsTheAssetsViewEachTime)
{
    // The entry both toggles the group and opens page 9, also when it collapses the group, hence
    // two 9s after two calls.
    ShellFixture f;
    f.shell.activateAssetsEntry();
    EXPECT_TRUE(f.window->navigation()->assetsNavExpanded());
    f.shell.activateAssetsEntry();
    EXPECT_FALSE(f.window->navigation()->assetsNavExpanded());
    EXPECT_EQ(f.opened, (std::vector<int>{9, 9}));

    // Shown on an asset list page, the entry still collapses the group.
    f.shell.openPageUnlessDialogOpen(0);
    // The two calls above left the group collapsed, so it is page 0 that expanded it here, and the
    // next call has something to collapse.
    EXPECT_TRUE(f.window->navigation()->assetsNavExpanded());
    f.shell.activateAssetsEntry();
    EXPECT_FALSE(f.window->navigation()->assetsNavExpanded());
    EXPECT_EQ(f.opened.back(), 9);
}

namespace {

// A window whose page opening and return from the sample workspace are
// logged, in the order the shell asks for them.
class LoggedNavigation final : public NavigationController {
public:
    LoggedNavigation(AppWindowInterface& app, std::vector<std::string>& events) : NavigationController(app), m_events(events) {}
    // The base handler is left out on purpose of the log: the current page does not change, so the
    // tests see what the shell does when the page stays where it was.
    void openPage(int page) override { m_events.push_back("open-page " + std::to_string(page)); }
    void returnToWorkspace() override
    {
        m_events.push_back("return-to-workspace");
        // The base return is not run either. Clearing the sample flag is the one effect of it that
        // the test reads back.
        setSampleMode(false);
    }

private:
    std::vector<std::string>& m_events;
};

// Writes to the same vector as the navigation, so a test can compare the order of calls across
// both controllers.
class LoggedDirectory final : public DirectoryController {
public:
    LoggedDirectory(AppWindowInterface& app, std::vector<std::string>& events) : DirectoryController(app), m_events(events) {}
    void refreshAssetDirectory() override
    {
        m_events.emplace_back("refresh");
        DirectoryController::refreshAssetDirectory();
    }

private:
    std::vector<std::string>& m_events;
};

class LoggedWindow final : public AppWindowInterface {
public:
    // The events vector is declared ahead of the window in the tests that use it, since the
    // controllers keep a reference to it.
    explicit LoggedWindow(std::vector<std::string>& events) : AppWindowInterface(nullptr, makers(events)) {}

private:
    static Makers makers(std::vector<std::string>& events)
    {
        Makers make;
        make.navigation = [&events](AppWindowInterface& app) { return new LoggedNavigation(app, events); };
        make.directory = [&events](AppWindowInterface& app) { return new LoggedDirectory(app, events); };
        return make;
    }
};

}  // namespace

// Discovery has to open in all four cases, also when an open port check holds back the switch to
// page 8. The return from the sample workspace is not held back by it and comes before the page.
TEST(WindowShell, DiscoverFromUrlComesHomeAndOpensDiscoveryEvenWhenThePageStays)
{
    struct Case {
        const char* name;
        bool sample;
        std::function<void(AppWindowInterface&)> set;
        std::vector<std::string> events;
    };
    const std::vector<Case> cases = {
        {"own workspace", false, [](AppWindowInterface&) {}, {"open-page 8"}},
        {"sample workspace", true, [](AppWindowInterface&) {}, {"return-to-workspace", "open-page 8"}},
        // The guide closes first, so it does not stop the page switch.
        {"guide open", true, [](AppWindowInterface& w) { w.navigation()->setGuideOpen(true); },
         {"return-to-workspace", "open-page 8"}},
        {"port check open", true, [](AppWindowInterface& w) { w.portCheck()->setPortCheckOpen(true); },
         {"return-to-workspace"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> events;
        LoggedWindow window(events);
        WindowShell shell;
        shell.setApp(&window);
        auto* nav = window.navigation();
        // Set before the call under test, so the starting page and the sample flag are known and
        // leave no entry in `events`.
        nav->setCurrentPage(0);
        nav->setSampleMode(c.sample);
        c.set(window);
        shell.discoverFromUrl();
        // Comparing whole vectors checks the order and also that nothing else was asked for; a
        // second return or a stray refresh would fail.
        EXPECT_EQ(events, c.events);
        EXPECT_FALSE(nav->guideOpen());
        EXPECT_FALSE(nav->sampleMode());
        EXPECT_TRUE(nav->discoveryOpen());
    }
}

// An open handover dialog stops the page switch but neither the filter nor the refresh, so the
// directory is right once it is seen.
TEST(WindowShell, ReviewHandoverGapsFiltersAndRebuildsTheDirectoryEvenWhenThePageStays)
{
    for (const bool blocked : {false, true}) {
        SCOPED_TRACE(blocked);
        std::vector<std::string> events;
        LoggedWindow window(events);
        WindowShell shell;
        shell.setApp(&window);
        auto* dir = window.directory();
        // Search text and kind filter get values other than their cleared ones, so the checks
        // below prove a reset; either one left in place could hide some of the gaps.
        dir->setDirectorySearchText("db");
        dir->setDirectoryKindFilter(3);
        if (blocked)
            window.handover()->setHandoverDialogOpen(true);
        shell.reviewHandoverGaps();
        EXPECT_EQ(dir->directorySearchText(), "");
        EXPECT_EQ(dir->directoryKindFilter(), 0);
        EXPECT_TRUE(dir->handoverGapsOnly());
        // Unblocked, the page is opened first and the directory refreshed after it; blocked, the
        // refresh stands alone.
        const std::vector<std::string> expected =
            blocked ? std::vector<std::string>{"refresh"} : std::vector<std::string>{"open-page 9", "refresh"};
        EXPECT_EQ(events, expected);
    }
}

TEST(WindowShell, SearchOpensUnlessABlockerHolds)
{
    struct Case {
        const char* name;
        std::function<void(AppWindowInterface&)> set;
        bool blocked;
    };
    // Page and editor are captured by value because the returned function is stored in `cases` and
    // called long after onPage() has returned.
    const auto onPage = [](int page, std::function<void(AppWindowInterface&)> editor) {
        return [page, editor](AppWindowInterface& w) {
            w.navigation()->setCurrentPage(page);
            editor(w);
        };
    };
    const auto serverEditor = [](AppWindowInterface& w) { w.servers()->setServerEditorOpen(true); };
    const auto siteEditor = [](AppWindowInterface& w) { w.sites()->setSiteEditorOpen(true); };
    const auto recordEditor = [](AppWindowInterface& w) { w.records()->setRecordEditorOpen(true); };
    const auto business = [](AppWindowInterface& w) { w.map()->setBusinessDetailsOpen(true); };
    // An editor or details view blocks just on the pages that show it: the server editor holds the
    // search back on page 0 but not on page 1. An open search is no blocker either; opening it
    // again starts it afresh. The list is not const because the shared blockers are added below.
    std::vector<Case> cases = {
        {"nothing open", [](AppWindowInterface&) {}, false},
        {"import dialog", [](AppWindowInterface& w) { w.tableImport()->setImportDialogOpen(true); }, true},
        {"hosting server details", [](AppWindowInterface& w) { w.records()->setHostingServerDialogOpen(true); },
         true},
        {"server editor on servers", onPage(0, serverEditor), true},
        {"server editor on bookmarks", onPage(1, serverEditor), false},
        {"site editor on bookmarks", onPage(1, siteEditor), true},
        {"record form on services", onPage(4, recordEditor), true},
        {"record form on domains", onPage(5, recordEditor), true},
        {"record form on overview", onPage(8, recordEditor), false},
        {"business details on businesses", onPage(6, business), true},
        {"business details on asset map", onPage(7, business), false},
        {"search already open", [](AppWindowInterface& w) { w.search()->setSearchOpen(true); }, false},
    };
    for (const auto& b : navigationBlockers()) {
        // The search stops page navigation but not its own opener, and it has its own row above
        // with the opposite result. string_view compares the text, where two plain char pointers
        // would compare addresses.
        if (std::string_view(b.name) != "search")
            cases.push_back({b.name, b.open, true});
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShellFixture f;
        c.set(*f.window);
        // Index 4 is a marker. A search that really opens sets it back to 0, which also shows that
        // the opener ran when the search was open already and the open flag can't change.
        f.window->search()->setSearchSelectedIndex(4);
        const bool wasOpen = f.window->search()->searchOpen();
        f.shell.openSearch();
        if (c.blocked) {
            EXPECT_EQ(f.window->search()->searchOpen(), wasOpen);
            EXPECT_EQ(f.window->search()->searchSelectedIndex(), 4);
            // A refused opener must not read the directory either; one that goes through reads it
            // once.
            EXPECT_EQ(f.refreshes, 0);
        } else {
            EXPECT_TRUE(f.window->search()->searchOpen());
            EXPECT_EQ(f.window->search()->searchSelectedIndex(), 0);
            EXPECT_EQ(f.refreshes, 1);
        }
    }
}

// The blockers are looked at on each call, so a refusal leaves nothing behind that has to be reset
// before the next try.
TEST(WindowShell, SearchOpensOnceTheServerEditorCloses)
{
    ShellFixture f;
    f.window->navigation()->setCurrentPage(0);
    f.window->servers()->setServerEditorOpen(true);
    f.shell.openSearch();
    EXPECT_FALSE(f.window->search()->searchOpen());
    f.window->servers()->setServerEditorOpen(false);
    f.shell.openSearch();
    EXPECT_TRUE(f.window->search()->searchOpen());
}

TEST(WindowShell, CaptionAndSizesFollowTheWindow)
{
    ShellFixture f;
    QSignalSpy changed(&f.shell, &WindowShell::derivedChanged);
    EXPECT_EQ(f.shell.pageCaption(), "OVERVIEW");
    f.window->navigation()->setCurrentPage(0);
    EXPECT_EQ(f.shell.pageCaption(), "0 SERVERS");
    // Set by property name. QObject would take a misspelt name as a new dynamic property, leaving
    // the real count at 0, and the caption check below would then fail.
    f.window->servers()->setProperty("serverCount", 1);
    EXPECT_EQ(f.shell.pageCaption(), "1 SERVER");
    f.window->sites()->setSiteCount(1);  // not shown on page 0: no change signal
    // Two caption changes, two signals: "OVERVIEW" to "0 SERVERS" to "1 SERVER". A derived value
    // that comes out the same sends none.
    EXPECT_EQ(changed.count(), 2);
    EXPECT_TRUE(f.shell.assetsEntryActive());

    // Step 4 gives a table row of 42; density 0 then takes it to 41 with the font step unchanged,
    // so the row height depends on both settings.
    f.window->preferences()->writeFontSizeStep(4);
    EXPECT_EQ(f.shell.baseFontSize(), 17);
    EXPECT_EQ(f.shell.tableRowHeight(), 42);
    EXPECT_EQ(f.shell.controlRowHeight(), 41);
    f.window->preferences()->setTableDensity(0);
    EXPECT_EQ(f.shell.tableRowHeight(), 41);
}

// The start-up notice shows on the page the window opens on, also where
// the page has no status line, until the status line is written again; a
// confirmation stays where the page shows it.
TEST(WindowShell, WindowMessageShowsWhatNoPageShows)
{
    ShellFixture f;
    AppWindowInterface& w = *f.window;
    // Page 0 has no message line while its editor is closed, so the window has to show the notice
    // itself. Opening the editor or going to page 2 hands that over, and the checks below go both
    // ways.
    w.navigation()->setCurrentPage(0);
    show_startup_notice(w, "The upgrade left 2 ports without a pending service record", false);
    EXPECT_TRUE(w.status()->statusIsNotice());
    EXPECT_TRUE(f.shell.windowMessageShown());
    w.servers()->setServerEditorOpen(true);  // the editor's message line shows it
    EXPECT_FALSE(f.shell.windowMessageShown());
    w.servers()->setServerEditorOpen(false);
    EXPECT_TRUE(f.shell.windowMessageShown());
    w.navigation()->setCurrentPage(2);  // the settings page's save bar shows it
    EXPECT_FALSE(f.shell.windowMessageShown());
    w.navigation()->setCurrentPage(4);
    EXPECT_TRUE(f.shell.windowMessageShown());

    // Written again, even with the same text: a confirmation ends the notice.
    show_status(w, "The upgrade left 2 ports without a pending service record");
    EXPECT_FALSE(w.status()->statusIsNotice());
    EXPECT_FALSE(f.shell.windowMessageShown());
    // Still on page 4, where the plain status just written was not shown: an error needs the
    // window's message line, a plain status does not.
    show_error_message(w, "Clipboard is unavailable");
    EXPECT_TRUE(f.shell.windowMessageShown());

    // Raised again because the writes above ended the first notice, and the clearing below needs
    // one to end.
    show_startup_notice(w, "The workspace is read-only: x. Changes cannot be saved.", true);
    w.status()->setStatusMessage({});  // a page change clears the line
    EXPECT_FALSE(w.status()->statusIsNotice());
    EXPECT_FALSE(f.shell.windowMessageShown());
}

// A confirmation shows below a page without a status line of its own for a
// few seconds; said again, its time starts over; an error written since
// stays.
TEST(WindowShell, AConfirmationShowsBelowEveryPageForAFewSeconds)
{
    ShellFixture f;
    test::FakeServices fakes;
    AppWindowInterface& w = *f.window;
    // From here the window takes its time from the fake clock, which moves just in advance(). This
    // has to come before the first confirmation, whose time is measured on it.
    w.attachPlatform(fakes.services());
    w.navigation()->setCurrentPage(0);
    show_confirmation(w, "Cell saved");
    EXPECT_FALSE(w.status()->statusIsError());
    EXPECT_TRUE(f.shell.windowMessageShown());
    // With T for the full time, this stops at T - 1 ms. Said again there, the confirmation must
    // last to 2T - 1: the next step reaches T + 1, past the first end and still shown, and the
    // last reaches 2T + 1, where it is gone.
    fakes.clock->advance(kConfirmationShownFor - 1ms);
    EXPECT_TRUE(f.shell.windowMessageShown());
    show_confirmation(w, "Cell saved");
    fakes.clock->advance(2ms);
    EXPECT_TRUE(f.shell.windowMessageShown());
    fakes.clock->advance(kConfirmationShownFor);
    EXPECT_FALSE(f.shell.windowMessageShown());
    EXPECT_EQ(w.status()->statusMessage(), "Cell saved");  // a page's own line keeps it

    show_confirmation(w, "Imported 3 servers");
    // The error replaces the text while the confirmation's time is still running. When that time
    // is up it must not take the error away.
    show_error_message(w, "Clipboard is unavailable");
    fakes.clock->advance(kConfirmationShownFor);
    EXPECT_TRUE(f.shell.windowMessageShown());
    // Nothing may be left waiting on the clock, or it could hide a later message.
    EXPECT_EQ(fakes.clock->pending(), 0u);
}

TEST(WindowShell, EscapeClosesHandoverThenDetails)
{
    ShellFixture f;
    QSignalSpy focusSearch(&f.shell, &WindowShell::searchButtonFocusRequested);
    f.window->handover()->setHandoverDialogOpen(true);
    f.window->directory()->setAssetDetailsOpen(true);

    // One press closes one thing, the handover dialog before the details. The focus request
    // belongs to closing the details, so the count stays 0 here.
    EXPECT_TRUE(f.shell.handleWindowKey(Qt::Key_Escape, Qt::NoModifier));
    EXPECT_FALSE(f.window->handover()->handoverDialogOpen());
    EXPECT_TRUE(f.window->directory()->assetDetailsOpen());
    EXPECT_EQ(focusSearch.count(), 0);

    EXPECT_TRUE(f.shell.handleWindowKey(Qt::Key_Escape, Qt::ControlModifier));  // Ctrl+Esc acts alike
    EXPECT_FALSE(f.window->directory()->assetDetailsOpen());
    EXPECT_EQ(focusSearch.count(), 1);

    // With nothing left to close the key is reported as not handled, and other code may still use
    // it.
    EXPECT_FALSE(f.shell.handleWindowKey(Qt::Key_Escape, Qt::NoModifier));
    EXPECT_FALSE(f.shell.handleWindowKey(Qt::Key_A, Qt::ControlModifier));
}

TEST(WindowShell, CtrlKIsTakenEvenWhenTheSearchCannotOpen)
{
    for (const auto& b : navigationBlockers()) {
        // This entry opens the search itself, so the check that the search stays closed could not
        // hold.
        if (std::string_view(b.name) == "search")
            continue;
        SCOPED_TRACE(b.name);
        ShellFixture f;
        b.open(*f.window);
        // Taken though nothing opens. Both the open flag and the refresh count show that the press
        // had no other effect.
        EXPECT_TRUE(f.shell.handleWindowKey(Qt::Key_K, Qt::ControlModifier));
        EXPECT_FALSE(f.window->search()->searchOpen());
        EXPECT_EQ(f.refreshes, 0);
    }
    ShellFixture f;
    // Shift added to Ctrl changes nothing, but K without Ctrl is left alone, here with the search
    // already open.
    EXPECT_TRUE(f.shell.handleWindowKey(Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier));
    EXPECT_TRUE(f.window->search()->searchOpen());
    EXPECT_FALSE(f.shell.handleWindowKey(Qt::Key_K, Qt::NoModifier));
}

// No event loop runs in this test, so no timer fires; it looks at which timers are active and not
// at what they do.
TEST(WindowShell, TimersFollowTheirConditions)
{
    ShellFixture f;
    using shell::ShellTimer;
    const auto timer = [&](ShellTimer t) { return shell_timer(f.shell, t); };
    // Stops the test before a null timer is used below, which shell_timer() returns when the shell
    // has too few.
    ASSERT_NE(timer(ShellTimer::ChangePoll), nullptr);
    EXPECT_TRUE(timer(ShellTimer::ChangePoll)->isActive());
    EXPECT_TRUE(timer(ShellTimer::PeriodicRefresh)->isActive());  // starts on the overview
    EXPECT_FALSE(timer(ShellTimer::LayoutSave)->isActive());

    // A column width change marks the layout dirty, which starts the save delay.
    auto widths = f.window->directory()->directoryColumnWidths();
    // Works on a copy and hands it back with one width changed by 10, so the setter sees a value
    // that differs from the stored one.
    widths[0] += 10;
    f.window->directory()->setDirectoryColumnWidths(widths);
    EXPECT_TRUE(timer(ShellTimer::LayoutSave)->isActive());
    EXPECT_EQ(timer(ShellTimer::LayoutSave)->interval(), 500);

    f.window->directory()->setDirectoryRefreshPending(true);
    EXPECT_TRUE(timer(ShellTimer::DirectoryRefresh)->isActive());
    f.window->records()->setShowAccountFields(true);
    EXPECT_TRUE(timer(ShellTimer::AccountFieldsHide)->isActive());

    f.window->navigation()->setCurrentPage(2);
    EXPECT_FALSE(timer(ShellTimer::PeriodicRefresh)->isActive());
    // The flag is dropped well before the delay is over, and the timer has to stop with it.
    f.window->records()->setShowAccountFields(false);
    EXPECT_FALSE(timer(ShellTimer::AccountFieldsHide)->isActive());
}

// The key window gets the program's icon, read from the module's resources.
TEST(WindowShell, KeyWindowGetsTheProgramIcon)
{
    ShellFixture f;
    QWindow window;
    ASSERT_TRUE(window.icon().isNull());
    f.shell.setKeyWindow(&window);
    const QIcon icon = window.icon();
    ASSERT_FALSE(icon.isNull());
    // Checks for the 256 size by name, since an icon is not null even if it holds just a smaller
    // image.
    EXPECT_TRUE(icon.availableSizes().contains(QSize(256, 256)));
    EXPECT_EQ(icon.pixmap(QSize(32, 32)).size(), QSize(32, 32));
    // Full size, the stored image itself.
    const QImage stored(QStringLiteral(":/qt/qml/Pelvo/shell/pelvo-icon.png"));
    // An image that could not be read has size 0 x 0, so a wrong resource path stops here and not
    // in the pixel comparison.
    ASSERT_EQ(stored.size(), QSize(256, 256));
    // A pixmap may come back in another pixel format than the file has, so it is converted before
    // the two images are compared.
    EXPECT_EQ(icon.pixmap(QSize(256, 256)).toImage().convertToFormat(stored.format()), stored);
    // `window` is declared after the fixture and so destroyed first; the shell lets go of it while
    // it still exists.
    f.shell.setKeyWindow(nullptr);
}
