#pragma once

// The texts and small rules of the servers page and of the sortable tables:
// plain functions over the window's values, shared by the list controllers
// (the bookmarks page has the same hidden toggle) and the table rules that
// QML calls.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelvo::servers {

// Page title: the hidden view wins over a tag filter, which is shown as given.
std::string list_title(bool show_hidden, std::string_view tag_filter);
// Caption of the tag filter button: the active tag, or "Filter tags".
std::string tag_filter_caption(std::string_view tag_filter);
// Caption of the view toggle: "Back to active" or "Hidden (n)".
std::string hidden_toggle_caption(bool show_hidden, int hidden_count);
// Note shown in place of the rows when the list is empty.
std::string empty_list_text(bool show_hidden, bool has_any_servers);

// Height of the tag filter popup for n tags: 52 + 40 n, at most 360.
float tag_popup_height(int tag_count);

// The captions of the custom columns: the last `custom_count` column titles
// (the titles may or may not start with the fixed columns).
std::vector<std::string> custom_column_captions(const std::vector<std::string>& titles, int custom_count);

// Sort state of one column header. A column without sort codes (negative
// ascending code) is never sorted, whatever the current code.
enum class SortState { None, Ascending, Descending };
SortState sort_state(int current, int ascending, int descending);
// The code a click asks for: descending after ascending, else ascending;
// nothing for a column that cannot be sorted.
std::optional<int> sort_request(int current, int ascending, int descending);
// Accessible label: the caption and ", sorted ascending", ", sorted
// descending" or ", not sorted".
std::string sort_label(std::string_view caption, SortState state);
// Hover hint of a sortable header; empty for a column that cannot be sorted.
std::string sort_hint(bool sortable, SortState state);
std::string header_description(bool sortable);

// Accessible label of a table cell: "Caption: value", "empty" for no value.
std::string cell_label(std::string_view caption, std::string_view value);

// How many of a table row's cells, of these widths in display order, to
// make when the table shows the row up to `view_right` (row coordinates):
// those starting left of that edge and one more, or up to one past the cell
// that last had the focus (-1: none) if that lies further, so Tab always
// has a next cell to move to. At most all of them.
int made_cell_count(const std::vector<double>& widths, double view_right, int last_focused);

}  // namespace pelvo::servers
