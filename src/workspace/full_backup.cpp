/*
 * Writes a full copy of the workspace database to a chosen file and words the messages about
 * backup and restore. Both public overloads end in save_full_backup_from, which checks the
 * destination, creates its folder, fills an unfinished file there and renames that last. They
 * differ in the source connection: the workspace's own, or a read-only one opened from the path.
 */
#include "workspace/full_backup.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

#include "storage/backup.h"
#include "storage/text.h"
#include "storage/unfinished_file.h"
#include "storage/write_destination.h"

namespace fs = std::filesystem;

namespace pelvo {

namespace {

// Whatever kind of error comes in, a refusal goes out that keeps only its message.
std::unexpected<AppError> not_saved(const AppError& error)
{
    return fail(AppError::refused(kFullBackupNotSavedPrefix + error.message()));
}

}  // namespace

std::string path_display_text(const fs::path& path) { return text::to_utf8(text::to_utf32(path.native())); }

std::string full_backup_saved_text(const fs::path& destination)
{
    return "Full backup saved: " + path_display_text(destination) +
           ". Store it securely; it is not an encrypted container.";
}

namespace {

Status save_full_backup_from(sqlite3* source, const std::optional<fs::path>& database, const fs::path& destination)
{
    // Both checks run before anything is created, and their errors pass on without the prefix.
    if (auto r = check_path_outside_database(database, destination); !r)
        return r;
    if (auto r = check_write_destination(destination); !r)
        return r;
    // A bare name such as "copy.db" has no parent path: "." then puts the unfinished file beside
    // it, and no folder is created.
    const fs::path folder = destination.has_parent_path() ? destination.parent_path() : fs::path(".");
    if (destination.has_parent_path()) {
        if (auto r = create_data_directory(folder); !r)
            return not_saved(AppError::file_operation("create directory", folder.string(), r.error().source));
    }
    // Copied and validated under an unfinished name, so that a failure never
    // leaves a file under the chosen name.
    auto unfinished = UnfinishedFile::create(folder, destination.filename().native());
    if (!unfinished)
        return not_saved(unfinished.error());
    if (auto r = backup_database_to_file(source, database, unfinished->path()); !r)
        return not_saved(r.error());
    // Both names lie in the same folder, so the rename needs no second copy of the data.
    if (auto r = unfinished->put_in_place(destination); !r)
        return not_saved(r.error());
    return {};
}

}  // namespace

Status save_full_backup(const Workspace& ws, const fs::path& destination)
{
    return save_full_backup_from(ws.db(), ws.path, destination);
}

Status save_full_backup(const fs::path& database, const fs::path& destination)
{
    auto source = open_read_only_database(database);
    if (!source)
        return not_saved(source.error());
    return save_full_backup_from(source->get(), database, destination);
}

std::string restore_done_text(const fs::path& source)
{
    return "Workspace restored from " + path_display_text(source) +
           ". PELVO closes now; open it again to load the restored workspace. The previous state is kept in "
           "backups/pre-restore.db.";
}

}  // namespace pelvo
