#include "main/tables/grid_rows.h"

#include <limits>

#include "storage/sort_orders.h"

namespace pelvo {

namespace {

std::string_view cell_at(const GridRowData& row, std::size_t column)
{
    return column < row.cells.size() ? std::string_view(row.cells[column]) : std::string_view();
}

}  // namespace

std::int32_t clamp_row_id(std::int64_t id)
{
    if (id < std::numeric_limits<std::int32_t>::min() || id > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(id);
}

int grid_sort_choice(GridSortKey key) { return key.column * 2 + (key.descending ? 1 : 0); }

std::optional<GridSortKey> grid_sort_key(std::int64_t choice)
{
    if (choice < 0 || choice >= 2 * kGridSortColumns)
        return std::nullopt;
    return GridSortKey{static_cast<int>(choice / 2), choice % 2 == 1};
}

int compare_grid_cells(GridSortKey key, const GridRowData& a, const GridRowData& b)
{
    const auto column = static_cast<std::size_t>(key.column < 0 ? 0 : key.column);
    int c = sorting::compare_grid_cells(cell_at(a, column), cell_at(b, column));
    if (key.descending)
        c = -c;
    if (c != 0)
        return c;
    return a.id < b.id ? -1 : (a.id > b.id ? 1 : 0);
}

}  // namespace pelvo
