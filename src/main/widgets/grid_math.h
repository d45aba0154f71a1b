#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

// The grid arithmetic for QML: a stateless singleton whose invokables take
// the grid's lists as given by QML (arrays or list properties).
namespace pelvo::widgets {

class GridMath final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_DISABLE_COPY_MOVE(GridMath)

public:
    using QObject::QObject;

    Q_INVOKABLE static double baseFontSize(int step);
    Q_INVOKABLE static double headerHeight(double base);
    Q_INVOKABLE static double rowHeight(double base);

    // { widths: [9 lengths], minimums: [9], minColumnsWidth, totalWeight, columnsWidth }
    Q_INVOKABLE static QVariantMap columnLayout(const QVariant& titles, const QVariant& visible, const QVariant& weights,
                                                const QVariant& stored, bool fit, double gridWidth, double base);
    Q_INVOKABLE static bool nextSortDescending(int sortColumn, bool descending, int columnIndex);
    // A stored sort code (column * 2, plus 1 when descending; negative:
    // unsorted) as a key and back, for grids whose owner keeps the code.
    Q_INVOKABLE static int sortCodeColumn(int code);
    Q_INVOKABLE static bool sortCodeDescending(int code);
    Q_INVOKABLE static int sortCode(int column, bool descending);
    Q_INVOKABLE static double resizeWidth(double startWidth, double pointerTravel);

    Q_INVOKABLE static double thumbLength(double track, double page, double maximum);
    Q_INVOKABLE static double thumbPosition(double track, double page, double maximum, double value);
    Q_INVOKABLE static double dragValue(double track, double page, double maximum, double startValue,
                                        double pointerTravel);
    // The new value, or -1 when the delta is too small to act on.
    Q_INVOKABLE static double wheelValue(double value, double delta, double maximum);
    Q_INVOKABLE static double arrowValue(double value, int direction, double maximum);
};

}  // namespace pelvo::widgets
