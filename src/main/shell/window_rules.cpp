/*
 * Decides from plain values what the window frame may open, show and measure, without touching any
 * window object. Blocker structs go in and a yes or no, or a step to carry out, comes back; the
 * caller applies it. The predicates build on each other: the navigation plan uses the blocker test
 * and the asset page test, and both row heights start from the base font size.
 */
#include "main/shell/window_rules.h"

#include "main/preferences/appearance.h"

#include <algorithm>

namespace pelvo::shell {

bool navigation_blocked(const NavigationBlockers& b)
{
    return b.update_dialog_open || b.collection_review_open || b.port_check_open
        || b.handover_dialog_open || b.restore_confirm_open || b.guide_open
        || b.ports_dialog_open || b.appearance_open || b.search_open
        || b.expiry_review_open;
}

std::optional<NavigationStep> plan_navigation(int page, const NavigationBlockers& b)
{
    // Refusal comes before a step is built, so a caller cannot carry out half a navigation. The
    // page number itself is passed on unchecked.
    if (navigation_blocked(b))
        return std::nullopt;
    return NavigationStep{.page = page, .expand_assets_nav = is_asset_list_page(page)};
}

bool is_asset_list_page(int p)
{
    return p == page::Servers || p == page::Sites || p == page::Services
        || p == page::Domains || p == page::Businesses;
}

bool assets_entry_active(int p)
{
    return is_asset_list_page(p) || p == page::Assets;
}

std::string page_caption(int p, int server_count, int site_count)
{
    switch (p) {
    case page::Servers:
        // Only a count of exactly 1 is singular: 0 gives "0 SERVERS".
        return std::to_string(server_count) + (server_count == 1 ? " SERVER" : " SERVERS");
    case page::Sites:
        return std::to_string(site_count) + (site_count == 1 ? " SITE" : " SITES");
    case page::Services: return "SERVICES";
    case page::Domains: return "DOMAINS";
    case page::Businesses: return "BUSINESSES";
    case page::AssetMap: return "CONNECTIONS";
    case page::Overview: return "OVERVIEW";
    case page::Assets: return "ASSETS";
    case page::Reminders: return "REMINDERS";
    default: return "SETTINGS";
    }
}

bool page_editor_open(int p, const PageEditors& e)
{
    switch (p) {
    case page::Servers: return e.server_editor_open;
    case page::Sites: return e.site_editor_open;
    case page::Services:
    case page::Domains: return e.record_editor_open;
    case page::Businesses: return e.business_details_open;
    default: return false;
    }
}

bool page_shows_status_line(int p, const PageEditors& e)
{
    switch (p) {
    case page::Settings:
    case page::Work:
    case page::Overview:
    case page::Assets:
    case page::Reminders: return true;
    case page::Servers: return e.server_editor_open;
    case page::Sites: return e.site_editor_open;
    case page::Services:
    case page::Domains: return e.record_editor_open;
    // Businesses ends here even with its details open, so an error there goes to the window's own
    // line.
    default: return false;
    }
}

bool window_shows_message(const WindowMessageInputs& in)
{
    if (!in.has_message || !(in.is_error || in.is_notice))
        return false;
    // While a page loads, its own status line doesn't count, so the window shows the message even
    // for a page that normally has one.
    return in.page_loading || !in.page_shows_status;
}

bool search_blocked(const SearchBlockers& b)
{
    // Stricter than navigation_blocked: an open page editor, the import dialog and the hosting
    // server dialog stop the search but not a page change. A new dialog has to be considered for
    // both lists.
    return b.update_dialog_open || b.collection_review_open || b.port_check_open
        || b.handover_dialog_open || b.restore_confirm_open || b.guide_open
        || b.appearance_open || b.page_editor_open || b.import_dialog_open
        || b.ports_dialog_open || b.hosting_server_dialog_open || b.expiry_review_open;
}

KeyAction handle_window_key(WindowKey key, bool control, bool handover_dialog_open,
                            bool asset_details_open)
{
    // Tested ahead of the open panels, so Ctrl+K asks for the search even over the handover
    // dialog; search_blocked then has the last word.
    if (control && key == WindowKey::K)
        return KeyAction::OpenSearch;
    if (key != WindowKey::Escape)
        return KeyAction::Reject;
    // Ctrl+Escape falls through to here and acts as Escape.
    if (handover_dialog_open)
        return KeyAction::CloseHandover;
    // One Escape closes one thing: with both open the handover dialog goes first and the details
    // panel needs a second press.
    if (asset_details_open)
        return KeyAction::CloseAssetDetails;
    return KeyAction::Reject;
}

int base_font_size(int step)
{
    // The two branches meet without a gap: step 2 gives 2 + 11 = 13, step 3 gives 2 * 3 + 9 = 15.
    return step < 3 ? step + 11 : 2 * step + 9;
}

double table_row_height(int table_density, int font_size_step)
{
    const int density_height = table_density == Appearance::Compact    ? 34
                               : table_density == Appearance::Standard ? 42
                                                                       : 50;
    // For steps 0 to 4 the text asks for 35 to 41, so Compact rows follow the text size while 42
    // and 50 stay fixed.
    return std::max(density_height, base_font_size(font_size_step) + 24);
}

double control_row_height(int font_size_step)
{
    // The floor of 40 holds up to step 3 (15 + 24 = 39); step 4 gives 41.
    return std::max(40, base_font_size(font_size_step) + 24);
}

// Success clears the unsaved mark whatever it was; message and error flag pass through unchanged.
PreferencesOutcome after_preferences_commit(std::string_view status_message,
                                            bool status_is_error, bool was_dirty)
{
    // A failed save keeps the unsaved mark so that the user can retry.
    return {.message = std::string(status_message),
            .error = status_is_error,
            .dirty = status_is_error ? was_dirty : false};
}

}  // namespace pelvo::shell
