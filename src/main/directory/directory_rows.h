#pragma once

// The rows of the asset directory's table: a position in the kept summary
// table (shared with it, which the row keeps alive) whose cells become Qt
// strings only when a view asks for them.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "main/tables/kept_cells.h"
#include "workspace/asset_directory.h"
#include "workspace/summary_table.h"

namespace pelvo {

template <>
struct GridCellsOf<SummaryTable> {
    static constexpr std::size_t kColumns = kDirectoryColumns;
    static AssetSummaryView row(const SummaryTable& table, std::uint32_t index) { return table[index]; }
    static std::string_view cell(const AssetSummaryView& s, std::size_t column) { return directory_cell(s, column); }
};

using DirectoryCells = KeptCells<SummaryTable>;

// One line of the directory table: its grid id and its seven cells.
using DirectoryGridRow = KeptGridRow<SummaryTable>;

}  // namespace pelvo
