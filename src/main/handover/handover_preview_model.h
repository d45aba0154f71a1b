#pragma once

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include "workspace/handover_review.h"

namespace pelvo {

// The handover document one line per row (role `lineText`), made into text
// only when the view asks for a row: a list view then lays out the lines it
// shows, never the whole document. The rows share the bytes the file gets.
class HandoverPreviewModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the handover controller")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { LineTextRole = Qt::UserRole + 1 };

    using QAbstractListModel::QAbstractListModel;
    Q_DISABLE_COPY_MOVE(HandoverPreviewModel)

    // A new document (none: no rows); the view starts again from the top.
    void setDocument(std::shared_ptr<const HandoverText> document);
    [[nodiscard]] const std::shared_ptr<const HandoverText>& document() const { return m_document; }
    [[nodiscard]] int count() const { return rowCount(); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    std::shared_ptr<const HandoverText> m_document;
};

}  // namespace pelvo
