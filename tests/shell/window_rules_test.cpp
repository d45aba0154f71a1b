/*
 * Checks the shell's window rules as plain functions: flags, page numbers and counts go in, a
 * decision or a number comes out, and no window is created. Most tests walk a local table of cases
 * and name the current row with SCOPED_TRACE, so a failure points at its row while the loop goes
 * on to the rest. Expected values are written out as literals, so a changed page number, caption
 * or size has to be changed here too. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include "main/shell/window_rules.h"

using namespace pelvo::shell;

namespace {

using NavFlag = bool NavigationBlockers::*;
using SearchFlag = bool SearchBlockers::*;

}  // namespace

TEST(ShellRules, NavigationStopsWhileAnyBlockingDialogIsOpen)
{
    struct Case {
        const char* name;
        NavFlag flag;
    };
    // Each row holds a pointer to one member, so the loop can raise a single flag at a time.
    // Nothing here enumerates the struct: a new blocker is untested until it gets its own row.
    const Case cases[] = {
        {"update dialog", &NavigationBlockers::update_dialog_open},
        {"collection review", &NavigationBlockers::collection_review_open},
        {"port check", &NavigationBlockers::port_check_open},
        {"handover review", &NavigationBlockers::handover_dialog_open},
        {"restore confirmation", &NavigationBlockers::restore_confirm_open},
        {"guide", &NavigationBlockers::guide_open},
        {"ports dialog", &NavigationBlockers::ports_dialog_open},
        {"appearance", &NavigationBlockers::appearance_open},
        {"search", &NavigationBlockers::search_open},
        {"expiry review", &NavigationBlockers::expiry_review_open},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh object per row keeps flags from piling up. It is declared without braces, so the
        // other flags are false only through the struct's own default member values.
        NavigationBlockers b;
        b.*c.flag = true;
        EXPECT_TRUE(navigation_blocked(b));
        // A blocked request yields an empty optional, not a step that stays on the current page.
        EXPECT_FALSE(plan_navigation(page::Overview, b).has_value());
    }
    EXPECT_FALSE(navigation_blocked(NavigationBlockers{}));
}

TEST(ShellRules, NavigationExpandsTheAssetsGroupOnlyForAssetListPages)
{
    // The range runs past both ends of the known pages on purpose: -1 and 14 still get a step
    // carrying the same number, so planning does not reject unknown pages.
    for (int p = -1; p <= 14; ++p) {
        SCOPED_TRACE(p);
        const auto step = plan_navigation(p, {});
        // ASSERT rather than EXPECT, because the lines below dereference the optional and that is
        // undefined when it is empty.
        ASSERT_TRUE(step.has_value());
        EXPECT_EQ(step->page, p);
        const bool expected = p == 0 || p == 1 || p == 4 || p == 5 || p == 6;
        EXPECT_EQ(step->expand_assets_nav, expected);
        // The assets view (9) keeps the entry active but leaves the group as it was.
        EXPECT_EQ(assets_entry_active(p), expected || p == 9);
    }
}

TEST(ShellRules, PageCaption)
{
    struct Case {
        int page;
        int servers;
        int sites;
        const char* caption;
    };
    // The counts matter only for pages 0 and 1, and each of those reads its own: page 0 with 0
    // servers and 5 sites gives "0 SERVERS". The singular is for exactly 1, so zero takes the
    // plural, and 1234 is printed without a separator. Numbers with no caption of their own, such
    // as -1 and 14, fall back to "SETTINGS".
    const Case cases[] = {
        {0, 0, 5, "0 SERVERS"},   {0, 1, 5, "1 SERVER"},    {0, 2, 1, "2 SERVERS"},
        {0, 1234, 0, "1234 SERVERS"},
        {1, 1, 0, "0 SITES"},     {1, 0, 1, "1 SITE"},      {1, 0, 2, "2 SITES"},
        {2, 1, 1, "SETTINGS"},    {3, 1, 1, "SETTINGS"},    {4, 1, 1, "SERVICES"},
        {5, 1, 1, "DOMAINS"},     {6, 1, 1, "BUSINESSES"},  {7, 1, 1, "CONNECTIONS"},
        {8, 1, 1, "OVERVIEW"},    {9, 1, 1, "ASSETS"},      {10, 1, 1, "SETTINGS"},
        {11, 1, 1, "SETTINGS"},   {12, 1, 1, "SETTINGS"},   {13, 1, 1, "REMINDERS"},
        {14, 1, 1, "SETTINGS"},   {-1, 1, 1, "SETTINGS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "page " << c.page << " counts " << c.servers << "/"
                                        << c.sites);
        EXPECT_EQ(page_caption(c.page, c.servers, c.sites), c.caption);
    }
}

TEST(ShellRules, SearchStopsWhileAnyBlockerHolds)
{
    struct Case {
        const char* name;
        SearchFlag flag;
    };
    // This set differs from the navigation one: the page editor, the import dialog and the hosting
    // server details stop search but have no row in the navigation table.
    const Case cases[] = {
        {"update dialog", &SearchBlockers::update_dialog_open},
        {"collection review", &SearchBlockers::collection_review_open},
        {"port check", &SearchBlockers::port_check_open},
        {"handover review", &SearchBlockers::handover_dialog_open},
        {"restore confirmation", &SearchBlockers::restore_confirm_open},
        {"guide", &SearchBlockers::guide_open},
        {"appearance", &SearchBlockers::appearance_open},
        {"page editor", &SearchBlockers::page_editor_open},
        {"import dialog", &SearchBlockers::import_dialog_open},
        {"ports dialog", &SearchBlockers::ports_dialog_open},
        {"hosting server details", &SearchBlockers::hosting_server_dialog_open},
        {"expiry review", &SearchBlockers::expiry_review_open},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SearchBlockers b;
        b.*c.flag = true;
        EXPECT_TRUE(search_blocked(b));
    }
    EXPECT_FALSE(search_blocked(SearchBlockers{}));
}

TEST(ShellRules, PageEditorBelongsToThePageShown)
{
    struct Case {
        const char* name;
        PageEditors editors;
        int page;
        bool open;
    };
    // One flag per object shows which page each editor belongs to.
    const PageEditors server{.server_editor_open = true};
    const PageEditors site{.site_editor_open = true};
    const PageEditors record{.record_editor_open = true};
    const PageEditors business{.business_details_open = true};
    // Filled by position, so a member added after the fourth would silently keep its default here.
    const PageEditors all{true, true, true, true};
    // An open flag counts only on its own page. The record form serves both 4 and 5 but not 6, and
    // with all four flags set pages 8 and 2 still report no editor.
    const Case cases[] = {
        {"server editor on servers", server, 0, true},
        {"server editor on bookmarks", server, 1, false},
        {"site editor on bookmarks", site, 1, true},
        {"site editor on servers", site, 0, false},
        {"record form on services", record, 4, true},
        {"record form on domains", record, 5, true},
        {"record form on businesses", record, 6, false},
        {"business details on businesses", business, 6, true},
        {"business details on asset map", business, 7, false},
        {"all open on overview", all, 8, false},
        {"all open on settings", all, 2, false},
        {"none on servers", PageEditors{}, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(page_editor_open(c.page, c.editors), c.open);
    }
}

// Where the status line shows: the pages that have one, the editors that
// carry it, and the window's own line for the rest.
TEST(ShellRules, StatusLineShowsOnEveryPage)
{
    const PageEditors none{};
    const PageEditors all{true, true, true, true};
    const PageEditors business{.business_details_open = true};
    struct PageCase {
        int page;
        bool without_editor;
        bool with_editors;
    };
    // Three groups: pages with a line of their own (true, true), pages where only an open editor
    // brings one (false, true), and pages that never have one (false, false).
    const PageCase pages[] = {
        {0, false, true},   // servers: the server editor's message line
        {1, false, true},   // bookmarks: the site editor's
        {2, true, true},    // settings: the save bar
        {4, false, true},   // services: the record editor's
        {5, false, true},   // domains
        {6, false, false},  // businesses: the map's own message only
        {7, false, false},  // asset map
        {8, true, true},    // overview
        {9, true, true},    // assets
        {10, false, false}, // projects
        {11, false, false}, // operations
        {12, true, true},   // work
        {13, true, true},   // reminders
        {3, false, false},  // no page
    };
    for (const auto& c : pages) {
        SCOPED_TRACE(c.page);
        EXPECT_EQ(page_shows_status_line(c.page, none), c.without_editor);
        EXPECT_EQ(page_shows_status_line(c.page, all), c.with_editors);
    }
    // Repeats page 6 with only its own details open, the state in which page_editor_open is true
    // there, to show that those details carry no status line.
    EXPECT_FALSE(page_shows_status_line(6, business));

    struct Case {
        const char* name;
        WindowMessageInputs in;
        bool shown;
    };
    // A message needs text and must be an error or a notice; a page with its own line then keeps
    // it, unless that page is still loading. So the same error is hidden with page_shows_status
    // alone and shown once page_loading is added. Designated initialisers must follow the members'
    // declaration order.
    const Case cases[] = {
        {"error on a page without a line", {.has_message = true, .is_error = true}, true},
        {"notice on a page without a line", {.has_message = true, .is_notice = true}, true},
        {"confirmation stays the page's", {.has_message = true}, false},
        {"error the page shows itself",
         {.has_message = true, .is_error = true, .is_notice = true, .page_shows_status = true}, false},
        {"error while the page loads",
         {.has_message = true, .is_error = true, .page_loading = true, .page_shows_status = true}, true},
        {"empty line", {.is_error = true, .is_notice = true}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(window_shows_message(c.in), c.shown);
    }
}

TEST(ShellRules, WindowKeys)
{
    struct Case {
        const char* name;
        WindowKey key;
        bool control;
        bool handover;
        bool details;
        KeyAction action;
    };
    // Escape closes one layer per press: with both open it gives CloseHandover, then with only
    // details left CloseAssetDetails, then Reject. Control makes no difference to Escape but is
    // required for K. Ctrl+K returns OpenSearch even over the handover, which search_blocked
    // counts as a blocker, so this result alone does not mean search may open.
    const Case cases[] = {
        {"ctrl+k opens search", WindowKey::K, true, false, false, KeyAction::OpenSearch},
        {"ctrl+k over handover still opens search", WindowKey::K, true, true, true,
         KeyAction::OpenSearch},
        {"plain k is not a shortcut", WindowKey::K, false, false, false, KeyAction::Reject},
        {"escape closes handover first", WindowKey::Escape, false, true, true,
         KeyAction::CloseHandover},
        {"escape closes details next", WindowKey::Escape, false, false, true,
         KeyAction::CloseAssetDetails},
        {"escape with nothing open is rejected", WindowKey::Escape, false, false, false,
         KeyAction::Reject},
        {"ctrl+escape acts as escape", WindowKey::Escape, true, true, false,
         KeyAction::CloseHandover},
        {"ctrl+escape closes details", WindowKey::Escape, true, false, true,
         KeyAction::CloseAssetDetails},
        {"other key with control", WindowKey::Other, true, true, true, KeyAction::Reject},
        {"other key", WindowKey::Other, false, true, true, KeyAction::Reject},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(handle_window_key(c.key, c.control, c.handover, c.details), c.action);
    }
}

TEST(ShellRules, SizesFollowTheTextSizeStep)
{
    struct Case {
        int step;
        int base;
        double control_row;
        double rows[3];  // table density 0, 1, 2
    };
    // Font sizes do not grow evenly, so they cannot be computed from the step. The density 0 rows
    // equal the font size plus 24, as in 15 + 24 = 39, while densities 1 and 2 stay fixed. The
    // control row stays at 40 until step 4, where 17 + 24 = 41 exceeds it.
    const Case cases[] = {
        {0, 11, 40, {35, 42, 50}},
        {1, 12, 40, {36, 42, 50}},
        {2, 13, 40, {37, 42, 50}},
        {3, 15, 40, {39, 42, 50}},
        {4, 17, 41, {41, 42, 50}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        EXPECT_EQ(base_font_size(c.step), c.base);
        EXPECT_EQ(control_row_height(c.step), c.control_row);
        // Density comes first and step second; both are ints, so a swapped call would still
        // compile.
        for (int density = 0; density < 3; ++density)
            EXPECT_EQ(table_row_height(density, c.step), c.rows[density]) << "density " << density;
    }
    // Any density other than 0 and 1 uses the tallest rows.
    EXPECT_EQ(table_row_height(7, 2), 50);
    // A negative density also gets the tallest rows; it is not clamped to 0.
    EXPECT_EQ(table_row_height(-1, 2), 50);
}

TEST(ShellRules, PreferencesCommitKeepsTheUnsavedMarkOnFailure)
{
    // Both calls pass true as the last argument and differ in the second, the failure flag.
    // Success clears the unsaved mark.
    const auto ok = after_preferences_commit("Preferences saved", false, true);
    EXPECT_EQ(ok.message, "Preferences saved");
    EXPECT_FALSE(ok.error);
    EXPECT_FALSE(ok.dirty);

    // On failure the mark survives, so the edits still count as unsaved, and the message is passed
    // through unchanged.
    const auto failed = after_preferences_commit("database operation failed", true, true);
    EXPECT_EQ(failed.message, "database operation failed");
    EXPECT_TRUE(failed.error);
    EXPECT_TRUE(failed.dirty);
}
