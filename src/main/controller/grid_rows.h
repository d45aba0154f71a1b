#pragma once

// Generic grid rows (an id and cell texts) and the one order every generic
// grid uses when a column header is clicked.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pelvo {

struct GridRowData {
    std::vector<std::string> cells;
    std::int64_t id = 0;

    bool operator==(const GridRowData&) const = default;
};

// Ids beyond the 32-bit range show as the largest 32-bit id.
std::int32_t clamp_row_id(std::int64_t id);

GridRowData grid_row_data(std::int64_t id, std::vector<std::string> cells);

// Highest sort choice `sort-table` accepts: columns 0 to 8, both directions.
inline constexpr std::int64_t kMaxGridSortSpec = 17;

// Three-way comparison of two rows under a sort choice of 0 or more: the cells of
// column choice/2 (empty when missing) by sorting::compare_grid_cells (unsigned
// 32-bit decimals as numbers, other texts by their Unicode lower-case form);
// odd choices reverse that; equal cells order by id ascending in both
// directions.
int compare_grid_cells(std::int64_t spec, const GridRowData& a, const GridRowData& b);

// Stable sort by `compare_grid_cells`; a negative choice keeps the given order.
std::vector<GridRowData> sort_grid_row_data(std::vector<GridRowData> rows, std::int64_t spec);

}  // namespace pelvo
