#pragma once

// Window grids: building their rows and their order.

#include <QList>

#include <cstdint>
#include <string>
#include <vector>

#include "main/tables/grid_rows.h"
#include "main/window/rows.h"

namespace pelvo {

// A window grid row from an id and its cell texts.
GridRow grid_row(std::int64_t id, const std::vector<std::string>& cells);
// The rows in the key's order.
QList<GridRow> sort_grid_rows(QList<GridRow> rows, GridSortKey key);

}  // namespace pelvo
