#pragma once

// The rows of the asset directory's table: each row owns a copy of its seven
// cells and makes Qt strings of them only when a view asks.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "main/tables/kept_cells.h"
#include "main/window/row_list_model.h"
#include "workspace/asset_directory.h"
#include "workspace/asset_summaries.h"

namespace pelvo {

struct DirectoryRowCells {
    std::array<std::string, kDirectoryColumns> cells;

    static std::shared_ptr<const DirectoryRowCells> of(const AssetSummary& s)
    {
        auto row = std::make_shared<DirectoryRowCells>();
        for (std::size_t c = 0; c < kDirectoryColumns; ++c)
            row->cells[c] = directory_cell(s, c);
        return row;
    }
    [[nodiscard]] std::string_view cell(std::size_t column) const
    {
        return column < kDirectoryColumns ? std::string_view(cells[column]) : std::string_view();
    }
};

template <>
struct GridCellsOf<DirectoryRowCells> {
    static constexpr std::size_t kColumns = kDirectoryColumns;
    // A pointer, so reading a row copies nothing.
    static const DirectoryRowCells* row(const DirectoryRowCells& cells, std::uint32_t) { return &cells; }
    static std::string_view cell(const DirectoryRowCells* cells, std::size_t column) { return cells->cell(column); }
};

using DirectoryCells = KeptCells<DirectoryRowCells>;

// One line of the directory table: its grid id and its seven cells.
using DirectoryGridRow = KeptGridRow<DirectoryRowCells>;

// Rows of a list the user did not re-query keep their place; a new search,
// filter or sort, or another asset in the panel, starts the list over.
template <class Row>
void publish(RowListModel<Row>& model, QList<Row> rows, bool newView)
{
    if (newView || model.size() == 0)
        model.resetRows(std::move(rows));
    else
        model.syncRows(std::move(rows));
}

}  // namespace pelvo
