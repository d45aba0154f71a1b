#include "main/handover/handover_preview_model.h"

#include <limits>

namespace pelvo {

void HandoverPreviewModel::setDocument(std::shared_ptr<const HandoverText> document)
{
    if (document == m_document)
        return;
    const int before = rowCount();
    beginResetModel();
    m_document = std::move(document);
    endResetModel();
    if (rowCount() != before)
        emit countChanged();
}

int HandoverPreviewModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !m_document)
        return 0;
    // Far more lines than a document of the inventory's limits holds.
    constexpr std::size_t most = static_cast<std::size_t>(std::numeric_limits<int>::max());
    return static_cast<int>(std::min(m_document->line_count(), most));
}

QVariant HandoverPreviewModel::data(const QModelIndex& index, int role) const
{
    if (!m_document || index.parent().isValid() || index.row() < 0 || index.row() >= rowCount())
        return {};
    if (role != LineTextRole && role != Qt::DisplayRole)
        return {};
    const std::string_view line = m_document->line(static_cast<std::size_t>(index.row()));
    return QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
}

QHash<int, QByteArray> HandoverPreviewModel::roleNames() const
{
    return {{LineTextRole, "lineText"}, {Qt::DisplayRole, "display"}};
}

}  // namespace pelvo
