#pragma once

// Generic grid rows (an id and cell texts) and the one order every generic
// grid uses when a column header is clicked.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/grid_sort_key.h"

namespace pelvo {

struct GridRowData {
    std::vector<std::string> cells;
    std::int64_t id = 0;

    bool operator==(const GridRowData&) const = default;
};

// Ids beyond the 32-bit range show as the largest 32-bit id.
std::int32_t clamp_row_id(std::int64_t id);

// Columns a generic grid sorts by: 0 to 8.
inline constexpr int kGridSortColumns = 9;

// The grid header's sort choice for a key (column x 2, plus 1 descending),
// and back; a choice that names no column gives no key.
int grid_sort_choice(GridSortKey key);
std::optional<GridSortKey> grid_sort_key(std::int64_t choice);

// Three-way comparison of two rows under a key: the cells of the column
// (empty when missing) by sorting::compare_grid_cells (unsigned 32-bit
// decimals as numbers, other texts by their Unicode lower-case form),
// reversed when descending; equal cells order by id ascending in both
// directions.
int compare_grid_cells(GridSortKey key, const GridRowData& a, const GridRowData& b);

}  // namespace pelvo
