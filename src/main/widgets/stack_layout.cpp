/*
 * Stacks cells vertically, giving each a top and a height. solve_stack starts from the preferred
 * heights, lets `share` spread the difference to the available height within each cell's limits,
 * then adds up the tops. StackMath::solve wraps this for QML, reading cells from maps and
 * returning the placement as one map.
 */
#include "main/widgets/stack_layout.h"

#include <algorithm>

namespace pelvo::widgets {

namespace {

// Shares `amount` among the cells that may still move in that direction, in
// proportion to their stretch (equally when none stretches), until it is
// used up or no cell can move. Positive grows, negative shrinks.
void share(std::span<const StackCell> cells, std::vector<float>& sizes, float amount)
{
    const bool grow = amount > 0;
    float left = grow ? amount : -amount;
    // A cell that meets its limit takes less than its part, and the rest goes round again. With
    // 100 to grow, stretches 1 and 3 and only 30 of room in the second, the first round uses 25 +
    // 30 and the second gives the first cell the other 45. The round limit and the tolerance stop
    // the loop on rounding leftovers.
    for (int round = 0; round < 64 && left > 0.001f; ++round) {
        std::vector<std::size_t> movable;
        float weights = 0;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            // Growing is reserved for cells that stretch, but any cell above its minimum may
            // shrink.
            const bool can = grow ? sizes[i] < cells[i].maximum && cells[i].stretch > 0 : sizes[i] > cells[i].minimum;
            if (can) {
                movable.push_back(i);
                weights += cells[i].stretch;
            }
        }
        if (movable.empty())
            return;
        // This happens only when shrinking. Cells without stretch give up nothing while a
        // stretching cell can still shrink, and then share the remainder equally.
        const bool equal = weights <= 0;
        float used = 0;
        for (std::size_t i : movable) {
            const float part = left * (equal ? 1.0f / static_cast<float>(movable.size()) : cells[i].stretch / weights);
            const float room = grow ? cells[i].maximum - sizes[i] : sizes[i] - cells[i].minimum;
            const float step = std::min(part, room);
            sizes[i] += grow ? step : -step;
            used += step;
        }
        left -= used;
        if (used <= 0)
            return;
    }
}

float clamp_preferred(const StackCell& c)
{
    // std::clamp needs its lower bound not to exceed the upper, so a maximum below the minimum is
    // raised to it.
    const float maximum = std::max(c.minimum, c.maximum);
    return std::clamp(c.preferred, c.minimum, maximum);
}

}  // namespace

StackPlacement solve_stack(std::span<const StackCell> cells, float height, float spacing)
{
    StackPlacement out;
    if (cells.empty())
        return out;
    // The empty case has already returned, so the unsigned size() - 1 cannot wrap around.
    const float gaps = spacing * static_cast<float>(cells.size() - 1);
    std::vector<float> sizes;
    sizes.reserve(cells.size());
    out.minimum = gaps;
    out.preferred = gaps;
    for (const StackCell& c : cells) {
        sizes.push_back(clamp_preferred(c));
        out.minimum += c.minimum;
        out.preferred += sizes.back();
    }
    // A height below the minimum is not squeezed further: two cells of minimum 40 with spacing 8
    // need 88, so at height 60 they still share 80 and run past the end.
    const float available = std::max(height, out.minimum) - gaps;
    float sum = 0;
    for (float s : sizes)
        sum += s;
    if (available != sum)
        share(cells, sizes, available - sum);
    float y = 0;
    for (float s : sizes) {
        out.ys.push_back(y);
        out.heights.push_back(s);
        y += s + spacing;
    }
    return out;
}

// The floor holds up to a base of about 15.4; base 16 gives 112.
float reminder_row_height(float base) { return std::max(108.0f, 7.0f * base); }

float checklist_height(float base) { return std::max(190.0f, 15.0f * base); }

QVariantMap StackMath::solve(const QVariantList& cells, double height, double spacing)
{
    std::vector<StackCell> in;
    in.reserve(static_cast<std::size_t>(cells.size()));
    for (const QVariant& v : cells) {
        const QVariantMap m = v.toMap();
        StackCell c;
        c.minimum = m.value(QStringLiteral("minimum")).toFloat();
        c.preferred = m.value(QStringLiteral("preferred")).toFloat();
        const QVariant maximum = m.value(QStringLiteral("maximum"));
        // A missing or negative maximum means no limit, while 0 is a real limit. The other keys
        // read as 0 when missing.
        c.maximum = maximum.isValid() && maximum.toFloat() >= 0 ? maximum.toFloat() : kUnbounded;
        c.stretch = m.value(QStringLiteral("stretch")).toFloat();
        in.push_back(c);
    }
    const StackPlacement p = solve_stack(in, static_cast<float>(height), static_cast<float>(spacing));
    QVariantList ys;
    QVariantList heights;
    for (std::size_t i = 0; i < p.ys.size(); ++i) {
        ys.append(static_cast<double>(p.ys[i]));
        heights.append(static_cast<double>(p.heights[i]));
    }
    return {{QStringLiteral("ys"), ys},
            {QStringLiteral("heights"), heights},
            {QStringLiteral("minimum"), static_cast<double>(p.minimum)},
            {QStringLiteral("preferred"), static_cast<double>(p.preferred)}};
}

}  // namespace pelvo::widgets
