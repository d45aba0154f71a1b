#include "workspace/full_backup.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

#include "storage/backup.h"
#include "storage/restore.h"
#include "storage/text.h"

namespace fs = std::filesystem;

namespace pelvo {

namespace {

std::unexpected<AppError> not_saved(const AppError& error)
{
    return fail(AppError::refused(kFullBackupNotSavedPrefix + error.message()));
}

std::string os_error_text(int error) { return std::string(std::strerror(error)) + " (os error " + std::to_string(error) + ")"; }

// A new private file beside the destination whose name no reader takes for
// a backup (hidden, ending in .partial).
Result<fs::path> create_temporary_beside(const fs::path& folder, const fs::path& destination)
{
    std::string pattern = (folder / ("." + destination.filename().native() + ".XXXXXX.partial")).native();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const int fd = ::mkostemps(buffer.data(), 8, O_CLOEXEC);  // 0600, exclusive
    if (fd < 0) {
        const int error = errno;
        return fail(AppError::file_operation("create temporary file", folder.string(), os_error_text(error)));
    }
    ::close(fd);
    return fs::path(buffer.data());
}

void remove_temporary(const fs::path& temporary)
{
    ::unlink(temporary.c_str());
    ::unlink((temporary.native() + "-journal").c_str());
}

}  // namespace

std::string path_display_text(const fs::path& path) { return text::to_utf8(text::to_utf32(path.native())); }

std::string full_backup_saved_text(const fs::path& destination)
{
    return "Full backup saved: " + path_display_text(destination) +
           ". Store it securely; it is not an encrypted container.";
}

Status save_full_backup(const Workspace& ws, const fs::path& destination)
{
    if (auto r = check_path_outside_database(ws, destination); !r)
        return r;
    const fs::path folder = destination.has_parent_path() ? destination.parent_path() : fs::path(".");
    if (destination.has_parent_path()) {
        if (auto r = create_data_directory(folder); !r)
            return not_saved(AppError::file_operation("create directory", folder.string(), r.error().source));
    }
    auto temporary = create_temporary_beside(folder, destination);
    if (!temporary)
        return not_saved(temporary.error());
    // Copied and validated under the temporary name, so that a failure never
    // leaves a file under the chosen name.
    if (auto r = backup_database_to_file(ws, *temporary); !r) {
        remove_temporary(*temporary);
        return not_saved(r.error());
    }
    if (::rename(temporary->c_str(), destination.c_str()) != 0) {
        const int error = errno;
        remove_temporary(*temporary);
        return not_saved(AppError::file_operation("rename", path_display_text(destination), os_error_text(error)));
    }
    return {};
}

std::string restore_done_text(const fs::path& source)
{
    return "Workspace restored from " + path_display_text(source) +
           ". PELVO closes now; open it again to load the restored workspace. The previous state is kept in "
           "backups/pre-restore.db.";
}

RestoreOutcome confirm_restore_backup(Workspace& ws, const fs::path& source, bool workers_busy)
{
    if (workers_busy)
        return {false, kRestoreWhileBusyText, true};
    if (auto r = restore_backup(ws, source); !r)
        return {false, r.error().message(), true};
    return {true, restore_done_text(source), false};
}

}  // namespace pelvo
