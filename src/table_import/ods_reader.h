#pragma once

// OpenDocument spreadsheets: the first table's used area. Dates and times
// keep the ISO texts the file stores; repeated rows and cells are counted,
// never expanded when empty.

#include <string_view>

#include "table_import/import_table.h"

namespace pelvo {

TableResult<ImportTable> parse_ods_table(std::string_view bytes, const ReadLimits& limits);

}  // namespace pelvo
