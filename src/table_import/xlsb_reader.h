#pragma once

// Excel binary workbooks: the zip container's binary records, read as far
// as the first sheet's cells need (workbook, relationships, shared strings,
// sheet). Cells become text as in an xlsx file.

#include <string_view>

#include "table_import/import_table.h"

namespace pelvo {

TableResult<ImportTable> parse_xlsb_table(std::string_view bytes, const ReadLimits& limits);

}  // namespace pelvo
