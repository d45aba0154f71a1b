#pragma once

// Texts that the copy actions put on the clipboard: one row or one column of
// a table, tab- and line-separated.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "main/tables/grid_rows.h"
#include "main/tables/window_tables.h"

namespace pelvo {

// Tables known to `copy-table-cells`.
using CopyTable = Tables::Table;

std::optional<CopyTable> copy_table_from_int(std::int64_t table);

// Header texts of a table; the server list appends its custom column titles.
std::vector<std::string> copy_table_headers(CopyTable table, const std::vector<std::string>& custom_names = {});

// Tabs, line feeds and carriage returns become one space each.
std::string clean_copied_cell(std::string_view cell);

// A negative column copies the first row whose id equals `row`; a column of
// 0 or more copies that column with its header, rows in the given order.
// Nothing when there is nothing to copy.
std::optional<std::string> build_copied_table_text(const std::vector<GridRowData>& rows,
                                                   const std::vector<std::string>& headers, std::int64_t row,
                                                   std::int64_t column);

}  // namespace pelvo
