#pragma once

// The one check every file the program writes at a path the user chose goes
// through (CSV exports, templates, handover documents, full backups): such a
// write must never land on the workspace itself, on the names SQLite gives
// its journals, or among the copies in the backups folder.

#include <filesystem>

#include "storage/app_error.h"

namespace pelvo {

inline constexpr const char* kOutsideDatabaseText = "Choose a valid file path outside the current database";

// Remembers a workspace file this process opened, so that later writes are
// checked against it even while another workspace (the demo) is active.
void protect_workspace_file(const std::filesystem::path& database);

// Refuses `destination` when a write to it would reach a protected workspace
// file, its -journal, -wal or -shm name, or anything in its backups folder
// (by its own path and, where it is a symbolic link, by the path it leads
// to), whatever the path form: relative, absolute, through symbolic links at
// any component, or a hard link to one of those files; folders count as the
// same by device and inode, so a bind mount of the workspace's folder or of
// its backups folder is refused as they are. An empty path is refused too.
Status check_write_destination(const std::filesystem::path& destination);

}  // namespace pelvo
