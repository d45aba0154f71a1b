#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The arithmetic of the detail panel's arrow scroll bars, for QML. Offsets
// are viewport offsets: 0 at the start, down to -range at the end.
namespace pelvo::widgets {

class ArrowScrollMath final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_DISABLE_COPY_MOVE(ArrowScrollMath)

public:
    using QObject::QObject;

    // Space the two arrow buttons take from the bar's length.
    static constexpr double kArrowsLength = 32.0;
    static constexpr double kArrowStep = 10.0;

    // Any offset brought between -range and 0 (a negative range counts as 0).
    Q_INVOKABLE static double clampOffset(double offset, double range);
    // One arrow click: towards the start (+1) or the end (-1).
    Q_INVOKABLE static double arrowOffset(double offset, int direction, double range);
    // The offset while dragging: the pointer's travel since the press scaled
    // by range / (bar length - arrows - thumb). A track of no length (or
    // less) cannot move the view: the start offset stays.
    Q_INVOKABLE static double dragOffset(double startOffset, double pointerTravel, double range, double barLength,
                                         double thumbLength);
    // A wheel step, or NaN when the delta is too small to act on (the event
    // then passes on).
    Q_INVOKABLE static double wheelOffset(double offset, double delta, double range);
    // True when the range changed enough since the press to start the drag anew.
    Q_INVOKABLE static bool rangeChanged(double pressRange, double range);
};

}  // namespace pelvo::widgets
