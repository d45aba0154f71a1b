#pragma once

#include <optional>
#include <string_view>

#include "storage/app_error.h"

struct sqlite3;

namespace pelvo {

// A signed 32-bit decimal: an optional "+" or "-", at least one ASCII digit,
// nothing else (no blanks), no overflow.
std::optional<int> parse_decimal_int32(std::string_view text);

// The page shown when nothing usable is stored.
inline constexpr int kFallbackWorkspacePage = 8;

// Pages 0-2 and 4-13 are remembered across runs; page 3 never is.
[[nodiscard]] constexpr bool is_restorable_page(int page)
{
    return page >= 0 && page <= 13 && page != 3;
}

// The stored `workspace_page`, or 8 when it is missing, unreadable, not a
// plain decimal or not restorable. Never fails.
int read_workspace_page(sqlite3* db);

// Stores a restorable page; the row changes only when the value differs.
// Other numbers are ignored with success.
Status save_workspace_page(sqlite3* db, int page);

}  // namespace pelvo
