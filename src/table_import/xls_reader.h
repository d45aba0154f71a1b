#pragma once

// Legacy Excel workbooks (BIFF8 in a compound file): the first sheet's
// cells as the file stores them: numbers in their shortest form, dates as
// serial numbers, formulas as their cached results, errors as their codes.

#include <string>
#include <string_view>

#include "table_import/import_table.h"

namespace pelvo {

// The named stream of a compound file, following its sector chains with a
// check against loops and references past the file.
TableResult<std::string> read_compound_stream(std::string_view file, std::u16string_view name);

TableResult<ImportTable> parse_xls_table(std::string_view bytes, const ReadLimits& limits);

}  // namespace pelvo
