/*
 * Backs a list view with a text document that may still be growing. setDocument swaps in another
 * document inside a full model reset, while append extends the current one in place and reports
 * only what moved. m_rows is the count the view has been told of, so it changes only between the
 * begin and end calls that announce it.
 */
#include "main/handover/handover_preview_model.h"

#include <limits>

namespace pelvo {

int HandoverPreviewModel::linesOf(const HandoverText* document) const
{
    if (!document)
        return 0;
    // Far more lines than a document of the inventory's limits holds.
    constexpr std::size_t most = static_cast<std::size_t>(std::numeric_limits<int>::max());
    return static_cast<int>(std::min(document->line_count(), most));
}

void HandoverPreviewModel::setDocument(std::shared_ptr<HandoverText> document)
{
    // Compares pointers, not text: setting the same object again causes no reset.
    if (document == m_document)
        return;
    const int before = m_rows;
    beginResetModel();
    m_document = std::move(document);
    m_rows = linesOf(m_document.get());
    endResetModel();
    if (m_rows != before)
        emit countChanged();
}

void HandoverPreviewModel::append(std::string_view piece)
{
    if (!m_document || piece.empty())
        return;
    const int before = m_rows;
    // The text grows first; the rows follow, each told to the view.
    const bool lastLineOpen = before > 0 && !m_document->bytes.ends_with('\n');
    // If the last row is "ab" with no newline yet, appending "c\n" turns it into "abc", so that
    // row needs dataChanged even when no row is added.
    m_document->append(piece);
    const int after = linesOf(m_document.get());
    if (lastLineOpen)
        emit dataChanged(index(before - 1), index(before - 1));
    if (after <= before)
        return;
    // The last index is inclusive: going from 3 to 5 lines inserts rows 3 to 4.
    beginInsertRows({}, before, after - 1);
    m_rows = after;
    endInsertRows();
    emit countChanged();
}

int HandoverPreviewModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_rows; }

QVariant HandoverPreviewModel::data(const QModelIndex& index, int role) const
{
    // Checked against m_rows, because during append the document may already hold lines not yet
    // announced.
    if (!m_document || index.parent().isValid() || index.row() < 0 || index.row() >= m_rows)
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
