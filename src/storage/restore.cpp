#include "storage/restore.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "storage/backup.h"
#include "storage/inventory_details.h"
#include "storage/migration.h"
#include "storage/regular_file.h"
#include "storage/schema_reference.h"
#include "storage/sqlite.h"
#include "storage/stored_values.h"
#include "storage/unfinished_file.h"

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
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

// File systems whose files are made up by the kernel: a read can wait for
// ever (/proc/kmsg) or never end.
bool is_pseudo_file_system(long type)
{
    constexpr long kPseudo[] = {
        0x9fa0,      // proc
        0x62656572,  // sysfs
        0x64626720,  // debugfs
        0x74726163,  // tracefs
        0x73636673,  // securityfs
        0x27e0eb,    // cgroup
        0x63677270,  // cgroup2
        0x6165676c,  // pstore
        0xcafe4a11,  // bpf
        0x62656570,  // configfs
        0xde5e81e4,  // efivarfs
        0x65735543,  // fusectl
        0x1cd1,      // devpts
        0x19800202,  // mqueue
    };
    for (long t : kPseudo) {
        if (type == t)
            return true;
    }
    return false;
}

AppError not_a_backup_file(const fs::path& source, const std::string& why)
{
    return AppError::refused(fmt::format("Choose a backup file: {} {}", source.string(), why));
}

// Opens the source without following it into a device or a pipe: the
// descriptor decides, so a name swapped after the check cannot matter.
Result<int> open_source(const fs::path& source, std::uint64_t& size)
{
    const std::string& name = source.native();
    if (name.find('\0') != std::string::npos)
        return fail(AppError::database(SQLITE_CANTOPEN, "path contains a NUL byte"));
    struct stat st {};
    auto opened = open_regular_file(source, st);
    if (!opened && opened.error().error == 0)
        return fail(not_a_backup_file(source, "is not a regular file"));
    if (!opened)
        return fail(AppError::database(SQLITE_CANTOPEN, errno_text(opened.error().error)));
    FileDescriptor guard(*opened);
    struct statfs fsinfo {};
    if (::fstatfs(guard.get(), &fsinfo) == 0 && is_pseudo_file_system(static_cast<long>(fsinfo.f_type)))
        return fail(not_a_backup_file(source, "is not on a disk file system"));
    if (static_cast<std::uint64_t>(st.st_size) > kMaxRestoreSourceBytes)
        return fail(not_a_backup_file(
            source, fmt::format("holds {} MiB; a workspace backup is never larger than {} MiB",
                                static_cast<std::uint64_t>(st.st_size) >> 20, kMaxRestoreSourceBytes >> 20)));
    size = static_cast<std::uint64_t>(st.st_size);
    return guard.release();
}

// Copies until the end of the source, at most the size cap, reporting as it
// goes. A source that gives nothing for kStallLimit is given up.
Status copy_bytes(int from, int to, const fs::path& source, const fs::path& target, std::uint64_t size,
                  const CopyProgress& progress)
{
    std::vector<char> buffer(1 << 20);
    std::uint64_t copied = 0;
    auto last_progress = std::chrono::steady_clock::now();
    for (;;) {
        if (progress.cancel && progress.cancel->load())
            return fail(AppError::refused(kRestoreCancelledText));
        const ssize_t got = ::read(from, buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN) {
                if (std::chrono::steady_clock::now() - last_progress > kRestoreStallLimit)
                    return fail(not_a_backup_file(source, "gives no data"));
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                continue;
            }
            return fail(AppError::database(SQLITE_IOERR_READ, errno_text(errno)));
        }
        if (got == 0)
            return {};
        last_progress = std::chrono::steady_clock::now();
        copied += static_cast<std::uint64_t>(got);
        if (copied > kMaxRestoreSourceBytes)
            return fail(not_a_backup_file(
                source, fmt::format("is larger than {} MiB, more than any workspace backup holds",
                                    kMaxRestoreSourceBytes >> 20)));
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
        if (progress.report)
            progress.report(copied, std::max(size, copied));
    }
}

}  // namespace

// A copy of the chosen file that only this process knows, removed with its
// journals when it goes (the connection first, then the file).
struct PreparedRestore::Copy {
    UnfinishedFile file;
    db::Connection connection;
};

PreparedRestore::PreparedRestore() = default;
PreparedRestore::PreparedRestore(PreparedRestore&&) noexcept = default;
PreparedRestore& PreparedRestore::operator=(PreparedRestore&&) noexcept = default;
PreparedRestore::~PreparedRestore() = default;

