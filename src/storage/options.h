#pragma once

// Priority values of projects and work, and media values of operations.

#include <string>
#include <string_view>
#include <vector>

#include "storage/app_error.h"

struct sqlite3;

namespace pelvo {

struct PriorityOption {
    std::string label;
    std::string color;
};

inline constexpr std::size_t kMaxOptionLabelChars = 48;

Result<std::vector<PriorityOption>> list_priority_options(sqlite3* db);
Result<std::vector<std::string>> list_media_options(sqlite3* db);

// Append at the end; a label taken (ASCII case ignored) is a `Conflict`.
Status add_priority_option(sqlite3* db, std::string_view label, std::string_view color);
Status add_media_option(sqlite3* db, std::string_view label);

// Delete by label (NOCASE), but never the last value of the list; gives the
// number of rows deleted, so a caller can tell a stale label from a removal.
Result<std::int64_t> remove_priority_option(sqlite3* db, std::string_view label);
Result<std::int64_t> remove_media_option(sqlite3* db, std::string_view label);

}  // namespace pelvo
