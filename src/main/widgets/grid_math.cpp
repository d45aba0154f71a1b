/*
 * Opens the grid arithmetic to QML: each method converts its arguments, calls a free function and
 * converts the answer back. The plain numbers are narrowed from double to float on the way in, and
 * lists are unpacked by to_list, which turns anything that is not a list into an empty one. Where
 * the inner function can answer with nothing, the method returns a value that QML can test, such
 * as -1 or false.
 */
#include "main/widgets/grid_math.h"

#include <QJSValue>
#include <cmath>
#include <limits>

#include "main/tables/drawn_width.h"
#include "main/tables/grid_rows.h"
#include "main/widgets/grid_geometry.h"

namespace pelvo::widgets {

namespace {

// A QML list (JS array, string list, list property) as a variant list; an
// absent list is empty.
QVariantList to_list(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return {};
    // A JS value is unwrapped first, so that the list test below looks at what it holds.
    QVariant value = v;
    if (value.metaType() == QMetaType::fromType<QJSValue>())
        value = value.value<QJSValue>().toVariant();
    if (value.canConvert<QVariantList>())
        return value.toList();
    return {};
}

bool list_given(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return false;
    // A variant can be valid and still wrap a JS undefined or null, so the wrapped value is
    // checked too.
    if (v.metaType() == QMetaType::fromType<QJSValue>()) {
        const QJSValue js = v.value<QJSValue>();
        return !js.isUndefined() && !js.isNull();
    }
    return true;
}

double as_double(const QVariant& v)
{
    bool ok = false;
    const double d = v.toDouble(&ok);
    // A failed conversion would otherwise read as 0. As a stored width, NaN gives way to the
    // column's minimum in compute_columns.
    return ok ? d : std::numeric_limits<double>::quiet_NaN();
}

QVariantList floats(const std::array<float, kMaxColumns>& values)
{
    QVariantList out;
    out.reserve(kMaxColumns);
    for (float f : values)
        out.append(double(f));
    return out;
}

ScrollBarInput bar(double track, double page, double maximum)
{
    return {static_cast<float>(track), static_cast<float>(page), static_cast<float>(maximum)};
}

}  // namespace

double GridMath::baseFontSize(int step) { return base_font_size(step); }

double GridMath::headerHeight(double base) { return header_height(static_cast<float>(base)); }

double GridMath::rowHeight(double base) { return row_height(static_cast<float>(base)); }

QVariantMap GridMath::columnLayout(const QVariant& titles, const QVariant& visible, const QVariant& weights,
                                   const QVariant& stored, bool fit, double gridWidth, double base)
{
    ColumnInput in;
    // The header draws its title bold a pixel below the base size, its sort
    // arrow after it, with 58 px of buttons and padding beside it.
    const TextMeasure title_font = drawn_width(static_cast<int>(base) - 1, QFont::Bold);
    // Both lists grow in the same pass, so title_widths[i] belongs to titles[i]. The arrow is
    // measured for each title, sorted or not, which keeps a column's minimum the same when the
    // sort moves. A measured 71.3 px becomes 72 + 58 = 130.
    for (const QVariant& t : to_list(titles)) {
        in.titles.push_back(t.toString().toStdString());
        in.title_widths.push_back(std::ceil(title_font.width(in.titles.back() + " \u2193")) + 58.0f);
    }
    for (const QVariant& b : to_list(visible))
        in.visible.push_back(b.toBool());
    for (const QVariant& w : to_list(weights))
        in.weights.push_back(as_double(w));
    // An absent list leaves `stored` unset. compute_columns reads it only when `fit` is off, and a
    // column without an entry then takes its minimum.
    if (list_given(stored)) {
        std::vector<double> widths;
        for (const QVariant& w : to_list(stored))
            widths.push_back(as_double(w));
        in.stored = std::move(widths);
    }
    in.fit = fit;
    in.grid_width = static_cast<float>(gridWidth);
    in.base = static_cast<float>(base);
    const ColumnLayout layout = compute_columns(in);
    // Both lists hold nine entries whatever the number of titles; a hidden or unused column has
    // width 0 but still a minimum.
    return {
        {"widths", floats(layout.widths)},
        {"minimums", floats(layout.minimums)},
        {"minColumnsWidth", double(layout.min_columns_width)},
        {"totalWeight", double(layout.total_weight)},
        {"columnsWidth", double(layout.columns_width)},
    };
}

bool GridMath::nextSortDescending(int sortColumn, bool descending, int columnIndex)
{
    return next_sort_descending(sortColumn, descending, columnIndex);
}

int GridMath::sortCodeColumn(int code)
{
    const auto key = grid_sort_key(code);
    // -1 matches no column index, so an unsorted grid marks no header.
    return key ? key->column : -1;
}

bool GridMath::sortCodeDescending(int code)
{
    const auto key = grid_sort_key(code);
    // False also covers a code without a key, so callers need sortCodeColumn to tell unsorted from
    // ascending.
    return key && key->descending;
}

int GridMath::sortCode(int column, bool descending) { return grid_sort_choice(GridSortKey{column, descending}); }

double GridMath::resizeWidth(double startWidth, double pointerTravel)
{
    // A NaN from QML survives the narrowing and comes back as the minimum resize width.
    return resize_width(static_cast<float>(startWidth), static_cast<float>(pointerTravel));
}

double GridMath::thumbLength(double track, double page, double maximum)
{
    return thumb_length(bar(track, page, maximum));
}

double GridMath::thumbPosition(double track, double page, double maximum, double value)
{
    return thumb_position(bar(track, page, maximum), static_cast<float>(value));
}

double GridMath::dragValue(double track, double page, double maximum, double startValue, double pointerTravel)
{
    return drag_value(bar(track, page, maximum), static_cast<float>(startValue), static_cast<float>(pointerTravel));
}

double GridMath::wheelValue(double value, double delta, double maximum)
{
    const auto next = wheel_value(static_cast<float>(value), static_cast<float>(delta), static_cast<float>(maximum));
    // Real results are held at 0 or above by wheel_value, so -1 cannot be mistaken for a scroll
    // position.
    return next ? double(*next) : -1.0;
}

double GridMath::arrowValue(double value, int direction, double maximum)
{
    return arrow_value(static_cast<float>(value), direction, static_cast<float>(maximum));
}

}  // namespace pelvo::widgets
