#pragma once

// Excel Open XML workbooks: the first sheet's used area, cells as the text
// the file stores (numbers in their shortest form, dates as serial numbers,
// formulas as their stored results).

#include <string_view>

#include "table_import/import_table.h"

namespace pelvo {

TableResult<ImportTable> parse_xlsx_table(std::string_view bytes, const ReadLimits& limits);

}  // namespace pelvo
