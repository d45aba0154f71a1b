#pragma once

// Helpers shared by the work storage files: the name checks of work items
// and checklist steps, and the errors for rows that are not there.

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "storage/app_error.h"

namespace pelvo::work_detail {

// Trims the text and checks it is neither empty nor longer than `limit`
// characters; gives the trimmed text.
Result<std::string> checked_name(std::string_view text, std::size_t limit);

// The `Database` error of a lookup that found no row.
AppError no_row(std::string_view what);

inline std::int64_t changed_rows(sqlite3* db) { return sqlite3_changes64(db); }

}  // namespace pelvo::work_detail
