#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

// Arithmetic of the data grid and of its scroll bars. Plain functions so that
// the rules can be checked without a display; the QML grid binds to them
// through GridMath.
namespace pelvo::widgets {

inline constexpr int kMaxColumns = 9;          // widths exist for indexes 0..8 only
inline constexpr float kActionsWidth = 162.0f;  // the row-actions column
inline constexpr float kFitReserve = 184.0f;    // width kept free when fitting
inline constexpr float kMinResizeWidth = 72.0f;
inline constexpr float kScrollStep = 10.0f;
inline constexpr float kThumbInset = 16.0f;     // thumb travels 16 px in from each end

// Base text size of a font size step: +11 px below step 3, else 2 x step + 9.
[[nodiscard]] float base_font_size(int step);
[[nodiscard]] float header_height(float base);
[[nodiscard]] float row_height(float base);

// Minimum width of a column chosen by its exact title; no title (an index past
// the titles) counts as any other title.
[[nodiscard]] float min_column_width(const std::optional<std::string>& title, float base);

struct ColumnInput {
    std::vector<std::string> titles;
    std::vector<bool> visible;   // a missing entry counts as hidden
    std::vector<double> weights;  // a missing entry counts as 0
    std::optional<std::vector<double>> stored;  // user widths; absent list = none
    // What each header needs to show its title whole beside its buttons; a
    // column is never narrower (a missing entry counts as 0).
    std::vector<float> title_widths;
    bool fit = true;
    float grid_width = 0.0f;
    float base = 13.0f;
};

struct ColumnLayout {
    std::array<float, kMaxColumns> widths{};
    std::array<float, kMaxColumns> minimums{};
    float min_columns_width = 0.0f;
    float total_weight = 1.0f;
    float columns_width = 0.0f;  // sum of the nine widths
};

[[nodiscard]] ColumnLayout compute_columns(const ColumnInput& in);

// The direction a header click asks for: descending when the column is the
// one sorted ascending, ascending otherwise (another column, or descending).
[[nodiscard]] bool next_sort_descending(int sort_column, bool descending, int column_index);

// Width written by a resize drag; never below 72 px, NaN becomes 72.
[[nodiscard]] float resize_width(float start_width, float pointer_travel);

// One scroll bar. `value` is the scroll position in Qt's sense (0 at the start,
// growing towards the end); the bars' own rules count it negative.
struct ScrollBarInput {
    float track = 0.0f;    // track length
    float page = 0.0f;     // visible length along the bar
    float maximum = 0.0f;  // content length minus visible length (never negative)
};

[[nodiscard]] float thumb_length(const ScrollBarInput& bar);
// Room the thumb can travel; 0 or less means the thumb cannot be dragged.
[[nodiscard]] float thumb_travel(const ScrollBarInput& bar);
[[nodiscard]] float thumb_position(const ScrollBarInput& bar, float value);
// Value after dragging the thumb `pointer_travel` px from where the drag
// started at `start_value`. A track too short for the thumb to travel keeps
// the start value.
[[nodiscard]] float drag_value(const ScrollBarInput& bar, float start_value, float pointer_travel);
// Value after a wheel step of `delta` px (positive scrolls towards the start);
// nullopt for a delta too small to act on, which is left to the next handler.
[[nodiscard]] std::optional<float> wheel_value(float value, float delta, float maximum);
// Value after an arrow click: towards the start (-1) or the end (+1).
[[nodiscard]] float arrow_value(float value, int direction, float maximum);

// Offset of a panel scrolled a page (80 % of the visible height) towards the
// top (-1) or the end (+1). Offsets count the panel's way: 0 at the top,
// negative further down, never past the end of `content`. A visible height
// that is not yet known (0, negative, not a number) moves nothing.
[[nodiscard]] float page_offset(float offset, float visible, float content, int direction);
// The same offset kept inside the content after it shrank or grew.
[[nodiscard]] float clamp_offset(float offset, float visible, float content);

}  // namespace pelvo::widgets
