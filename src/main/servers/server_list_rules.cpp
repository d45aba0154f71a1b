#include "main/servers/server_list_rules.h"

#include <algorithm>

#include <fmt/format.h>

namespace pelvo::servers {

std::string list_title(bool show_hidden, std::string_view tag_filter)
{
    if (show_hidden)
        return "Hidden servers";
    if (tag_filter.empty())
        return "Servers";
    return fmt::format("Servers tagged {}", tag_filter);
}

std::string tag_filter_caption(std::string_view tag_filter)
{
    return tag_filter.empty() ? std::string("Filter tags") : std::string(tag_filter);
}

std::string hidden_toggle_caption(bool show_hidden, int hidden_count)
{
    if (show_hidden)
        return "Back to active";
    return fmt::format("Hidden ({})", hidden_count);
}

std::string empty_list_text(bool show_hidden, bool has_any_servers)
{
    if (show_hidden)
        return "No hidden servers.";
    if (has_any_servers)
        return "No servers match the current filters.";
    return "No servers yet. Choose New server or import an Excel/CSV table.";
}

float tag_popup_height(int tag_count)
{
    const double n = std::max(tag_count, 0);
    return std::min(static_cast<float>(52.0 + 40.0 * n), 360.0f);
}

std::vector<std::string> custom_column_captions(const std::vector<std::string>& titles, int custom_count)
{
    const std::size_t count = std::min(titles.size(), static_cast<std::size_t>(std::max(custom_count, 0)));
    return {titles.end() - static_cast<std::ptrdiff_t>(count), titles.end()};
}

SortState sort_state(int current, int ascending, int descending)
{
    if (ascending < 0)
        return SortState::None;
    if (current == ascending)
        return SortState::Ascending;
    if (current == descending)
        return SortState::Descending;
    return SortState::None;
}

std::optional<int> sort_request(int current, int ascending, int descending)
{
    if (ascending < 0)
        return std::nullopt;
    return current == ascending ? descending : ascending;
}

std::string sort_label(std::string_view caption, SortState state)
{
    switch (state) {
    case SortState::Ascending:
        return fmt::format("{}, sorted ascending", caption);
    case SortState::Descending:
        return fmt::format("{}, sorted descending", caption);
    case SortState::None:
        break;
    }
    return fmt::format("{}, not sorted", caption);
}

std::string sort_hint(bool sortable, SortState state)
{
    if (!sortable)
        return {};
    switch (state) {
    case SortState::Ascending:
        return "Ascending \u00B7 Click for descending";
    case SortState::Descending:
        return "Descending \u00B7 Click for ascending";
    case SortState::None:
        break;
    }
    return "Click to sort ascending \u00B7 Numbers sort by value";
}

std::string header_description(bool sortable)
{
    return sortable ? "Activate to change sort direction. Use Fit columns to resize without a pointer."
                    : "Table actions column";
}

std::string cell_label(std::string_view caption, std::string_view value)
{
    return fmt::format("{}: {}", caption, value.empty() ? std::string_view("empty") : value);
}

int made_cell_count(const std::vector<double>& widths, double view_right, int last_focused)
{
    const auto n = static_cast<int>(widths.size());
    int starting_left = 0;
    for (double x = 0; starting_left < n && x < view_right; ++starting_left)
        x += widths[static_cast<std::size_t>(starting_left)];
    return std::min(n, std::max(starting_left, last_focused + 1) + 1);
}

}  // namespace pelvo::servers
