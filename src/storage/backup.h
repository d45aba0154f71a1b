#pragma once

// Whole-database copies made with SQLite's online backup while the workspace
// stays open: recovery copies, full backups and automatic backups.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "storage/app_error.h"
#include "storage/workspace.h"

namespace pelvo {

inline constexpr const char* kBackupsFolderName = "backups";
inline constexpr const char* kAutomaticBackupPrefix = "pelvo-backup-";
inline constexpr const char* kRecoveryPointName = "pre-restore.db";
inline constexpr std::uint64_t kMaxBackupRetention = 30;

// PRAGMA cache_size (negative: KiB) of a connection that checks or copies a
// whole database in one go: a workspace at its limits fits, so no page is
// read from the file twice. Pages are taken only as they are read.
inline constexpr int kWholeDatabaseCacheSize = -262144;

// How a copy treats SQLITE_BUSY from a step.
enum class BusyPolicy {
    FailAtOnce,
    WaitTwice,  // sleep 100 ms and go on, at most twice in the whole copy
};

// Copies `from`'s main database into `to`'s, 100 pages a step. On failure
// the destination keeps what it held before.
Status online_copy(sqlite3* from, sqlite3* to, BusyPolicy busy);

// The file of that name in the `backups` folder beside the database; none
// for the demo workspace or a database path without a parent folder.
std::optional<std::filesystem::path> recovery_copy_path(const std::optional<std::filesystem::path>& database,
                                                        std::string_view file_name);
std::optional<std::filesystem::path> recovery_copy_path(const Workspace& ws, std::string_view file_name);

// Refuses an empty path and any path naming the live database file or its
// -journal, -wal and -shm companions.
Status check_path_outside_database(const std::optional<std::filesystem::path>& database,
                                   const std::filesystem::path& path);
Status check_path_outside_database(const Workspace& ws, const std::filesystem::path& path);

// Component-wise path equality: repeated separators, a trailing separator
// and "." after the first component make no difference; ".." is kept.
bool same_path_components(const std::filesystem::path& a, const std::filesystem::path& b);

// Equal bytes, equal components, or (when both resolve) the same file.
bool names_same_file(const std::filesystem::path& a, const std::filesystem::path& b);

// Copies the live database into the recovery file of that name. Does
// nothing for the demo workspace.
Status copy_database_for_recovery(sqlite3* db, const std::optional<std::filesystem::path>& database,
                                  std::string_view file_name);
Status copy_database_for_recovery(const Workspace& ws, std::string_view file_name);

// Full copy to a chosen file, then validated with the checks of a restore.
// A copy that fails removes the file it created; a complete copy that the
// validation refuses stays on disk.
Status backup_database_to_file(const Workspace& ws, const std::filesystem::path& destination);
// The same from any connection to the live file (a worker's own).
Status backup_database_to_file(sqlite3* source, const std::optional<std::filesystem::path>& database,
                               const std::filesystem::path& destination);

// Writes pelvo-backup-<unix seconds>.db into `backups` and, once it is
// written and valid, prunes the oldest complete automatic backups beyond the
// retention count (0 keeps 1, above 30 keeps 30). The copy is made under an
// unfinished name and takes its own only once it passed the checks; one that
// fails them is removed.
Result<std::filesystem::path> create_automatic_backup(const Workspace& ws, std::uint64_t retention);
// The same on any thread: the workspace file is read through a read-only
// connection of its own, so the window's connection stays free.
Result<std::filesystem::path> create_automatic_backup(const std::filesystem::path& database, std::uint64_t retention);

// True for names that count as automatic backups (the only files pruned).
bool is_automatic_backup_name(std::string_view file_name);

// True when the file holds a whole SQLite database: its header is intact
// and the file is as long as the header says. Retention counts only these.
bool is_complete_database_file(const std::filesystem::path& file);

// Creates the folder (0700, with missing parents); a failure is
// `FileOperation` "create directory" naming the folder.
Status create_backups_folder(const std::filesystem::path& folder);

// "The disk is full: <detail>", shown as it stands.
AppError disk_full_error(const std::string& detail);
bool is_disk_full(const AppError& error);

}  // namespace pelvo
