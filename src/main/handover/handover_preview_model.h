#pragma once

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <string_view>

#include "workspace/handover_review.h"

namespace pelvo {

// The handover document one line per row (role `lineText`), made into text
// only when the view asks for a row: a list view then lays out the lines it
// shows, never the whole document. The rows share the bytes the file gets.
// A document being built grows at its end, so the lines in sight stay put.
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
    void setDocument(std::shared_ptr<HandoverText> document);
    // More of the document: rows for its new lines after the others. Needs
    // a document.
    void append(std::string_view piece);
    [[nodiscard]] std::shared_ptr<const HandoverText> document() const { return m_document; }
    [[nodiscard]] int count() const { return rowCount(); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    // The document's lines, as far as the view has been told of them.
    [[nodiscard]] int linesOf(const HandoverText* document) const;

    std::shared_ptr<HandoverText> m_document;
    int m_rows = 0;
};

}  // namespace pelvo
