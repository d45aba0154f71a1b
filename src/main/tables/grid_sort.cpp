#include "main/tables/grid_sort.h"

#include "main/tables/grid_rows.h"
#include "main/tables/merge_sort.h"
#include "main/window/qt_text.h"

namespace pelvo {

GridRow grid_row(std::int64_t id, const std::vector<std::string>& cells)
{
    return GridRow{id, to_qstring_list(cells)};
}

QList<GridRow> sort_grid_rows(QList<GridRow> rows, GridSortKey key)
{
    if (rows.size() < 2)
        return rows;
    // Sort plain copies carrying their position, then reorder the rows.
    std::vector<GridRowData> data;
    data.reserve(static_cast<std::size_t>(rows.size()));
    for (qsizetype i = 0; i < rows.size(); ++i)
        data.push_back(GridRowData{to_utf8_list(rows[i].cells), rows[i].id});
    std::vector<std::size_t> order(data.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    merge_sort_stable(order, [&](std::size_t a, std::size_t b) { return compare_grid_cells(key, data[a], data[b]) < 0; });
    QList<GridRow> sorted;
    sorted.reserve(rows.size());
    for (std::size_t i : order)
        sorted.append(std::move(rows[static_cast<qsizetype>(i)]));
    return sorted;
}

}  // namespace pelvo
