#include "storage/restore.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "storage/backup.h"
#include "storage/migration.h"
#include "storage/schema_reference.h"
#include "storage/sqlite.h"
#include "storage/stored_values.h"

namespace fs = std::filesystem;

namespace pelvo {

namespace {

constexpr const char* kRecoveryPointText = "The restore source cannot be the automatic recovery point";

std::string errno_text(int err) { return fmt::format("{} (os error {})", std::strerror(err), err); }

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    [[nodiscard]] int get() const { return m_fd; }

private:
    int m_fd;
};

// A copy of the chosen file that only this process knows, removed with its
// journal files when it goes.
struct PrivateCopy {
    fs::path path;
    db::Connection connection;

    PrivateCopy() = default;
    PrivateCopy(const PrivateCopy&) = delete;
    PrivateCopy& operator=(const PrivateCopy&) = delete;
    PrivateCopy(PrivateCopy&& other) noexcept
        : path(std::exchange(other.path, {})), connection(std::move(other.connection))
    {
    }
    PrivateCopy& operator=(PrivateCopy&&) = delete;
    ~PrivateCopy()
    {
        connection.reset();
        if (path.empty())
            return;
        std::error_code ec;
        for (const char* suffix : {"", "-journal", "-wal", "-shm"})
            fs::remove(fs::path(path.native() + suffix), ec);
    }
};

// Opens the source without following it into a device or a pipe: the
// descriptor decides, so a name swapped after the check cannot matter.
Result<int> open_source(const fs::path& source)
{
    const std::string& name = source.native();
    if (name.find('\0') != std::string::npos)
        return fail(AppError::database(SQLITE_CANTOPEN, "path contains a NUL byte"));
    // Non-blocking, so that opening a FIFO returns at once instead of waiting
    // for a writer.
    const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return fail(AppError::database(SQLITE_CANTOPEN, errno_text(errno)));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(AppError::refused(fmt::format("Choose a backup file: {} is not a regular file", source.string())));
    }
    return fd;
}

Status copy_bytes(int from, int to, const fs::path& target)
{
    std::vector<char> buffer(1 << 20);
    for (;;) {
        const ssize_t got = ::read(from, buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            return fail(AppError::database(SQLITE_IOERR_READ, errno_text(errno)));
        }
        if (got == 0)
            return {};
        ssize_t done = 0;
        while (done < got) {
            const ssize_t put = ::write(to, buffer.data() + done, static_cast<std::size_t>(got - done));
            if (put < 0) {
                if (errno == EINTR)
                    continue;
                const int err = errno;
                if (err == ENOSPC || err == EDQUOT)
                    return fail(disk_full_error(fmt::format("the working copy {} could not be written", target.string())));
                return fail(AppError::file_operation("copy backup", target.string(), errno_text(err)));
            }
            done += put;
        }
    }
}

// The chosen file, copied by descriptor into `folder` and opened writable.
Result<PrivateCopy> private_copy_of(const fs::path& source, const fs::path& folder)
{
    auto fd = open_source(source);
    if (!fd)
        return fail(fd.error());
    FileDescriptor in(*fd);

    PrivateCopy copy;
    std::string pattern = (folder / ".restore-XXXXXX").native();
    const int out_fd = ::mkstemp(pattern.data());  // 0600, created exclusively
    if (out_fd < 0)
        return fail(AppError::refused(
            fmt::format("The folder {} cannot be written: {}", folder.string(), std::strerror(errno))));
    FileDescriptor out(out_fd);
    copy.path = pattern;
    if (auto r = copy_bytes(in.get(), out.get(), copy.path); !r)
        return fail(r.error());
    auto conn = open_database_file(copy.path);
    if (!conn)
        return fail(conn.error());
    copy.connection = std::move(*conn);
    return copy;
}

fs::path scratch_or_temp(const fs::path& scratch)
{
    if (!scratch.empty())
        return scratch;
    std::error_code ec;
    fs::path temp = fs::temp_directory_path(ec);
    return ec ? fs::path("/tmp") : temp;
}

