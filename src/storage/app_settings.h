#pragma once

// The settings table: one text value per key.

#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "storage/app_error.h"

struct sqlite3;

namespace pelvo {

// The stored text of a setting; nothing when the key is missing, its value is
// not text, or the read fails (a setting is a convenience).
std::optional<std::string> read_setting(sqlite3* db, std::string_view key);
// The same, with a failed read as an error (another program's lock).
Result<std::optional<std::string>> try_read_setting(sqlite3* db, std::string_view key);

// Every setting whose value is text, by key: one read for a caller that
// needs many.
Result<std::map<std::string, std::string, std::less<>>> read_settings(sqlite3* db);

// Stores one setting, replacing what the key held.
Status write_setting(sqlite3* db, std::string_view key, std::string_view value);

// Stores several settings in one transaction: all or none.
Status write_settings(sqlite3* db, std::span<const std::pair<std::string_view, std::string>> settings);

}  // namespace pelvo
