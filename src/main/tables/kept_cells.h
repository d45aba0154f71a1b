#pragma once

// A row of a table a page keeps (the records page's prepared list, the
// directory's summaries): the table, shared with the page and kept alive by
// the row, and a place in it. Its cells become Qt strings only when a view
// asks for them.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "main/window/qt_text.h"
#include "main/window/row_list_model.h"
#include "main/window/rows.h"

namespace pelvo {

// How a kept table reads as grid cells; each table says so beside its rows:
//   static constexpr std::size_t kColumns;
//   static Row row(const Table&, std::uint32_t index);      // a cheap view
//   static std::string_view cell(const Row&, std::size_t column);
template <class Table>
struct GridCellsOf;

template <class Table>
struct KeptCells {
    using Of = GridCellsOf<Table>;

    std::shared_ptr<const Table> table;
    std::uint32_t index = 0;

    [[nodiscard]] qsizetype size() const { return table ? static_cast<qsizetype>(Of::kColumns) : 0; }
    // Empty outside the row, as QStringList::value.
    [[nodiscard]] QString value(qsizetype column) const
    {
        if (!table || column < 0 || column >= size())
            return {};
        return to_qstring(Of::cell(Of::row(*table, index), static_cast<std::size_t>(column)));
    }
    [[nodiscard]] QStringList list() const
    {
        QStringList out;
        if (!table)
            return out;
        const auto row = Of::row(*table, index);
        out.reserve(size());
        for (std::size_t c = 0; c < Of::kColumns; ++c)
            out.append(to_qstring(Of::cell(row, c)));
        return out;
    }
    operator QStringList() const { return list(); }  // NOLINT: reads as the cell list it stands for

    // The same place of the same table, or cells that read alike.
    [[nodiscard]] bool same_cells(const KeptCells& other) const
    {
        if (table == other.table && index == other.index)
            return true;
        if (!table || !other.table)
            return !table && !other.table;
        const auto a = Of::row(*table, index);
        const auto b = Of::row(*other.table, other.index);
        for (std::size_t c = 0; c < Of::kColumns; ++c)
            if (Of::cell(a, c) != Of::cell(b, c))
                return false;
        return true;
    }
};

// One line of a kept table's grid: its id and its cells.
template <class Table>
struct KeptGridRow {
    qint64 id = 0;
    KeptCells<Table> cells;

    // The plain grid row it shows (copying a table, tests).
    operator GridRow() const { return {id, cells.list()}; }  // NOLINT: the same row in its owned form
};

template <class Table>
struct RowTraits<KeptGridRow<Table>> {
    enum Field { RowId, Cells };
    static std::span<const char* const> roles()
    {
        static constexpr std::array<const char*, 2> kRoles{"rowId", "cells"};
        return kRoles;
    }
    static QVariant value(const KeptGridRow<Table>& row, int field)
    {
        return field == RowId ? QVariant::fromValue(row.id) : QVariant::fromValue(row.cells.list());
    }
    static bool same(const KeptGridRow<Table>& a, const KeptGridRow<Table>& b, int field)
    {
        return field == RowId ? a.id == b.id : a.cells.same_cells(b.cells);
    }
};

}  // namespace pelvo
