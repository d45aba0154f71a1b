#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <algorithm>
#include <concepts>
#include <span>
#include <vector>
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

// Each row type specialises this with `static std::span<const RowField<Row>> fields()`,
// or, for rows whose values are made when a view asks (ComputedRoles), with
// `roles()` (the role names in order), `value(row, i)` and `same(a, b, i)`.
template <class Row>
struct RowTraits;

template <class Row>
concept ComputedRoles = requires(const Row& r) {
    { RowTraits<Row>::roles() } -> std::convertible_to<std::span<const char* const>>;
    { RowTraits<Row>::value(r, 0) } -> std::same_as<QVariant>;
    { RowTraits<Row>::same(r, r, 0) } -> std::same_as<bool>;
};

// The role names of a row type, in role order.
template <class Row>
std::vector<const char*> row_role_names()
{
    std::vector<const char*> names;
    if constexpr (ComputedRoles<Row>) {
        for (const char* n : RowTraits<Row>::roles())
            names.push_back(n);
    } else {
        for (const auto& f : RowTraits<Row>::fields())
            names.push_back(f.role);
    }
    return names;
}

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
// window. Updates go through syncRows (matched by id) or the single-row
// edits; a reset only replaces a whole set that cannot be matched.
template <class Row>
class RowListModel final : public RowListModelBase {
public:
    static constexpr int kFirstRole = Qt::UserRole + 1;

    explicit RowListModel(QObject* parent) : RowListModelBase(parent) {}

    [[nodiscard]] const QList<Row>& rows() const { return m_rows; }
    [[nodiscard]] int size() const { return static_cast<int>(m_rows.size() - m_gapLen); }
    [[nodiscard]] const Row& at(int i) const { return m_rows.at(physical(i)); }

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

    // Brings the list to `rows`, matched by id: rows gone are removed and
    // new ones inserted, in ranges; rows that stay report the roles that
    // changed, and when they come in another order they are moved with one
    // layout change. So a view keeps its rows, scroll position and focus.
    // Only a repeated id resets the list.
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
        // The new place of each current row (-1: gone), and whether the rows
        // that stay keep their order.
        std::vector<qsizetype> target(static_cast<std::size_t>(m_rows.size()), -1);
        std::vector<bool> stays(static_cast<std::size_t>(rows.size()), false);
        bool ordered = true;
        qsizetype last = -1;
        for (qsizetype i = 0; i < m_rows.size(); ++i) {
            const auto at = next.constFind(row_identity(m_rows[i]));
            if (at == next.constEnd())
                continue;
            if (stays[static_cast<std::size_t>(*at)]) {  // a repeated id among the current rows
                resetRows(std::move(rows));
                return;
            }
            stays[static_cast<std::size_t>(*at)] = true;
            target[static_cast<std::size_t>(i)] = *at;
            ordered = ordered && *at > last;
            last = *at;
        }

        const int before = size();
        removeGoneRows(target);
        if (!ordered)
            reorderRows(target);
        insertAndUpdateRows(std::move(rows), stays);
        if (before != size())
            emit countChanged();
    }

    // A narrower or wider pick of rows the caller knows unchanged (a filter
    // over one read, in one order): the rows whose `keep` entry is false go,
    // and the rows of `next` whose `stays` entry is false come in at their
    // places; the other entries of `next` stand for the kept rows, in order,
    // and are not read. Ranges as syncRows, without comparing the rows that
    // stay. False, and nothing done, when the lengths do not fit the list.
    bool pickRows(const std::vector<bool>& keep, QList<Row> next, const std::vector<bool>& stays)
    {
        if (keep.size() != static_cast<std::size_t>(size()) || stays.size() != static_cast<std::size_t>(next.size()) ||
            std::count(keep.begin(), keep.end(), true) != std::count(stays.begin(), stays.end(), true))
            return false;
        std::vector<qsizetype> target(keep.size(), -1);
        for (std::size_t i = 0; i < keep.size(); ++i)
            if (keep[i])
                target[i] = static_cast<qsizetype>(i);
        const int before = size();
        removeGoneRows(target);
        insertAndUpdateRows(std::move(next), stays, false);
        if (before != size())
            emit countChanged();
        return true;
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
        const int field = fieldFor(ix, role);
        if (field < 0)
            return {};
        const Row& row = m_rows.at(physical(ix.row()));
        if constexpr (ComputedRoles<Row>) {
            return RowTraits<Row>::value(row, field);
        } else {
            const auto& member = RowTraits<Row>::fields()[static_cast<std::size_t>(field)].member;
            return std::visit([&](auto m) { return QVariant::fromValue(row.*m); }, member);
        }
    }

    // QML delegates write editable lists (ticked choices) through here.
    bool setData(const QModelIndex& ix, const QVariant& value, int role) override
    {
        if constexpr (ComputedRoles<Row>) {
            return false;
        } else {
            return setField(ix, value, role);
        }
    }

    Qt::ItemFlags flags(const QModelIndex& ix) const override
    {
        if (!ix.isValid())
            return Qt::NoItemFlags;
        if constexpr (ComputedRoles<Row>)
            return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        else
            return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
    }

    QHash<int, QByteArray> roleNames() const override
    {
        QHash<int, QByteArray> names;
        int role = kFirstRole;
        for (const char* n : row_role_names<Row>())
            names.insert(role++, QByteArray(n));
        return names;
    }

    // The role number of a field, for tests and sort helpers; -1 if unknown.
    static int roleOf(const char* name)
    {
        int role = kFirstRole;
        for (const char* n : row_role_names<Row>()) {
            if (qstrcmp(n, name) == 0)
                return role;
            ++role;
        }
        return -1;
    }

