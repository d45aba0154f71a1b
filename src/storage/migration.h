#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "storage/app_error.h"

struct sqlite3;

namespace pelvo {

inline constexpr std::int64_t kSchemaVersion = 25;

// Applies the connection settings, refuses a newer schema, climbs the ladder
// to kSchemaVersion and writes the first-run data.
Status migrate_schema(sqlite3* db, const std::optional<std::filesystem::path>& file);

}  // namespace pelvo
