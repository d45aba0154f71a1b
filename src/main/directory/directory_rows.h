#pragma once

// The rows of the asset directory's table: a position in the kept summary
// table (shared with it, which the row keeps alive) whose cells become Qt
// strings only when a view asks for them.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <memory>
#include <span>

#include "main/window/row_list_model.h"
#include "main/window/rows.h"
#include "workspace/summary_table.h"

namespace pelvo {

struct DirectoryCells {
    std::shared_ptr<const SummaryTable> table;
    std::uint32_t index = 0;

    [[nodiscard]] qsizetype size() const;
    // Empty outside the row, as QStringList::value.
    [[nodiscard]] QString value(qsizetype column) const;
    [[nodiscard]] QStringList list() const;
    operator QStringList() const { return list(); }  // NOLINT: reads as the cell list it stands for
};

// One line of the directory table: its grid id and its seven cells.
struct DirectoryGridRow {
    qint64 id = 0;
    DirectoryCells cells;

    // The plain grid row it shows (copying a table, tests).
    operator GridRow() const { return {id, cells.list()}; }  // NOLINT: the same row in its owned form
};

template <>
struct RowTraits<DirectoryGridRow> {
    enum Field { RowId, Cells };
    static std::span<const char* const> roles();
    static QVariant value(const DirectoryGridRow& row, int field);
    static bool same(const DirectoryGridRow& a, const DirectoryGridRow& b, int field);
};

}  // namespace pelvo
