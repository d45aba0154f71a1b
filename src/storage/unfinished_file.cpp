/*
 * Keeps a file under a temporary, locked name until it is ready. create() makes and locks it, the
 * owner writes it, and then put_in_place() renames it or release() deletes it. An empty path means
 * nothing is left to delete, which is how a move or a rename ends the duty to clean up. The sweep
 * relies on the same name pattern and the same flock to tell leftovers from files in use.
 */
#include "storage/unfinished_file.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "storage/backup.h"

namespace fs = std::filesystem;

namespace pelvo {

namespace {

constexpr std::size_t kRandomChars = 6;

void remove_with_journals(const fs::path& file)
{
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        ::unlink((file.native() + suffix).c_str());
}

bool all_template_chars(std::string_view s)
{
    for (char c : s) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!ok)
            return false;
    }
    return true;
}

}  // namespace

bool is_unfinished_name(std::string_view name)
{
    // The empty suffix tests the name as a main file, the others as a journal of one.
    // "a.db.unfinished-x7Kq2Z-wal" fails at first, with ten characters after the marker, and
    // passes once "-wal" is cut off.
    for (std::string_view suffix : {"", "-journal", "-wal", "-shm"}) {
        if (!name.ends_with(suffix))
            continue;
        const std::string_view base = name.substr(0, name.size() - suffix.size());
        // The hidden name earlier versions gave a restore's private copy.
        constexpr std::string_view kEarlierCopy = ".restore-";
        if (base.starts_with(kEarlierCopy) && base.size() == kEarlierCopy.size() + kRandomChars &&
            all_template_chars(base.substr(kEarlierCopy.size())))
            return true;
        // The last marker counts, so a final name that itself contains the marker still works; a
        // marker at position 0 has no final name before it and does not match.
        const std::size_t at = base.rfind(kUnfinishedMarker);
        if (at == std::string_view::npos || at == 0)
            continue;
        const std::string_view random = base.substr(at + kUnfinishedMarker.size());
        if (random.size() == kRandomChars && all_template_chars(random))
            return true;
    }
    return false;
}

Result<UnfinishedFile> UnfinishedFile::create(const fs::path& folder, std::string_view final_name, int* os_error)
{
    std::string pattern = (folder / fmt::format("{}{}XXXXXX", final_name, kUnfinishedMarker)).native();
    // mkostemp writes the chosen characters over the X's in `pattern`, which then holds the real
    // path.
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);  // 0600, exclusive
    if (fd < 0) {
        // Saved at once, since the formatting below may change errno.
        const int err = errno;
        if (os_error)
            *os_error = err;
        if (err == ENOSPC || err == EDQUOT)
            return fail(disk_full_error(fmt::format("{} could not be written", folder.string())));
        return fail(AppError::refused(
            fmt::format("The folder {} cannot be written: {}", folder.string(), std::strerror(err))));
    }
    // Held for as long as this process writes the file; a lock that cannot
    // be had (a file system without them) only weakens the start-up sweep.
    (void)::flock(fd, LOCK_EX | LOCK_NB);
    UnfinishedFile file;
    file.m_path = pattern;
    file.m_fd = fd;
    return file;
}

UnfinishedFile::UnfinishedFile(UnfinishedFile&& other) noexcept
    : m_path(std::exchange(other.m_path, {})), m_fd(std::exchange(other.m_fd, -1))
{
}

UnfinishedFile& UnfinishedFile::operator=(UnfinishedFile&& other) noexcept
{
    if (this != &other) {
        release();
        m_path = std::exchange(other.m_path, {});
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

UnfinishedFile::~UnfinishedFile() { release(); }

void UnfinishedFile::release()
{
    // Removed before the lock goes, so no sweep ever sees it unlocked.
    if (!m_path.empty())
        remove_with_journals(m_path);
    if (m_fd >= 0)
        ::close(m_fd);
    m_path.clear();
    m_fd = -1;
}

Status UnfinishedFile::put_in_place(const fs::path& destination, int* os_error)
{
    // On failure the path is kept, so the destructor still removes the file. A destination on
    // another file system is one such failure.
    if (::rename(m_path.c_str(), destination.c_str()) != 0) {
        const int err = errno;
        if (os_error)
            *os_error = err;
        return fail(AppError::file_operation("rename", destination.string(),
                                             fmt::format("{} (os error {})", std::strerror(err), err)));
    }
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        ::unlink((m_path.native() + suffix).c_str());
    m_path.clear();
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    return {};
}

int remove_unfinished_leftovers(const fs::path& folder)
{
    std::error_code ec;
    // Collected first, so that nothing is deleted while the folder is being read; a folder that
    // cannot be opened gives empty lists and a result of 0.
    std::vector<fs::path> mains;
    std::vector<fs::path> journals;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().native();
        if (!is_unfinished_name(name))
            continue;
        // A main file never lands among the journals: its last six characters are letters or
        // digits right after a dash, which none of these endings fit.
        const bool journal = name.ends_with("-journal") || name.ends_with("-wal") || name.ends_with("-shm");
        (journal ? journals : mains).push_back(it->path());
    }
    int removed = 0;
    for (const auto& file : mains) {
        // O_NONBLOCK keeps a FIFO of that name from stalling the sweep, and O_NOFOLLOW refuses a
        // symbolic link.
        const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
        if (fd < 0)
            continue;
        // Locked: another running program is still writing it.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            remove_with_journals(file);
            ++removed;
        }
        ::close(fd);
    }
    // Journals whose file is gone.
    for (const auto& journal : journals) {
        // Cutting at the last dash gives the main file's path. The journal goes only if that path
        // does not exist; any other lstat error keeps it. These removals are not counted in the
        // result.
        const std::string& name = journal.native();
        const std::size_t dash = name.rfind('-');
        struct stat st {};
        if (dash != std::string::npos && ::lstat(name.substr(0, dash).c_str(), &st) != 0 && errno == ENOENT)
            ::unlink(name.c_str());
    }
    return removed;
}

}  // namespace pelvo