namespace {

// The chosen file, copied by descriptor into `folder` and opened writable.
Result<std::unique_ptr<PreparedRestore::Copy>> private_copy_of(const fs::path& source, const fs::path& folder,
                                                               const CopyProgress& progress)
{
    std::uint64_t size = 0;
    auto fd = open_source(source, size);
    if (!fd)
        return fail(fd.error());
    FileDescriptor in(*fd);

    auto file = UnfinishedFile::create(folder, "restore-source.db");
    if (!file)
        return fail(file.error());
    auto copy = std::make_unique<PreparedRestore::Copy>();
    copy->file = std::move(*file);
    if (auto r = copy_bytes(in.get(), copy->file.fd(), source, copy->file.path(), size, progress); !r)
        return fail(r.error());
    auto conn = open_database_file(copy->file.path());
    if (!conn)
        return fail(conn.error());
    // The copy is scratch, dropped on any failure: its writes need no sync.
    // Its pages stay cached from the checks to the copy into the live file.
    if (auto r = db::exec(conn->get(), fmt::format("PRAGMA synchronous = OFF; PRAGMA cache_size = {}",
                                                   kWholeDatabaseCacheSize));
        !r)
        return fail(r.error());
    copy->connection = std::move(*conn);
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
Status match_page_size(sqlite3* copy, std::int64_t live_size)
{
    auto copy_size = db::query_int64(copy, "PRAGMA page_size");
    if (!copy_size)
        return fail(copy_size.error());
    if (live_size != copy_size->value_or(4096)) {
        // VACUUM fails on a connection that does not trust its schema; by now
        // the schema is this build's own. The page size is a number from
        // SQLite, not text from the file.
        sqlite3_db_config(copy, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 1, nullptr);
        auto r = db::exec(copy, fmt::format("PRAGMA page_size = {}; VACUUM;", live_size));
        sqlite3_db_config(copy, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        if (!r)
            return r;
    }

    return {};
}

// The copy takes the live file's journal mode and page size, and this
// build's own triggers and views, so that no trigger body of the file ever
// runs in the workspace.
Status prepare_for_live(sqlite3* copy, std::int64_t live_page_size)
{
    auto mode = db::query_text(copy, "PRAGMA journal_mode");
    if (!mode)
        return fail(mode.error());
    if (mode->value_or("") == "wal") {
        if (auto r = db::exec(copy, "PRAGMA journal_mode = DELETE"); !r)
            return r;
    }
    // Only this process writes the scratch copy; a rollback needs no file.
    if (auto r = db::exec(copy, "PRAGMA journal_mode = MEMORY"); !r)
        return r;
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
    return match_page_size(copy, live_page_size);
}

// The update switches, the installation id and the rest of the update
// state belong to this installation, not to the workspace: a backup made
// before the user turned reports off must not turn them on again.
Status keep_installation_settings(sqlite3* live, sqlite3* copy)
{
    constexpr std::string_view kUpdateKeys = "key >= 'update_' AND key < 'update`'";
    auto read = db::Statement::prepare(live, "SELECT key, value, updated_at FROM app_settings WHERE "
                                                 + std::string(kUpdateKeys));
    if (!read)
        return fail(read.error());
    auto tx = db::Transaction::begin(copy);
    if (!tx)
        return fail(tx.error());
    if (auto r = db::exec(copy, "DELETE FROM app_settings WHERE " + std::string(kUpdateKeys)); !r)
        return r;
    auto write = db::Statement::prepare(copy, "INSERT INTO app_settings(key, value, updated_at) VALUES(?1, ?2, ?3)");
    if (!write)
        return fail(write.error());
    for (;;) {
        auto row = read->step();
        if (!row)
            return fail(row.error());
        if (!*row)
            break;
        if (auto r = write->reset(); !r)
            return r;
        write->bind_all(read->text(0), read->text(1), read->text(2));
        if (auto r = write->run(); !r)
            return r;
    }
    return tx->commit();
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

    // The lists refuse an inventory past its limit.
    auto records = db::query_int64(db, "SELECT COUNT(*) FROM operational_inventory");
    if (!records)
        return fail(records.error());
    if (records->value_or(0) > kMaxInventoryRecords)
        return fail(AppError::invalid_backup(fmt::format(
            "The table operational_inventory holds {} records; a workspace holds at most {} services and domains",
            records->value_or(0), kMaxInventoryRecords)));

    // A value no reader can read would stop every later start.
    auto unreadable = find_unreadable_values(db, 1);
    if (!unreadable)
        return fail(unreadable.error());
    if (!unreadable->empty())
        return fail(AppError::invalid_backup("The value in " + describe(unreadable->front())));
    return {};
}

Result<RestoreTarget> restore_target(const Workspace& ws)
{
    RestoreTarget target;
    target.database = ws.path;
    auto page_size = db::query_int64(ws.db(), "PRAGMA page_size");
    if (!page_size)
        return fail(page_size.error());
    target.page_size = page_size->value_or(4096);
    return target;
}

Result<PreparedRestore> prepare_restore(const RestoreTarget& target, const fs::path& source,
                                        const CopyProgress& progress)
{
    if (auto r = check_path_outside_database(target.database, source); !r)
        return fail(r.error());
    const auto recovery_point = recovery_copy_path(target.database, kRecoveryPointName);
    if (recovery_point && names_same_file(source, *recovery_point))
        return fail(AppError::refused(kRecoveryPointText));

    fs::path scratch;
    if (recovery_point) {
        scratch = recovery_point->parent_path();
        if (auto r = create_backups_folder(scratch); !r)
            return fail(r.error());
    }
    auto copy = private_copy_of(source, scratch_or_temp(scratch), progress);
    if (!copy)
        return fail(copy.error());
    if (progress.cancel && progress.cancel->load())
        return fail(AppError::refused(kRestoreCancelledText));
    if (auto r = check_backup_content((*copy)->connection.get()); !r)
        return fail(r.error());
    if (auto r = prepare_for_live((*copy)->connection.get(), target.page_size); !r)
        return fail(r.error());
    PreparedRestore prepared;
    prepared.m_copy = std::move(*copy);
    prepared.m_database = target.database;
    return prepared;
}

namespace {

enum class LiveConnection { TheWindows, OwnForTheRestore };

// Replaces the content of `live` with the prepared copy, the state before
// kept first (pre-restore.db beside a file, else a snapshot in memory).

Status replace_content(sqlite3* live, const std::optional<fs::path>& database, PreparedRestore::Copy& copy,
                       LiveConnection connection)
{
    const auto recovery_point = recovery_copy_path(database, kRecoveryPointName);
    std::optional<db::Connection> snapshot;
    if (recovery_point) {
        if (auto r = copy_database_for_recovery(live, database, kRecoveryPointName); !r)
            return r;
    } else {
        auto mem = open_memory_database();
        if (!mem)
            return fail(mem.error());
        if (auto r = online_copy(live, mem->get(), BusyPolicy::FailAtOnce); !r)
            return r;
        snapshot = std::move(*mem);
    }

    if (auto r = keep_installation_settings(live, copy.connection.get()); !r)
        return r;
    // The new content stays in this connection's cache until the commit, so
    // the file is locked against the window's reads only while it is written.
    // Set only now: the recovery copy streams through a small cache faster.
    if (connection == LiveConnection::OwnForTheRestore) {
        if (auto r = db::exec(live, fmt::format("PRAGMA cache_size = {}", kWholeDatabaseCacheSize)); !r)
            return r;
    }
    if (auto r = online_copy(copy.connection.get(), live, BusyPolicy::WaitTwice); !r)
        return r;  // an incomplete copy is rolled back; the live content stays
    if (auto r = finish_restore(live); !r) {
        if (snapshot) {
            put_back(live, snapshot->get());
        } else if (auto saved = open_database_file(*recovery_point)) {
            put_back(live, saved->get());
        }
        return r;
    }
    return {};
}

}  // namespace

Status apply_restore(Workspace& ws, PreparedRestore prepared)
{
    if (!prepared.m_copy || prepared.m_database != ws.path)
        return fail(AppError::refused("The workspace changed while the backup was checked; restore it again"));
    return replace_content(ws.db(), ws.path, *prepared.m_copy, LiveConnection::TheWindows);
}

Status apply_restore_to_file(const fs::path& database, PreparedRestore prepared)
{
    if (!prepared.m_copy || prepared.m_database != database)
        return fail(AppError::refused("The workspace changed while the backup was checked; restore it again"));
    auto live = open_database_file(database, db::LockWait::BusyTimeout);
    if (!live)
        return fail(live.error());
    if (auto r = apply_connection_settings(live->get()); !r)
        return r;
    return replace_content(live->get(), database, *prepared.m_copy, LiveConnection::OwnForTheRestore);
}

}  // namespace pelvo
