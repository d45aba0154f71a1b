/*
 * Copies a whole live SQLite database into another file page by page, and decides where such
 * copies may go and which old ones are deleted. Recovery, full and automatic copies all pass
 * through copy_live_into, which opens a private destination and hands both connections to
 * online_copy. Recovery and automatic copies are written under an unfinished name and renamed once
 * complete, so an older copy survives a failed run. Full and automatic copies are also checked on
 * the connection that wrote them. Pruning comes last, after the new automatic backup has its final
 * name.
 */
#include "storage/backup.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "storage/restore.h"
#include "storage/sqlite.h"
#include "storage/unfinished_file.h"
#include "storage/write_destination.h"

namespace fs = std::filesystem;

namespace pelvo {

namespace {

// A 250-page database takes three steps of 100, 100 and 50 pages; the last one returns
// SQLITE_DONE.
constexpr int kPagesPerStep = 100;

// "/a//b/./c/" gives "/", "a", "b", "c". A leading "." is kept, so "./a" and "a" differ here, and
// ".." stays because dropping it without resolving links could name another file.
std::vector<std::string> components(const fs::path& p)
{
    // Split the raw bytes ourselves: fs::path keeps a trailing empty element
    // and treats "." like any other name.
    const std::string& s = p.native();
    std::vector<std::string> out;
    if (!s.empty() && s.front() == '/')
        out.emplace_back("/");
    std::size_t i = 0;
    // The bound includes s.size(): after the last part j is the length, i becomes one more and the
    // loop ends. An empty path yields one empty part, which is skipped.
    while (i <= s.size()) {
        std::size_t j = s.find('/', i);
        if (j == std::string::npos)
            j = s.size();
        std::string part = s.substr(i, j - i);
        if (!part.empty() && !(part == "." && !out.empty()))
            out.push_back(std::move(part));
        i = j + 1;
    }
    return out;
}

std::string os_error_text(const std::error_code& ec)
{
    return fmt::format("{} (os error {})", ec.message(), ec.value());
}

// Strict check: truncated sequences, overlong forms, surrogates and values above 0x10FFFF are
// refused. The bytes C3 A9 start with cp = 3 and end as (3 << 6) | 0x29 = 0xE9.
bool is_valid_utf8(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t len = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        }
        if ((c & 0xE0) == 0xC0) {
            len = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
            cp = c & 0x07;
        } else {
            return false;
        }
        // Must come before the continuation bytes are read, or a sequence cut off at the end would
        // index past the view.
        if (i + len > s.size())
            return false;
        for (std::size_t k = 1; k < len; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // C0 80 decodes to 0, which fits in one byte, so the two-byte form is overlong and
        // refused.
        const bool overlong = (len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
        if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += len;
    }
    return true;
}


// Takes the error number as an argument because later calls may change errno. A full disk or quota
// gets the text that is_disk_full recognises; other errors name the folder or file with the
// system's reason.
AppError cannot_write(const fs::path& what, bool folder, int err)
{
    if (err == ENOSPC || err == EDQUOT)
        return disk_full_error(fmt::format("{} could not be written", what.string()));
    return AppError::refused(
        fmt::format("The {} {} cannot be written: {}", folder ? "folder" : "file", what.string(), std::strerror(err)));
}

// The companions go too, since a journal left behind could be taken for that of a later database
// of the same name. Errors are dropped: a missing companion is normal, and callers already have a
// failure to report.
void remove_database_files(const fs::path& file)
{
    std::error_code ec;
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        fs::remove(fs::path(file.native() + suffix), ec);
}

// An open copy destination, and whether this copy created the file.
struct CopyTarget {
    db::Connection connection;
    // Decides whether a failure may delete the file; one that was there before the copy is left in
    // place.
    bool created = false;
};

// Opens (creating when missing) a copy destination; copies are private. The
// file is created here rather than by SQLite, so that a folder or file we may
// not write is named with the reason.
Result<CopyTarget> open_copy_target(const fs::path& file)
{
    // c_str() ends at the first NUL, so without this test the system calls would act on a shorter
    // path than the one given.
    const std::string& name = file.native();
    if (name.find('\0') != std::string::npos)
        return fail(AppError::database(SQLITE_CANTOPEN, "path contains a NUL byte"));
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    bool created = false;
    int fd = -1;
    struct stat st {};
    // lstat does not follow links, so a link whose target is missing counts as present and reaches
    // the other branch.
    if (::lstat(name.c_str(), &st) != 0) {
        // Missing, or a folder we may not even look into.
        if (errno != ENOENT)
            return fail(cannot_write(folder, true, errno));
        // O_EXCL makes the call fail if something took the name since lstat, so `created` is set
        // here only for a file this call made.
        fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0)
            return fail(cannot_write(folder, true, errno));
        created = true;
    } else {
        // Non-blocking: a FIFO in the way fails instead of waiting for a reader.
        fd = ::open(name.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        // O_EXCL is absent from this second attempt because with it open refuses a symbolic link,
        // even one whose target is missing.
        if (fd < 0 && errno == ENOENT && S_ISLNK(st.st_mode)) {
            // A link to a file not there yet: the copy creates its target.
            fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
            created = fd >= 0;
        }
        if (fd < 0)
            return fail(cannot_write(file, false, errno));
    }
    ::close(fd);
    ::chmod(file.c_str(), 0600);
    // The probing descriptor is closed before SQLite opens the file: closing any descriptor of a
    // file drops the process's POSIX locks on it, including those SQLite would hold.
    auto conn = open_database_file(file);
    if (!conn) {
        if (created)
            remove_database_files(file);
        return fail(conn.error());
    }
    return CopyTarget{std::move(*conn), created};
}

// What follows the copy on its connection.
enum class AfterCopy {
    Nothing,
    Checks,  // the copied pages stay cached, so the checks read them from memory
};

// Online copy of the live database into `file`; failures name `shown`. A
// copy that does not complete removes the file it created.
Result<CopyTarget> copy_live_into(sqlite3* db, const fs::path& file, const fs::path& shown, AfterCopy after)
{
    auto target = open_copy_target(file);
    if (!target)
        return fail(target.error());
    // Set before the copy, because pages enter this cache as they are written. The negative value
    // counts KiB: 262144 KiB is 256 MiB.
    if (after == AfterCopy::Checks) {
        if (auto r = db::exec(target->connection.get(), fmt::format("PRAGMA cache_size = {}", kWholeDatabaseCacheSize));
            !r)
            return fail(r.error());
    }
    if (auto r = online_copy(db, target->connection.get(), BusyPolicy::FailAtOnce); !r) {
        // Closed first, so that SQLite has let go of the file and its companions before they are
        // removed.
        target->connection.reset();
        if (target->created)
            remove_database_files(file);
        // Reworded with `shown` because `file` may be an unfinished name the user never chose. The
        // new error still satisfies is_disk_full.
        if (is_disk_full(r.error()))
            return fail(disk_full_error(fmt::format("{} could not be written", shown.string())));
        return fail(r.error());
    }
    return target;
}

// Each byte is widened before the shift, as a plain int could overflow at 24 bits. The bytes 00 00
// 01 02 give 258.
std::uint32_t big_endian(const unsigned char* p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | std::uint32_t(p[3]);
}

}  // namespace

Status online_copy(sqlite3* from, sqlite3* to, BusyPolicy busy)
{
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    // SQLite records a failed init on the destination connection, so the error is read from `to`.
    if (!backup)
        return fail(db::error_of(to, sqlite3_errcode(to)));
    // The budget covers the whole copy and is not refilled by a successful step: with WaitTwice, a
    // third busy step ends the copy even if pages were copied in between.
    int waits_left = busy == BusyPolicy::WaitTwice ? 2 : 0;
    int rc = SQLITE_OK;
    for (;;) {
        rc = sqlite3_backup_step(backup, kPagesPerStep);
        // SQLITE_OK means pages remain; SQLITE_DONE leaves the loop through the break, as do
        // errors.
        if (rc == SQLITE_OK)
            continue;
        if (rc == SQLITE_BUSY && waits_left > 0) {
            --waits_left;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            continue;
        }
        break;
    }
    // Finishing an incomplete copy rolls back what it wrote.
    const int finish = sqlite3_backup_finish(backup);
    // The step's result is tested first because finish does not report a copy that stopped on
    // SQLITE_BUSY or SQLITE_LOCKED; without this test such a copy would pass as complete.
    if (rc != SQLITE_DONE)
        return fail(AppError::database(rc, sqlite3_errstr(rc)));
    if (finish != SQLITE_OK)
        return fail(db::error_of(to, finish));
    return {};
}

Status create_backups_folder(const fs::path& folder)
{
    if (auto r = create_data_directory(folder); !r)
        return fail(AppError::file_operation("create directory", folder.string(), r.error().source));
    return {};
}

// The prefix is shared with is_disk_full, which recognises refusals by it; change both together.
AppError disk_full_error(const std::string& detail) { return AppError::refused("The disk is full: " + detail); }

// The low byte of an extended SQLite code is its primary code, so extended forms match as well:
// 266 & 0xff is 10, a plain I/O error.
bool is_disk_full(const AppError& e)
{
    return (e.kind == ErrorKind::Database && (e.sqlite_code & 0xff) == SQLITE_FULL) ||
           (e.kind == ErrorKind::Refused && e.text.starts_with("The disk is full: "));
}

// Reads only the 100-byte header and the file length, so it finds truncated files cheaply but does
// not look at page contents.
bool is_complete_database_file(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    unsigned char header[100] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header))
        return false;
    // Sixteen bytes are compared: fifteen characters and the terminating NUL, which belongs to the
    // signature.
    if (std::memcmp(header, "SQLite format 3", 16) != 0)
        return false;
    // Stored big-endian: 10 00 is 4096. 65536 does not fit in two bytes and is stored as 1.
    std::uint32_t page_size = (std::uint32_t(header[16]) << 8) | header[17];
    if (page_size == 1)
        page_size = 65536;
    // A power of two shares no bit with its predecessor: 4096 & 4095 is 0, while 1536 & 1535 is
    // 1024 and is refused.
    if (page_size < 512 || (page_size & (page_size - 1)) != 0)
        return false;
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    if (ec || size == 0 || size % page_size != 0)
        return false;
    // The page count in the header is trusted only when it was written with
    // the last change.
    if (big_endian(header + 92) == big_endian(header + 24))
        return size == std::uint64_t(page_size) * big_endian(header + 28);
    // With a stale page count, whole pages are all that can be asked of the length.
    return true;
}