// An in-memory or WAL-mode live database cannot change its page size
// during a copy, so the copy takes the live one's.
Status match_page_size(sqlite3* copy, sqlite3* live)
{
    auto live_size = db::query_int64(live, "PRAGMA page_size");
    auto copy_size = db::query_int64(copy, "PRAGMA page_size");
    if (!live_size)
        return fail(live_size.error());
    if (!copy_size)
        return fail(copy_size.error());
    if (live_size->value_or(4096) != copy_size->value_or(4096)) {
        // VACUUM fails on a connection that does not trust its schema; by now
        // the schema is this build's own. The page size is a number from
        // SQLite, not text from the file.
        sqlite3_db_config(copy, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 1, nullptr);
        auto r = db::exec(copy, fmt::format("PRAGMA page_size = {}; VACUUM;", live_size->value_or(4096)));
        sqlite3_db_config(copy, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        if (!r)
            return r;
    }

    return {};
}

// The copy takes the live file's journal mode and page size, and this
// build's own triggers and views, so that no trigger body of the file ever
// runs in the workspace.
Status prepare_for_live(sqlite3* copy, sqlite3* live)
{
    auto mode = db::query_text(copy, "PRAGMA journal_mode");
    if (!mode)
        return fail(mode.error());
    if (mode->value_or("") == "wal") {
        if (auto r = db::exec(copy, "PRAGMA journal_mode = DELETE"); !r)
            return r;
    }
    auto reference = reference_schema();
    if (!reference)
        return fail(reference.error());
    auto tx = db::Transaction::begin(copy);
    if (!tx)
        return fail(tx.error());
    for (const auto& [name, sql] : (*reference)->triggers) {
        if (auto r = db::exec(copy, "DROP TRIGGER IF EXISTS " + quoted_identifier(name)); !r)
            return r;
        if (auto r = db::exec(copy, sql); !r)
            return r;
    }
    for (const auto& [name, sql] : (*reference)->views) {
        if (auto r = db::exec(copy, "DROP VIEW IF EXISTS " + quoted_identifier(name)); !r)
            return r;
        if (auto r = db::exec(copy, sql); !r)
            return r;
    }
    if (auto r = tx->commit(); !r)
        return r;
    auto rows = schema_rows(copy);
    if (!rows)
        return fail(rows.error());
    if (*rows != (*reference)->rows)
        return fail(AppError::invalid_backup(
            "Its tables, indexes or triggers differ from the workspace schema of this version"));
    return match_page_size(copy, live);
}

// Brings the live connection back to `snapshot` after a failed restore.
void put_back(sqlite3* live, sqlite3* snapshot)
{
    if (online_copy(snapshot, live, BusyPolicy::WaitTwice))
        (void)apply_connection_settings(live);
}

Status finish_restore(sqlite3* live)
{
    if (auto r = apply_connection_settings(live); !r)
        return r;
    auto version = read_user_version(live);
    if (!version)
        return fail(version.error());
    if (*version != kSchemaVersion)
        return fail(AppError::incompatible_backup(*version, kSchemaVersion));
    return {};
}

}  // namespace