private:
    bool setField(const QModelIndex& ix, const QVariant& value, int role)
    {
        const int i = fieldFor(ix, role);
        if (i < 0)
            return false;
        const auto* field = &RowTraits<Row>::fields()[static_cast<std::size_t>(i)];
        Row& row = m_rows[physical(ix.row())];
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

    // While syncRows runs, m_rows holds a gap of m_gapLen unused rows at
    // m_gapStart, so that each row is moved once however many ranges come
    // and go; the rows a view sees are the ones around the gap.
    [[nodiscard]] qsizetype physical(qsizetype i) const { return i < m_gapStart ? i : i + m_gapLen; }

    // The rows whose target is -1 go, in ranges from the last one up.
    void removeGoneRows(const std::vector<qsizetype>& target)
    {
        m_gapStart = m_rows.size();
        m_gapLen = 0;
        while (m_gapStart > 0) {
            const qsizetype end = m_gapStart - 1;
            if (target[static_cast<std::size_t>(end)] >= 0) {
                if (m_gapLen > 0)
                    m_rows[end + m_gapLen] = std::move(m_rows[end]);
                --m_gapStart;
                continue;
            }
            qsizetype first = end;
            while (first > 0 && target[static_cast<std::size_t>(first - 1)] < 0)
                --first;
            beginRemoveRows({}, static_cast<int>(first), static_cast<int>(end));
            for (qsizetype k = first; k <= end; ++k)
                m_rows[k] = Row{};
            m_gapLen += end - first + 1;
            m_gapStart = first;
            endRemoveRows();
        }
        m_rows.remove(0, m_gapLen);
        m_gapLen = 0;
    }

    // The rows that stay, in their new order, with one layout change.
    void reorderRows(const std::vector<qsizetype>& target)
    {
        std::vector<qsizetype> kept;  // new places of the staying rows, as they stand
        for (qsizetype t : target)
            if (t >= 0)
                kept.push_back(t);
        std::vector<qsizetype> byPlace(kept.size());
        for (std::size_t i = 0; i < byPlace.size(); ++i)
            byPlace[i] = static_cast<qsizetype>(i);
        std::sort(byPlace.begin(), byPlace.end(), [&](qsizetype a, qsizetype b) {
            return kept[static_cast<std::size_t>(a)] < kept[static_cast<std::size_t>(b)];
        });
        std::vector<int> rank(kept.size());
        for (std::size_t r = 0; r < byPlace.size(); ++r)
            rank[static_cast<std::size_t>(byPlace[r])] = static_cast<int>(r);

        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        QList<Row> moved(m_rows.size());
        for (qsizetype i = 0; i < m_rows.size(); ++i)
            moved[rank[static_cast<std::size_t>(i)]] = std::move(m_rows[i]);
        m_rows = std::move(moved);
        const QModelIndexList from = persistentIndexList();
        QModelIndexList to;
        to.reserve(from.size());
        for (const QModelIndex& ix : from)
            to.append(index(rank[static_cast<std::size_t>(ix.row())], ix.column()));
        changePersistentIndexList(from, to);
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }

    // The staying rows (in `rows`' order by now) take their new values
    // (unless `update` is false); the others are inserted in ranges from the top.
    void insertAndUpdateRows(QList<Row> rows, const std::vector<bool>& stays, bool update = true)
    {
        const qsizetype added = rows.size() - m_rows.size();
        m_rows.insert(0, added, Row{});
        m_gapStart = 0;
        m_gapLen = added;
        for (qsizetype i = 0; i < rows.size();) {
            if (stays[static_cast<std::size_t>(i)]) {
                if (m_gapLen > 0)
                    m_rows[m_gapStart] = std::move(m_rows[m_gapStart + m_gapLen]);
                ++m_gapStart;
                if (update)
                    updateRow(static_cast<int>(i), std::move(rows[i]));
                ++i;
                continue;
            }
            qsizetype end = i;
            while (end < rows.size() && !stays[static_cast<std::size_t>(end)])
                ++end;
            beginInsertRows({}, static_cast<int>(i), static_cast<int>(end - 1));
            for (qsizetype k = i; k < end; ++k) {
                m_rows[m_gapStart++] = std::move(rows[k]);
                --m_gapLen;
            }
            endInsertRows();
            i = end;
        }
        m_gapStart = 0;
        m_gapLen = 0;
    }

    // Replaces one row and reports only the roles whose value changed.
    void updateRow(int i, Row row)
    {
        Row& current = m_rows[physical(i)];
        QList<int> changed;
        if constexpr (ComputedRoles<Row>) {
            const int n = static_cast<int>(RowTraits<Row>::roles().size());
            for (int f = 0; f < n; ++f)
                if (!RowTraits<Row>::same(current, row, f))
                    changed.append(kFirstRole + f);
        } else {
            int role = kFirstRole;
            for (const auto& f : RowTraits<Row>::fields()) {
                if (std::visit([&](auto member) { return !(current.*member == row.*member); }, f.member))
                    changed.append(role);
                ++role;
            }
        }
        if (changed.isEmpty())
            return;
        current = std::move(row);
        const QModelIndex ix = index(i);
        emit dataChanged(ix, ix, changed);
    }

    // The field index of a role on a valid row, else -1.
    int fieldFor(const QModelIndex& ix, int role) const
    {
        if (!ix.isValid() || ix.row() >= size())
            return -1;
        std::size_t count = 0;
        if constexpr (ComputedRoles<Row>)
            count = RowTraits<Row>::roles().size();
        else
            count = RowTraits<Row>::fields().size();
        const int i = role - kFirstRole;
        return i < 0 || i >= static_cast<int>(count) ? -1 : i;
    }

    QList<Row> m_rows;
    qsizetype m_gapStart = 0;
    qsizetype m_gapLen = 0;
};

}  // namespace pelvo