bool same_path_components(const fs::path& a, const fs::path& b) { return components(a) == components(b); }

// Goes from cheap to costly: spelling, resolved paths, then file identity. A path that does not
// exist yet cannot be resolved, so it matches only by spelling.
bool names_same_file(const fs::path& a, const fs::path& b)
{
    if (a.native() == b.native() || same_path_components(a, b))
        return true;
    std::error_code ea;
    std::error_code eb;
    const fs::path ca = fs::canonical(a, ea);
    const fs::path cb = fs::canonical(b, eb);
    if (ea || eb)
        return false;
    if (ca.native() == cb.native() || same_path_components(ca, cb))
        return true;
    // A hard link names the same file under another path.
    struct stat sa {};
    struct stat sb {};
    // Inode numbers are unique only within one device, so both values must agree.
    return ::stat(ca.c_str(), &sa) == 0 && ::stat(cb.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// "/data/w.db" with "pre-restore.db" gives "/data/backups/pre-restore.db"; a bare "w.db" gives
// none.
std::optional<fs::path> recovery_copy_path(const std::optional<fs::path>& database, std::string_view file_name)
{
    if (!database || !database->has_parent_path())
        return std::nullopt;
    return database->parent_path() / kBackupsFolderName / std::string(file_name);
}

std::optional<fs::path> recovery_copy_path(const Workspace& ws, std::string_view file_name)
{
    return recovery_copy_path(ws.path, file_name);
}

Status check_path_outside_database(const std::optional<fs::path>& database, const fs::path& path)
{
    if (path.empty())
        return fail(AppError::refused(kOutsideDatabaseText));
    // Without a database file there is nothing to protect, though an empty path has already been
    // refused.
    if (!database)
        return {};
    // The journal and WAL files are part of the live database too.
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
        if (names_same_file(path, fs::path(database->native() + suffix)))
            return fail(AppError::refused(kOutsideDatabaseText));
    }
    return {};
}

Status check_path_outside_database(const Workspace& ws, const fs::path& path)
{
    return check_path_outside_database(ws.path, path);
}

Status copy_database_for_recovery(sqlite3* db, const std::optional<fs::path>& database, std::string_view file_name)
{
    auto target = recovery_copy_path(database, file_name);
    // Having no place for a recovery copy counts as success, so callers go on without one.
    if (!target)
        return {};
    if (auto r = create_backups_folder(target->parent_path()); !r)
        return r;
    // A new file renamed over the old copy: overwriting a database in place
    // would first journal every page it replaces. The old copy stays whole
    // until the new one is.
    auto unfinished = UnfinishedFile::create(target->parent_path(), file_name);
    if (!unfinished)
        return fail(unfinished.error());
    {
        // The inner scope closes the copy's connection before the rename, so SQLite no longer has
        // the file open under its unfinished name.
        auto copied = copy_live_into(db, unfinished->path(), *target, AfterCopy::Nothing);
        if (!copied)
            return fail(copied.error());
    }
    return unfinished->put_in_place(*target);
}

Status copy_database_for_recovery(const Workspace& ws, std::string_view file_name)
{
    return copy_database_for_recovery(ws.db(), ws.path, file_name);
}

Status backup_database_to_file(const Workspace& ws, const fs::path& destination)
{
    return backup_database_to_file(ws.db(), ws.path, destination);
}

Status backup_database_to_file(sqlite3* source, const std::optional<fs::path>& database, const fs::path& destination)
{
    // Runs before a folder is made or a file opened, so a refused destination leaves nothing
    // behind.
    if (auto r = check_path_outside_database(database, destination); !r)
        return r;
    if (destination.has_parent_path()) {
        if (auto r = create_backups_folder(destination.parent_path()); !r)
            return r;
    }
    auto copied = copy_live_into(source, destination, destination, AfterCopy::Checks);
    if (!copied)
        return fail(copied.error());
    // The same checks, on the same kind of connection, as a restore runs.
    return check_backup_content(copied->connection.get());
}

// Only the two ends are compared: "pelvo-backup-1700000000.db" counts, while the same name with
// "-journal" appended does not.
bool is_automatic_backup_name(std::string_view name)
{
    return is_valid_utf8(name) && name.starts_with(kAutomaticBackupPrefix) && name.ends_with(".db");
}

namespace {

Result<fs::path> automatic_backup_from(sqlite3* source, const fs::path& database, std::uint64_t retention)
{
    // A bare file name has its backups beside it in the current folder, whereas recovery_copy_path
    // gives none for it.
    const fs::path parent = database.has_parent_path() ? database.parent_path() : fs::path(".");
    const fs::path folder = parent / kBackupsFolderName;
    if (auto r = create_data_directory(folder); !r)
        return fail(AppError::create_data_directory(folder.string(), r.error().source));

    const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
    if (since_epoch.count() < 0)
        return fail(AppError::refused("second time provided was later than self"));
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since_epoch).count();
    const std::string name = fmt::format("{}{}.db", kAutomaticBackupPrefix, seconds);
    const fs::path file = folder / name;
    // Written and checked under a name retention never counts; one that
    // fails its checks goes with the unfinished file.
    auto unfinished = UnfinishedFile::create(folder, name);
    if (!unfinished)
        return fail(unfinished.error());
    if (auto r = backup_database_to_file(source, database, unfinished->path()); !r)
        return fail(r.error());
    // Pruning starts only after this succeeds, so a failed backup never costs an older one.
    if (auto r = unfinished->put_in_place(file); !r)
        return fail(r.error());

    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec)
        return fail(AppError::create_data_directory(folder.string(), os_error_text(ec)));
    std::vector<fs::path> backups;
    // On an error, increment turns the iterator into the end iterator and the loop stops without
    // entering its body; the test after the loop catches that case.
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec)
            break;
        const fs::path& p = it->path();
        // Leftovers of failed copies neither count nor get pruned.
        if (is_automatic_backup_name(p.filename().native()) && is_complete_database_file(p))
            backups.push_back(p);
    }
    if (ec)
        return fail(AppError::create_data_directory(folder.string(), os_error_text(ec)));
    // The paths share a folder and prefix, so ten-digit seconds sort as text in time order, oldest
    // first.
    std::sort(backups.begin(), backups.end());

    // 0 keeps 1, 7 keeps 7 and 50 keeps 30. The backup just made is among those counted.
    const std::uint64_t keep = retention == 0 ? 1 : std::min(retention, kMaxBackupRetention);
    // The test also keeps the unsigned subtraction from wrapping. With 9 backups and 7 to keep,
    // the excess is 2 and entries 0 and 1 go.
    if (backups.size() > keep) {
        const std::size_t excess = backups.size() - keep;
        for (std::size_t i = 0; i < excess; ++i) {
            std::error_code rm;
            fs::remove(backups[i], rm);
            // A file that is already gone sets no error. A real failure ends pruning and is
            // returned, with the new backup already in place.
            if (rm)
                return fail(AppError::file_operation("remove old backup", backups[i].string(), os_error_text(rm)));
        }
    }
    return file;
}

}  // namespace

Result<fs::path> create_automatic_backup(const Workspace& ws, std::uint64_t retention)
{
    if (!ws.path)
        return fail(AppError::refused("Demo workspaces do not create disk backups"));
    return automatic_backup_from(ws.db(), *ws.path, retention);
}

Result<fs::path> create_automatic_backup(const fs::path& database, std::uint64_t retention)
{
    // This connection lives until the function returns, so it covers the copy, the checks and the
    // pruning.
    auto source = open_read_only_database(database);
    if (!source)
        return fail(source.error());
    return automatic_backup_from(source->get(), database, retention);
}

}  // namespace pelvo
