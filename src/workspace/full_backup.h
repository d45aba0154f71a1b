#pragma once

// Full backups to a file the user chose, and restoring one into the live
// workspace, as the window's backup and restore actions use them.

#include <filesystem>
#include <string>

#include "storage/app_error.h"
#include "storage/workspace.h"

namespace pelvo {

inline constexpr const char* kFullBackupSaveTitle = "Save full database backup (contains sensitive data)";
inline constexpr const char* kRestoreChooseTitle = "Choose full database backup";
inline constexpr const char* kBackupFilterName = "SQLite backup";
inline constexpr const char* kBackupFilterExtension = "db";
inline constexpr const char* kFullBackupSuggestedName = "pelvo-full-backup.db";
inline constexpr const char* kFullBackupNotSavedPrefix = "Full backup not saved: ";
inline constexpr const char* kRestoreWhileBusyText =
    "Wait until the running port check or discovery has finished, then restore the backup again.";

// A path as the user reads it: bytes that are not UTF-8 show as U+FFFD.
// Only for display; files are always opened through the path itself.
std::string path_display_text(const std::filesystem::path& path);

// "Full backup saved: {path}. Store it securely; it is not an encrypted container."
std::string full_backup_saved_text(const std::filesystem::path& destination);

// Copies the live database to a private file beside `destination` named
// "<name>.unfinished-XXXXXX", validates it and only then renames it into
// place (0600). A destination reaching the workspace's own files is refused
// with its bare text; any later failure removes the unfinished file and says
// "Full backup not saved: {reason}".
Status save_full_backup(const Workspace& ws, const std::filesystem::path& destination);
// The same on any thread: the workspace file is read through a read-only
// connection of its own.
Status save_full_backup(const std::filesystem::path& database, const std::filesystem::path& destination);

// "Workspace restored from {path}. ..." shown just before the program quits.
std::string restore_done_text(const std::filesystem::path& source);

}  // namespace pelvo
