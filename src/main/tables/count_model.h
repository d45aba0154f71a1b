#pragma once

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

namespace pelvo {

// A list of `count` empty rows for a Repeater that makes the first `count`
// of something. Unlike a number as the model, a new count adds or removes
// rows at the end only: the items already made stay, with their focus. Not
// final: QML makes it.
class CountModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int count READ count WRITE setCount NOTIFY countChanged)

public:
    using QAbstractListModel::QAbstractListModel;
    Q_DISABLE_COPY_MOVE(CountModel)

    int count() const { return m_count; }
    void setCount(int count);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

signals:
    void countChanged();

private:
    int m_count = 0;
};

}  // namespace pelvo
