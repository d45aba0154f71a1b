#pragma once

// Window grids: building their rows and the `sort-table` handler.

#include <QList>

#include <cstdint>
#include <string>
#include <vector>

#include "main/window/rows.h"

namespace pelvo {

class AppWindowInterface;

// A window grid row from an id (clamped to 32 bits) and its cell texts.
GridRow grid_row(std::int64_t id, const std::vector<std::string>& cells);
// The rows in grid order for a sort choice; a negative choice keeps them.
QList<GridRow> sort_grid_rows(QList<GridRow> rows, std::int64_t spec);

// Installs `sort-table`: sort choices 0 to 17 on tables 0 (map businesses),
// 1 (services), 2 (domains) and 3 (work).
void wire_sort_table_callback(AppWindowInterface& window);

}  // namespace pelvo