Status check_backup_content(sqlite3* db)
{
    auto version = read_user_version(db);
    if (!version)
        return fail(version.error());
    if (*version != kSchemaVersion)
        return fail(AppError::incompatible_backup(*version, kSchemaVersion));

    // The workspace keeps its text as UTF-8; a copy in another encoding
    // would leave every later statement failing.
    auto encoding = db::query_text(db, "PRAGMA encoding");
    if (!encoding)
        return fail(encoding.error());
    if (encoding->value_or("") != "UTF-8")
        return fail(AppError::invalid_backup(
            fmt::format("Its text is stored as {}; a workspace stores text as UTF-8", encoding->value_or("?"))));

    // On a writable connection integrity_check also tests the CHECK
    // constraints, as a restore into the live file would meet them.
    auto integrity = db::query_text(db, "PRAGMA integrity_check");
    if (!integrity)
        return fail(integrity.error());
    if (!*integrity || **integrity != "ok")
        return fail(AppError::invalid_backup("Backup database integrity check failed"));

    auto projects = db::query_int64(db, "SELECT COUNT(*) FROM projects WHERE archived_at IS NULL");
    if (!projects)
        return fail(AppError::invalid_backup("Required project table is missing"));
    if (projects->value_or(0) <= 0)
        return fail(AppError::invalid_backup("The backup has no active project to restore"));

    auto resources = db::query_int64(db, "SELECT (SELECT COUNT(*) FROM assets) + (SELECT COUNT(*) FROM tags) + "
                                         "(SELECT COUNT(*) FROM asset_tags) + (SELECT COUNT(*) FROM relationships)");
    if (!resources)
        return fail(AppError::invalid_backup("Required resource or relationship table is missing"));

    auto fk = db::Statement::prepare(db, "PRAGMA foreign_key_check");
    if (!fk)
        return fail(fk.error());
    auto violation = fk->step();
    if (!violation)
        return fail(violation.error());
    auto cross = db::query_int64(db, "SELECT COUNT(*) FROM relationships r "
                                     "JOIN assets s ON s.id = r.source_asset_id "
                                     "JOIN assets t ON t.id = r.target_asset_id "
                                     "WHERE s.project_id != t.project_id");
    if (!cross)
        return fail(cross.error());
    if (*violation || cross->value_or(0) != 0)
        return fail(AppError::invalid_backup("The backup contains foreign-key violations or cross-project relationships"));

    // Only our own tables, indexes and triggers may come in with a backup.
    auto reference = reference_schema();
    if (!reference)
        return fail(reference.error());
    auto rows = schema_rows(db);
    if (!rows)
        return fail(rows.error());
    if (*rows != (*reference)->rows)
        return fail(AppError::invalid_backup(
            "Its tables, indexes or triggers differ from the workspace schema of this version"));

    // A value no reader can read would stop every later start.
    auto unreadable = find_unreadable_values(db, 1);
    if (!unreadable)
        return fail(unreadable.error());
    if (!unreadable->empty())
        return fail(AppError::invalid_backup("The value in " + describe(unreadable->front())));
    return {};
}

Status validate_backup(const fs::path& path, const fs::path& scratch_folder)
{
    auto copy = private_copy_of(path, scratch_or_temp(scratch_folder));
    if (!copy)
        return fail(copy.error());
    return check_backup_content(copy->connection.get());
}

Status restore_backup(Workspace& ws, const fs::path& source)
{
    if (auto r = check_path_outside_database(ws, source); !r)
        return r;
    const auto recovery_point = recovery_copy_path(ws, kRecoveryPointName);
    if (recovery_point && names_same_file(source, *recovery_point))
        return fail(AppError::refused(kRecoveryPointText));

    fs::path scratch;
    if (recovery_point) {
        scratch = recovery_point->parent_path();
        if (auto r = create_backups_folder(scratch); !r)
            return r;
    }
    auto copy = private_copy_of(source, scratch_or_temp(scratch));
    if (!copy)
        return fail(copy.error());
    if (auto r = check_backup_content(copy->connection.get()); !r)
        return r;
    if (auto r = prepare_for_live(copy->connection.get(), ws.db()); !r)
        return r;

    // The state before the restore: pre-restore.db for a file workspace, a
    // snapshot in memory for the demo workspace (which writes no files).
    std::optional<db::Connection> snapshot;
    if (recovery_point) {
        if (auto r = copy_database_for_recovery(ws, kRecoveryPointName); !r)
            return r;
    } else {
        auto mem = open_memory_database();
        if (!mem)
            return fail(mem.error());
        if (auto r = online_copy(ws.db(), mem->get(), BusyPolicy::FailAtOnce); !r)
            return r;
        snapshot = std::move(*mem);
    }

    if (auto r = online_copy(copy->connection.get(), ws.db(), BusyPolicy::WaitTwice); !r)
        return r;  // an incomplete copy is rolled back; the live content stays
    if (auto r = finish_restore(ws.db()); !r) {
        if (snapshot) {
            put_back(ws.db(), snapshot->get());
        } else if (auto saved = open_database_file(*recovery_point)) {
            put_back(ws.db(), saved->get());
        }
        return r;
    }
    return {};
}

}  // namespace pelvo
