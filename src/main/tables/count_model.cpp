#include "main/tables/count_model.h"

#include <algorithm>

namespace pelvo {

void CountModel::setCount(int count)
{
    count = std::max(count, 0);
    if (count == m_count)
        return;
    if (count > m_count) {
        beginInsertRows({}, m_count, count - 1);
        m_count = count;
        endInsertRows();
    } else {
        beginRemoveRows({}, count, m_count - 1);
        m_count = count;
        endRemoveRows();
    }
    emit countChanged();
}

int CountModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_count;
}

QVariant CountModel::data(const QModelIndex&, int) const
{
    return {};
}

}  // namespace pelvo
