#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "storage/app_error.h"

struct sqlite3;

namespace pelvo {

inline constexpr std::int64_t kSchemaVersion = 25;
// Steps from this version on are preceded by a pre-schema copy.
inline constexpr std::int64_t kFirstCopiedStep = 15;

// Applies the connection settings, refuses a newer schema, climbs the ladder
// to kSchemaVersion and writes the first-run data.
Status migrate_schema(sqlite3* db, const std::optional<std::filesystem::path>& file);

// The same ladder, stopping once the database reaches `stop_version` (it
// never goes down). Builds older workspaces for upgrade tests and tools.
Status migrate_schema_until(sqlite3* db, const std::optional<std::filesystem::path>& file,
                            std::int64_t stop_version);

}  // namespace pelvo
