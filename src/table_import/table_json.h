#pragma once

// A read table, or the reason it could not be read, as compact JSON:
// {"headers": [...], "rows": [[...]]} or {"error": "<message>"}.

#include <string>

#include "table_import/import_table.h"

namespace pelvo {

std::string table_json(const TableResult<ImportTable>& result);

}  // namespace pelvo
