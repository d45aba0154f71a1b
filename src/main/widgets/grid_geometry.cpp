/*
 * Works out the data grid's column widths and heights and its scroll bars' thumbs from plain
 * values, with no state kept between calls. compute_columns runs two passes, because sharing the
 * spare width needs the totals of minimums and weights first. The thumb functions build on each
 * other: the length sets the travel, and the travel converts between scroll value and pixels in
 * both thumb_position and drag_value.
 */
#include "main/widgets/grid_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pelvo::widgets {

namespace {

// std::fmax: a NaN operand is ignored.
float larger(float a, float b) { return std::fmax(a, b); }

}  // namespace

// Steps 0, 1 and 2 give 11, 12 and 13; from step 3 on each step adds two, so 3 gives 15 and 4
// gives 17.
float base_font_size(int step) { return step < 3 ? float(step + 11) : float(2 * step + 9); }

float header_height(float base) { return std::max(base + 20.0f, 36.0f); }

float row_height(float base) { return std::max(base + 24.0f, 40.0f); }

float min_column_width(const std::optional<std::string>& title, float base)
{
    const auto scaled = [base](double factor) { return static_cast<float>(factor * double(base)); };
    if (title) {
        const std::string& t = *title;
        if (t == "Port")
            return std::max(scaled(5.5), 86.0f);
        if (t == "Type" || t == "CDN" || t == "Tags")
            return std::max(scaled(6.0), 90.0f);
        if (t == "Hosting servers" || t == "Origin servers" || t == "Address / host")
            return std::max(scaled(11.0), 170.0f);
    }
    // The pixel floor holds at small text sizes: at base 13 the factor gives 110.5, so the column
    // gets 126.
    return std::max(scaled(8.5), 126.0f);
}

ColumnLayout compute_columns(const ColumnInput& in)
{
    ColumnLayout out;
    std::array<float, kMaxColumns> weights{};
    std::array<bool, kMaxColumns> shown{};
    float weight_sum = 0.0f;
    for (int i = 0; i < kMaxColumns; ++i) {
        const auto index = static_cast<std::size_t>(i);
        const bool exists = index < in.titles.size();
        shown[index] = exists && index < in.visible.size() && in.visible[index];
        // Hidden columns and unused slots get a minimum too, but only shown columns add to the
        // total below.
        out.minimums[index] =
            std::max(min_column_width(exists ? std::optional<std::string>(in.titles[index]) : std::nullopt, in.base),
                     index < in.title_widths.size() ? in.title_widths[index] : 0.0f);
        weights[index] = shown[index] && index < in.weights.size() ? static_cast<float>(in.weights[index]) : 0.0f;
        weight_sum += weights[index];
        if (shown[index])
            out.min_columns_width += out.minimums[index];
    }
    // The floor of 1 avoids a division by zero when no shown column has a weight. It also means
    // that weights adding up to 0.5 hand out only half of the spare width.
    out.total_weight = std::max(weight_sum, 1.0f);
    // A 1000 px grid with two columns of minimum 126 has 1000 - 184 - 252 = 564 to spare. Weights
    // 1 and 2 then give widths of 314 and 502.
    const float spare = std::max(in.grid_width - kFitReserve - out.min_columns_width, 0.0f);
    for (int i = 0; i < kMaxColumns; ++i) {
        const auto index = static_cast<std::size_t>(i);
        if (!shown[index])
            continue;
        const float m = out.minimums[index];
        if (in.fit) {
            out.widths[index] = m + weights[index] * spare / out.total_weight;
        } else {
            const bool has = in.stored && index < in.stored->size();
            out.widths[index] = has ? larger(static_cast<float>((*in.stored)[index]), m) : m;
        }
        out.columns_width += out.widths[index];
    }
    return out;
}

bool next_sort_descending(int sort_column, bool descending, int column_index)
{
    return sort_column == column_index && !descending;
}

float resize_width(float start_width, float pointer_travel)
{
    const float width = start_width + pointer_travel;
    // NaN needs its own test, since std::max would return it when it is the first argument.
    return std::isnan(width) ? kMinResizeWidth : std::max(width, kMinResizeWidth);
}

float thumb_length(const ScrollBarInput& bar)
{
    if (!(bar.maximum > 0.0f))
        return 0.0f;
    // A track of 232, a page of 300 and a maximum of 700 give 200 * 300 / 1000 = 60. The thumb
    // stays at least 16 px long unless the track itself is shorter.
    const float proportional = (bar.track - 2 * kThumbInset) * bar.page / (bar.maximum + bar.page);
    // A track shorter than nothing draws no thumb rather than a negative one.
    return std::max(std::max(proportional, std::min(bar.track, kThumbInset)), 0.0f);
}

float thumb_travel(const ScrollBarInput& bar) { return bar.track - 2 * kThumbInset - thumb_length(bar); }

float thumb_position(const ScrollBarInput& bar, float value)
{
    const float travel = thumb_travel(bar);
    if (!(bar.maximum > 0.0f) || !(travel > 0.0f))
        return kThumbInset;
    // Continuing with a 60 px thumb on a 232 px track, the travel is 140, so value 350 of 700 puts
    // the thumb at 16 + 70 = 86.
    return kThumbInset + (value / bar.maximum) * travel;
}

float drag_value(const ScrollBarInput& bar, float start_value, float pointer_travel)
{
    const float travel = thumb_travel(bar);
    if (!(bar.maximum > 0.0f) || !(travel > 0.0f))
        return std::clamp(start_value, 0.0f, std::max(bar.maximum, 0.0f));
    const float value = start_value + pointer_travel * bar.maximum / travel;
    if (std::isnan(value))
        return std::clamp(start_value, 0.0f, bar.maximum);
    return std::max(std::min(value, bar.maximum), 0.0f);
}

std::optional<float> wheel_value(float value, float delta, float maximum)
{
    // Written as a negated test so that a NaN delta is refused as well.
    if (!(std::fabs(delta) >= 0.000001f))
        return std::nullopt;
    return std::max(std::min(value - delta, std::max(maximum, 0.0f)), 0.0f);
}

float arrow_value(float value, int direction, float maximum)
{
    if (direction < 0)
        return std::max(value - kScrollStep, 0.0f);
    return std::min(value + kScrollStep, std::max(maximum, 0.0f));
}

float clamp_offset(float offset, float visible, float content)
{
    if (!std::isfinite(offset))
        return 0.0f;
    const float seen = std::isfinite(visible) ? std::max(visible, 0.0f) : 0.0f;
    // The content counts as at least as long as the view, so short content leaves 0 as the one
    // possible offset.
    const float whole = std::isfinite(content) ? std::max(content, seen) : seen;
    return std::max(std::min(seen - whole, 0.0f), std::min(offset, 0.0f));
}

float page_offset(float offset, float visible, float content, int direction)
{
    if (!(visible > 0.0f) || !std::isfinite(visible) || direction == 0)
        return clamp_offset(offset, visible, content);
    // Offsets fall towards the end, hence the sign turned against direction. With 200 visible of
    // 500, a page down from -200 asks for -360 and is held at -300.
    const float step = 0.8f * visible * (direction < 0 ? 1.0f : -1.0f);
    return clamp_offset(offset + step, visible, content);
}

}  // namespace pelvo::widgets
