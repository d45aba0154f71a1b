#pragma once

#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <QString>

namespace pelvo {

// The rules of the sortable column headers, the table cells and the tag
// filter popup, for QML. Stateless; registered as the singleton TableRules.
class TableRules final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    enum SortState { NotSorted = 0, SortedAscending = 1, SortedDescending = 2 };
    Q_ENUM(SortState)

    using QObject::QObject;
    Q_DISABLE_COPY_MOVE(TableRules)

    Q_INVOKABLE static int sortState(int current, int ascending, int descending);
    // The sort code a click asks for; -1 for a column that cannot be sorted.
    Q_INVOKABLE static int sortRequest(int current, int ascending, int descending);
    Q_INVOKABLE static QString sortLabel(const QString& caption, int current, int ascending, int descending);
    Q_INVOKABLE static QString sortHint(int current, int ascending, int descending);
    Q_INVOKABLE static QString headerDescription(int ascending);
    Q_INVOKABLE static QString cellLabel(const QString& caption, const QString& value);
    Q_INVOKABLE static double tagPopupHeight(int tagCount);
    // How many cells of a row to make; see servers::made_cell_count.
    Q_INVOKABLE static int madeCellCount(const QList<double>& widths, double viewRight, int lastFocused);
    // The built-in headers' captions by width slot, as "Fit columns" measures them.
    Q_INVOKABLE static QString serverCaption(int slot);
    Q_INVOKABLE static QString siteCaption(int slot);
};

}  // namespace pelvo
