#pragma once

// Restoring a backup into the live workspace, and the checks every backup
// must pass before it is trusted.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "storage/app_error.h"
#include "storage/workspace.h"

namespace pelvo {

// Larger than any workspace the limits allow; a bigger source is refused
// before a byte of it is copied.
inline constexpr std::uint64_t kMaxRestoreSourceBytes = std::uint64_t(2) << 30;
// A source that gives no data for this long is given up.
inline constexpr std::chrono::seconds kRestoreStallLimit{10};
inline constexpr const char* kRestoreCancelledText = "The restore was cancelled; nothing was changed";

// How far the private copy of a source has come, and a way to stop it.
// `report` runs on the copying thread.
struct CopyProgress {
    std::function<void(std::uint64_t copied, std::uint64_t total)> report;
    const std::atomic<bool>* cancel = nullptr;
};

// The checks themselves, on a writable connection to a complete copy:
// version, encoding, integrity, required tables, references, this build's
// exact schema and values every reader can read.
Status check_backup_content(sqlite3* db);

// What preparing a restore needs of the live workspace, read on the thread
// that owns it.
struct RestoreTarget {
    std::optional<std::filesystem::path> database;
    std::int64_t page_size = 4096;
};
Result<RestoreTarget> restore_target(const Workspace& ws);

// A restore source copied privately and checked, ready to replace the live
// content. Dropping it removes the copy.
class PreparedRestore {
public:
    struct Copy;
    PreparedRestore();
    PreparedRestore(PreparedRestore&&) noexcept;
    PreparedRestore& operator=(PreparedRestore&&) noexcept;
    ~PreparedRestore();

private:
    friend Result<PreparedRestore> prepare_restore(const RestoreTarget&, const std::filesystem::path&,
                                                   const CopyProgress&);
    friend Status apply_restore(Workspace&, PreparedRestore);
    friend Status apply_restore_to_file(const std::filesystem::path&, PreparedRestore);
    std::unique_ptr<Copy> m_copy;
    std::optional<std::filesystem::path> m_database;
};

// The slow half of a restore, on any thread: refuses the live file, the
// recovery point and sources that are not regular files on a disk file
// system or are larger than any backup; copies the source into a private
// file beside the backups and checks it there, giving it this build's own
// triggers. Nothing of the workspace is read or written.
Result<PreparedRestore> prepare_restore(const RestoreTarget& target, const std::filesystem::path& source,
                                        const CopyProgress& progress = {});

// The other half, on the thread that owns the workspace: keeps the current
// state as pre-restore.db and replaces the live content. The live connection
// stays the same object; on any failure after the content was replaced the
// state before the restore is copied back.
Status apply_restore(Workspace& ws, PreparedRestore prepared);

// apply_restore on any thread, for a workspace file: the live file is
// written through a connection of its own (the window's connection reads the
// new content at its next statement). The caller makes sure nothing else
// writes to the workspace meanwhile.
Status apply_restore_to_file(const std::filesystem::path& database, PreparedRestore prepared);

}  // namespace pelvo
