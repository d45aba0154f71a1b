/*
 * Turns the directory table's kept cells into Qt values and tells whether two rows show the same
 * thing. A row holds only a table pointer and an index, and its strings are made when value or
 * list asks for them.
 */
#include "main/directory/directory_rows.h"

#include <array>

#include "main/window/qt_text.h"
#include "workspace/asset_directory.h"

namespace pelvo {

qsizetype DirectoryCells::size() const { return table ? static_cast<qsizetype>(kDirectoryColumns) : 0; }

QString DirectoryCells::value(qsizetype column) const
{
    // Checked while the column is still signed: cast to size_t, -1 would become a huge index.
    if (!table || column < 0 || column >= size())
        return {};
    return to_qstring(directory_cell((*table)[index], static_cast<std::size_t>(column)));
}

QStringList DirectoryCells::list() const
{
    QStringList out;
    out.reserve(size());
    for (qsizetype c = 0; c < size(); ++c)
        out.append(value(c));
    return out;
}

std::span<const char* const> RowTraits<DirectoryGridRow>::roles()
{
    static const std::array<const char*, 2> kRoles{"rowId", "cells"};
    return kRoles;
}

QVariant RowTraits<DirectoryGridRow>::value(const DirectoryGridRow& row, int field)
{
    return field == RowId ? QVariant::fromValue(row.id) : QVariant::fromValue(row.cells.list());
}

bool RowTraits<DirectoryGridRow>::same(const DirectoryGridRow& a, const DirectoryGridRow& b, int field)
{
    if (field == RowId)
        return a.id == b.id;
    const DirectoryCells& x = a.cells;
    const DirectoryCells& y = b.cells;
    // The same table and index mean the same cells, so no text is compared. Otherwise rows from
    // different tables still match when all their cells read alike.
    if (x.table == y.table && x.index == y.index)
        return true;
    if (!x.table || !y.table)
        return !x.table && !y.table;
    const AssetSummaryView s = (*x.table)[x.index];
    const AssetSummaryView t = (*y.table)[y.index];
    for (std::size_t c = 0; c < kDirectoryColumns; ++c)
        if (directory_cell(s, c) != directory_cell(t, c))
            return false;
    return true;
}

}  // namespace pelvo
