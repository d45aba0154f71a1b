#pragma once

#include <string_view>

#include "table_import/import_table.h"

namespace pelvo {

TableResult<ImportTable> parse_xlsb_table(std::string_view bytes, const ReadLimits& limits);

}  // namespace pelvo
