#pragma once

// Restoring a backup into the live workspace, and the checks every backup
// must pass before it is trusted.

#include <filesystem>

#include "storage/app_error.h"
#include "storage/workspace.h"

namespace pelvo {

// Checks a backup file through a private, writable copy made in
// `scratch_folder` (the system's temporary folder when empty), so that the
// checks are exactly those a restore runs. The file itself is only read.
Status validate_backup(const std::filesystem::path& path, const std::filesystem::path& scratch_folder = {});

// The checks themselves, on a writable connection to a complete copy:
// version, encoding, integrity, required tables, references, this build's
// exact schema and values every reader can read.
Status check_backup_content(sqlite3* db);

// Replaces the live content with the backup's. The source must be a regular
// file; it is copied into a private file beside the backups, checked there
// and given this build's own triggers before anything is replaced. The live
// connection stays the same object; on any failure after the content was
// replaced the state before the restore is copied back.
Status restore_backup(Workspace& ws, const std::filesystem::path& source);

}  // namespace pelvo
