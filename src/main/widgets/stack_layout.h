#pragma once

// A vertical stack of cells with fixed spacing that fills a given height:
// every cell starts at its preferred height, surplus goes to the cells that
// may grow and a deficit is taken from those that may shrink, both in
// proportion to their stretch. The overview panel's QML only places what
// this computes.

#include <QObject>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <limits>
#include <span>
#include <vector>

namespace pelvo::widgets {

inline constexpr float kUnbounded = std::numeric_limits<float>::max();

struct StackCell {
    float minimum = 0;
    float preferred = 0;
    float maximum = kUnbounded;
    float stretch = 0;
};

struct StackPlacement {
    std::vector<float> ys;
    std::vector<float> heights;
    float minimum = 0;    // the sum of the minimums and the spacing
    float preferred = 0;  // the sum of the clamped preferred heights and the spacing
};

// The cells laid out in `height` (never below their minimum total).
StackPlacement solve_stack(std::span<const StackCell> cells, float height, float spacing);

// The fixed heights of the overview's parts at a base font size.
float reminder_row_height(float base);  // max(108, 7 x base)
float checklist_height(float base);     // max(190, 15 x base)

class StackMath final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_DISABLE_COPY_MOVE(StackMath)

public:
    using QObject::QObject;

    // cells: [{ minimum, preferred, maximum (absent or negative: unbounded),
    // stretch }]; returns { ys, heights, minimum, preferred }.
    Q_INVOKABLE static QVariantMap solve(const QVariantList& cells, double height, double spacing);
    Q_INVOKABLE static double reminderRowHeight(double base) { return reminder_row_height(static_cast<float>(base)); }
    Q_INVOKABLE static double checklistHeight(double base) { return checklist_height(static_cast<float>(base)); }
};

}  // namespace pelvo::widgets
