#pragma once

// Restoring a backup into the live workspace, and the checks every backup
// must pass before it is trusted.

#include <filesystem>

#include "storage/app_error.h"
#include "storage/workspace.h"

namespace pelvo {

// Opens the file read-only and checks version, integrity, required tables,
// references and that its schema is exactly this build's schema.
Status validate_backup(const std::filesystem::path& path);

// Replaces the live content with the backup's. The live connection stays
// the same object; on any failure after the content was replaced the
// recovery point `pre-restore.db` is copied back.
Status restore_backup(Workspace& ws, const std::filesystem::path& source);

}  // namespace pelvo
