#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <span>
#include <type_traits>
#include <utility>
#include <variant>

namespace pelvo {

// One field of a row record as a model role.
template <class Row>
using RowMember = std::variant<int Row::*, qint64 Row::*, bool Row::*, double Row::*, QString Row::*, QStringList Row::*, QList<qreal> Row::*>;

template <class Row>
struct RowField {
    const char* role;  // QML role name (lowerCamel; the record id is "rowId")
    RowMember<Row> member;
};

// Each row type specialises this with `static std::span<const RowField<Row>> fields()`.
template <class Row>
struct RowTraits;

// What identifies a row across updates: its id, else its key, else its label.
template <class Row>
auto row_identity(const Row& row)
{
    if constexpr (requires { row.id; })
        return row.id;
    else if constexpr (requires { row.key; })
        return row.key;
    else
        return row.label;
}

// The QML-facing part of every row list: a list model with a row count.
class RowListModelBase : public QAbstractListModel {
    Q_OBJECT
    QML_NAMED_ELEMENT(RowListModel)
    QML_UNCREATABLE("owned by the window")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    using QAbstractListModel::QAbstractListModel;
    [[nodiscard]] int count() const { return rowCount(); }

signals:
    void countChanged();
};

// A list of row records keyed by id, shared by the controller and the
// window. A new search, filter or sort replaces the rows wholesale (model
// reset); everything else goes through syncRows or the single-row edits.
template <class Row>
class RowListModel final : public RowListModelBase {
public:
    static constexpr int kFirstRole = Qt::UserRole + 1;

    explicit RowListModel(QObject* parent) : RowListModelBase(parent) {}

    [[nodiscard]] const QList<Row>& rows() const { return m_rows; }
    [[nodiscard]] int size() const { return static_cast<int>(m_rows.size()); }
    [[nodiscard]] const Row& at(int i) const { return m_rows.at(i); }

    void resetRows(QList<Row> rows)
    {
        const int before = size();
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
        if (before != size())
            emit countChanged();
    }

    void clear() { resetRows({}); }

    // Brings the list to `rows`, matched by id: rows gone are removed, new
    // ones inserted, changed ones report the roles that changed. Rows that
    // stay keep their place, so a view keeps its scroll position and focus.
    // When the rows that stay come in another order, or an id repeats, the
    // list is reset instead.
    void syncRows(QList<Row> rows)
    {
        using Key = decltype(row_identity(std::declval<const Row&>()));
        QHash<Key, qsizetype> next;
        next.reserve(rows.size());
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (next.contains(row_identity(rows[i]))) {
                resetRows(std::move(rows));
                return;
            }
            next.insert(row_identity(rows[i]), i);
        }
        QHash<Key, qsizetype> kept;
        kept.reserve(m_rows.size());
        qsizetype last = -1;
        for (qsizetype i = 0; i < m_rows.size(); ++i) {
            const auto at = next.constFind(row_identity(m_rows[i]));
            if (at == next.constEnd())
                continue;
            if (*at < last || kept.contains(row_identity(m_rows[i]))) {
                resetRows(std::move(rows));
                return;
            }
            last = *at;
            kept.insert(row_identity(m_rows[i]), i);
        }

        const int before = size();
        for (qsizetype end = m_rows.size() - 1; end >= 0;) {
            if (kept.contains(row_identity(m_rows[end]))) {
                --end;
                continue;
            }
            qsizetype first = end;
            while (first > 0 && !kept.contains(row_identity(m_rows[first - 1])))
                --first;
            beginRemoveRows({}, static_cast<int>(first), static_cast<int>(end));
            m_rows.remove(first, end - first + 1);
            endRemoveRows();
            end = first - 1;
        }
        for (qsizetype i = 0; i < rows.size();) {
            if (kept.contains(row_identity(rows[i]))) {
                updateRow(static_cast<int>(i), std::move(rows[i]));
                ++i;
                continue;
            }
            qsizetype end = i;
            while (end < rows.size() && !kept.contains(row_identity(rows[end])))
                ++end;
            beginInsertRows({}, static_cast<int>(i), static_cast<int>(end - 1));
            for (qsizetype k = i; k < end; ++k)
                m_rows.insert(k, std::move(rows[k]));
            endInsertRows();
            i = end;
        }
        if (before != size())
            emit countChanged();
    }

    // Replaces one row; every role of it may have changed.
    void setRow(int i, Row row)
    {
        if (i < 0 || i >= size())
            return;
        m_rows[i] = std::move(row);
        const QModelIndex ix = index(i);
        emit dataChanged(ix, ix);
    }

    void append(Row row)
    {
        const int at = size();
        beginInsertRows({}, at, at);
        m_rows.append(std::move(row));
        endInsertRows();
        emit countChanged();
    }

    void removeAt(int i)
    {
        if (i < 0 || i >= size())
            return;
        beginRemoveRows({}, i, i);
        m_rows.removeAt(i);
        endRemoveRows();
        emit countChanged();
    }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : size(); }

    QVariant data(const QModelIndex& ix, int role) const override
    {
        const auto* field = fieldFor(ix, role);
        if (!field)
            return {};
        const Row& row = m_rows.at(ix.row());
        return std::visit([&](auto member) { return QVariant::fromValue(row.*member); }, field->member);
    }

    // QML delegates write editable lists (ticked choices) through here.
    bool setData(const QModelIndex& ix, const QVariant& value, int role) override
    {
        const auto* field = fieldFor(ix, role);
        if (!field)
            return false;
        Row& row = m_rows[ix.row()];
        const bool changed = std::visit(
            [&](auto member) {
                using T = std::remove_reference_t<decltype(row.*member)>;
                if (!value.canConvert<T>())
                    return false;
                T v = value.value<T>();
                if (row.*member == v)
                    return false;
                row.*member = std::move(v);
                return true;
            },
            field->member);
        if (changed)
            emit dataChanged(ix, ix, {role});
        return changed;
    }

    Qt::ItemFlags flags(const QModelIndex& ix) const override
    {
        return ix.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable : Qt::NoItemFlags;
    }

    QHash<int, QByteArray> roleNames() const override
    {
        QHash<int, QByteArray> names;
        int role = kFirstRole;
        for (const auto& f : RowTraits<Row>::fields())
            names.insert(role++, QByteArray(f.role));
        return names;
    }

    // The role number of a field, for tests and sort helpers; -1 if unknown.
    static int roleOf(const char* name)
    {
        int role = kFirstRole;
        for (const auto& f : RowTraits<Row>::fields()) {
            if (qstrcmp(f.role, name) == 0)
                return role;
            ++role;
        }
        return -1;
    }

private:
    // Replaces one row and reports only the roles whose value changed.
    void updateRow(int i, Row row)
    {
        QList<int> changed;
        int role = kFirstRole;
        for (const auto& f : RowTraits<Row>::fields()) {
            if (std::visit([&](auto member) { return !(m_rows[i].*member == row.*member); }, f.member))
                changed.append(role);
            ++role;
        }
        if (changed.isEmpty())
            return;
        m_rows[i] = std::move(row);
        const QModelIndex ix = index(i);
        emit dataChanged(ix, ix, changed);
    }

    const RowField<Row>* fieldFor(const QModelIndex& ix, int role) const
    {
        if (!ix.isValid() || ix.row() >= size())
            return nullptr;
        const auto fields = RowTraits<Row>::fields();
        const int i = role - kFirstRole;
        if (i < 0 || i >= static_cast<int>(fields.size()))
            return nullptr;
        return &fields[static_cast<std::size_t>(i)];
    }

    QList<Row> m_rows;
};

}  // namespace pelvo
