#pragma once

// The window side of table column widths: fits from what the tables show,
// resizes, and the derived total widths.

#include <vector>

#include "main/controller/workspace_cells.h"

namespace pelvo {

class AppWindowInterface;

// Fitted server widths from the window's current rows and custom titles.
std::vector<float> compute_server_fit_widths(AppWindowInterface& window);

// Writes the widths with their sum and the table width.
void apply_server_table_widths(AppWindowInterface& window, const std::vector<float>& widths);
void apply_site_table_widths(AppWindowInterface& window, const std::vector<float>& widths);

// fit-server-columns, resize-server-column (both stored), fit-site-columns,
// resize-site-column (kept in the window only).
void install_column_width_handlers(AppWindowInterface& window, WorkspaceDb db);

}  // namespace pelvo
