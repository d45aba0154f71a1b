#pragma once

// Rules of the main window frame that carry branches: which page the
// navigation may open, when the global search may open, the header caption,
// the window keys and the sizes derived from the text size step. Plain C++ so
// that they are tested without a window; the window shell object feeds them
// its property values.

#include <optional>
#include <string>
#include <string_view>

#include "main/navigation/pages.h"

namespace pelvo::shell {

// Workspace pages (values of the window's current page).
namespace page {
using enum Pages::Page;
}  // namespace page

// The dialogs and popups that stop the window's own page navigation.
struct NavigationBlockers {
    bool update_dialog_open = false;
    bool collection_review_open = false;
    bool port_check_open = false;
    bool handover_dialog_open = false;
    bool restore_confirm_open = false;
    bool guide_open = false;
    bool ports_dialog_open = false;
    bool appearance_open = false;
    bool search_open = false;
    bool expiry_review_open = false;  // the expiry review key is not empty
};

bool navigation_blocked(const NavigationBlockers& b);

// What one navigation request does once it is allowed.
struct NavigationStep {
    int page = 0;
    bool expand_assets_nav = false;  // the Assets sub-navigation opens
    // Always: the asset details panel closes, then `openPage` runs with page.
};

// nullopt while a blocking dialog or popup is open: nothing changes then.
std::optional<NavigationStep> plan_navigation(int page, const NavigationBlockers& b);

// The five asset pages of the Assets sub-navigation.
bool is_asset_list_page(int page);
// The sidebar's "Assets" entry is active on those and on the assets view.
bool assets_entry_active(int page);

// The header's page caption ("12 SERVERS", "OVERVIEW", ...).
std::string page_caption(int page, int server_count, int site_count);

// The editor panel of the page shown (server editor, site editor, record
// form or business details) is open.
struct PageEditors {
    bool server_editor_open = false;
    bool site_editor_open = false;
    bool record_editor_open = false;
    bool business_details_open = false;
};
bool page_editor_open(int page, const PageEditors& e);

// The status line (`statusMessage`) is shown by the settings, work and
// asset pages, and by the server, bookmark and record editors while open;
// the other pages and the map's panels have none of their own.
bool page_shows_status_line(int page, const PageEditors& e);

// What the window's own message line needs to know of the status line and
// the page area.
struct WindowMessageInputs {
    bool has_message = false;
    bool is_error = false;
    bool is_notice = false;      // the start-up notice
    bool page_loading = false;   // no page shown yet
    bool page_shows_status = false;
};
// The window shows the status line itself where no page does: errors and
// the start-up notice, never a confirmation the page chose not to show.
bool window_shows_message(const WindowMessageInputs& in);

// The dialogs, popups and editors that stop the global search from opening.
struct SearchBlockers {
    bool update_dialog_open = false;
    bool collection_review_open = false;
    bool port_check_open = false;
    bool handover_dialog_open = false;
    bool restore_confirm_open = false;
    bool guide_open = false;
    bool appearance_open = false;
    bool page_editor_open = false;
    bool import_dialog_open = false;
    bool ports_dialog_open = false;
    bool hosting_server_dialog_open = false;
    bool expiry_review_open = false;
};
bool search_blocked(const SearchBlockers& b);

// Window-wide keys, after the focused element has declined them.
enum class WindowKey { K, Escape, Other };
enum class KeyAction {
    Reject,             // not handled: the key goes on to default handling
    OpenSearch,         // accepted even when the search stays closed
    CloseHandover,      // accepted
    CloseAssetDetails,  // accepted; focus moves to "Search all assets"
};
KeyAction handle_window_key(WindowKey key, bool control, bool handover_dialog_open,
                            bool asset_details_open);

// Base text size in px for a text size step (11, 12, 13, 15, 17 for 0..4).
int base_font_size(int font_size_step);
// Row height of the window's tables: density height or base + 24.
double table_row_height(int table_density, int font_size_step);
// Rows of the editors and the collection review: at least 40.
double control_row_height(int font_size_step);

// Appearance values the appearance popup may change, and the settings
// page's message line that opening it clears; restored on revert.
struct AppearanceSnapshot {
    int theme_index = 0;
    int font_size_step = 2;
    int table_density = 1;
    bool preferences_dirty = false;
    std::string preferences_message;
    bool preferences_error = false;
};

// The settings page's message line after a preferences commit.
struct PreferencesOutcome {
    std::string message;
    bool error = false;
    bool dirty = false;
};
PreferencesOutcome after_preferences_commit(std::string_view status_message,
                                            bool status_is_error, bool was_dirty);

}  // namespace pelvo::shell
