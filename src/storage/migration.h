#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "storage/app_error.h"
#include "storage/schema_steps.h"

struct sqlite3;

namespace pelvo {

inline constexpr std::int64_t kSchemaVersion = 25;
// Steps from this version on are preceded by a pre-schema copy.
inline constexpr std::int64_t kFirstCopiedStep = 15;

// What the user should hear after an upgrade.
using MigrationReport = schema::StepReport;

inline constexpr const char* kNotAWorkspaceText = "This file is not a PELVO workspace";

// Applies the connection settings, refuses a newer or negative schema and a
// database of another program, climbs the ladder to kSchemaVersion and
// writes the first-run data.
Status migrate_schema(sqlite3* db, const std::optional<std::filesystem::path>& file,
                      MigrationReport* report = nullptr);

// The same ladder, stopping once the database reaches `stop_version` (it
// never goes down). Builds older workspaces for upgrade tests and tools.
Status migrate_schema_until(sqlite3* db, const std::optional<std::filesystem::path>& file,
                            std::int64_t stop_version, MigrationReport* report = nullptr);

// The tables a workspace at `version` must hold (those the ladder has made
// by then, less the ones of the step to version 20); any missing marks
// another program's file.
Result<std::vector<std::string>> expected_tables(std::int64_t version);

}  // namespace pelvo
