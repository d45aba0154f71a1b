#include "storage/write_destination.h"

#include <fmt/format.h>
#include <sys/stat.h>

#include <mutex>
#include <system_error>
#include <vector>

#include "storage/backup.h"

namespace fs = std::filesystem;

namespace pelvo {

namespace {

struct ProtectedWorkspace {
    fs::path file;     // canonical
    fs::path backups;  // beside the canonical file; may not exist yet, may be a link
};

std::mutex g_mutex;
std::vector<ProtectedWorkspace> g_protected;

constexpr int kMaxLinkHops = 40;

// Where a write to `path` lands: symbolic links at the last component
// followed (a dangling one included, since opening it creates its target),
// the folders above resolved as far as they exist.
fs::path landing_path(const fs::path& path)
{
    std::error_code ec;
    fs::path current = fs::absolute(path, ec);
    if (ec)
        current = path;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            break;
        fs::path target = fs::read_symlink(current, ec);
        if (ec)
            break;
        current = target.is_absolute() ? target : current.parent_path() / target;
    }
    fs::path resolved = fs::weakly_canonical(current, ec);
    return ec ? current.lexically_normal() : resolved;
}

bool is_within(const fs::path& path, const fs::path& folder)
{
    auto p = path.begin();
    for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
        if (f->empty())
            continue;  // a trailing separator
        if (p == path.end() || *p != *f)
            return false;
    }
    return true;
}

bool same_inode(const struct stat& a, const fs::path& other)
{
    struct stat b {};
    return ::stat(other.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A hard link elsewhere to one of the protected files.
bool links_to_protected(const struct stat& target, const ProtectedWorkspace& ws)
{
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
        if (same_inode(target, fs::path(ws.file.native() + suffix)))
            return true;
    }
    std::error_code ec;
    for (fs::directory_iterator it(ws.backups, ec), end; !ec && it != end; it.increment(ec)) {
        if (same_inode(target, it->path()))
            return true;
    }
    return false;
}

// Whether `path` or a folder above it is `folder` itself: the same device and
// inode, so a folder reached by another name (a bind mount, a link) counts.
bool under_folder(const fs::path& path, const struct stat& folder)
{
    for (fs::path p = path;; p = p.parent_path()) {
        struct stat st {};
        if (::stat(p.c_str(), &st) == 0 && st.st_dev == folder.st_dev && st.st_ino == folder.st_ino)
            return true;
        if (p.empty() || p == p.parent_path())
            return false;
    }
}

// A protected file's name in the workspace's folder, whatever path reaches it.
bool names_protected_file(const fs::path& landing, const ProtectedWorkspace& ws)
{
    struct stat folder {};
    struct stat data {};
    if (::stat(landing.parent_path().c_str(), &folder) != 0 || ::stat(ws.file.parent_path().c_str(), &data) != 0 ||
        folder.st_dev != data.st_dev || folder.st_ino != data.st_ino)
        return false;
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
        if (landing.filename() == fs::path(ws.file.filename().native() + suffix))
            return true;
    }
    return false;
}

bool in_backups(const fs::path& landing, const ProtectedWorkspace& ws)
{
    // The folder may be a link (backups kept on another disk), made or
    // moved since the workspace opened: retention prunes where it leads.
    if (is_within(landing, ws.backups) || is_within(landing, landing_path(ws.backups)))
        return true;
    struct stat backups {};
    return ::stat(ws.backups.c_str(), &backups) == 0 && under_folder(landing, backups);
}

AppError backups_refusal(const ProtectedWorkspace& ws)
{
    return AppError::refused(fmt::format(
        "Choose a file outside the folder {}: it holds the workspace's own backups and recovery copies",
        ws.backups.string()));
}

}  // namespace

void protect_workspace_file(const fs::path& database)
{
    std::error_code ec;
    const fs::path file = fs::canonical(database, ec);
    if (ec)
        return;
    ProtectedWorkspace entry{file, file.parent_path() / kBackupsFolderName};
    std::lock_guard lock(g_mutex);
    for (const auto& known : g_protected) {
        if (known.file == entry.file)
            return;
    }
    g_protected.push_back(std::move(entry));
}

Status check_write_destination(const fs::path& destination)
{
    if (destination.empty())
        return fail(AppError::refused(kOutsideDatabaseText));
    const fs::path landing = landing_path(destination);
    struct stat existing {};
    const bool exists = ::stat(destination.c_str(), &existing) == 0;
    std::lock_guard lock(g_mutex);
    for (const auto& ws : g_protected) {
        bool named = false;
        for (const char* suffix : {"", "-journal", "-wal", "-shm"})
            named = named || landing == fs::path(ws.file.native() + suffix);
        if (named || names_protected_file(landing, ws))
            return fail(AppError::refused(kOutsideDatabaseText));
        if (in_backups(landing, ws))
            return fail(backups_refusal(ws));
        if (exists && links_to_protected(existing, ws))
            return fail(AppError::refused(kOutsideDatabaseText));
    }
    return {};
}

}  // namespace pelvo
