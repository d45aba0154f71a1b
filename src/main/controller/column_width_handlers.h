#pragma once

// The window side of the web-bookmark table's column widths: fit from what
// the table shows, resize, and the derived table width. The server table's
// widths belong to ServersController.

#include <vector>

namespace pelvo {

class AppWindowInterface;

// Writes the widths with the table width.
void apply_site_table_widths(AppWindowInterface& window, const std::vector<float>& widths);

// fitSiteColumns and resizeSiteColumn, kept in the window only.
void install_column_width_handlers(AppWindowInterface& window);

}  // namespace pelvo
