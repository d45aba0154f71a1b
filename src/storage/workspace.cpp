#include "storage/workspace.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include "storage/migration.h"
#include "storage/sql_functions.h"
#include "storage/unfinished_file.h"
#include "storage/write_destination.h"

namespace fs = std::filesystem;

namespace pelvo {

EnvLookup process_environment()
{
    return [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        if (!v || !*v)
            return std::nullopt;
        return std::string(v);
    };
}

Result<fs::path> choose_data_directory(const EnvLookup& env)
{
    auto value = [&](const char* name) -> std::optional<std::string> {
        auto v = env(name);
        if (v && v->empty())
            return std::nullopt;
        return v;
    };
    if (auto d = value("PELVO_DATA_DIR"))
        return fs::path(*d);
    if (auto x = value("XDG_DATA_HOME"))
        return fs::path(*x) / "pelvo";
    if (auto h = value("HOME"))
        return fs::path(*h) / ".local" / "share" / "pelvo";
    return fail(AppError::data_directory_unavailable());
}

Status create_data_directory(const fs::path& dir)
{
    // mkdir -p, one component at a time, so every folder we create is 0700.
    fs::path current;
    for (const auto& part : dir) {
        current /= part;
        if (part.empty() || part == "/" )
            continue;
        if (::mkdir(current.c_str(), 0700) == 0)
            continue;
        int err = errno;
        struct stat st {};
        if (err == EEXIST && ::stat(current.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            continue;
        if (err == EEXIST)
            err = ENOTDIR;
        return fail(AppError::create_data_directory(dir.string(), fmt::format("{} (os error {})", std::strerror(err), err)));
    }
    return {};
}

namespace {

constexpr int kOpenFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;

Result<db::Connection> open_with_flags(const char* name, db::LockWait wait, int flags = kOpenFlags,
                                       const std::atomic<bool>* stop = nullptr)
{
    db::configure_library();
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(name, &raw, flags, nullptr);
    db::Connection conn(raw);
    if (rc != SQLITE_OK)
        return fail(db::error_of(raw, rc));
    db::set_lock_wait(raw, wait, stop);
    secure_connection(raw);
    return conn;
}

// The name SQLite opens for `file`; none for a path with a NUL byte.
std::optional<std::string> sqlite_file_name(const fs::path& file)
{
    const std::string& name = file.native();
    if (name.find('\0') != std::string::npos)
        return std::nullopt;
    // A relative name beginning with "file:" must stay a file name.
    return name.starts_with("file:") ? "./" + name : name;
}

}  // namespace

Result<db::Connection> open_database_file(const fs::path& file, db::LockWait wait)
{
    const auto plain = sqlite_file_name(file);
    if (!plain)
        return fail(AppError::database(SQLITE_CANTOPEN, "path contains a NUL byte"));
    const std::string& name = file.native();
    // Create the file ourselves so it is private from the first byte. This
    // follows a dangling link to create its target, and an empty file of
    // ours is a new database too: both get the mode of a new one.
    int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd >= 0) {
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0 && st.st_uid == ::geteuid())
            ::fchmod(fd, 0600);
        ::close(fd);
    }
    return open_with_flags(plain->c_str(), wait);
}

Result<db::Connection> open_memory_database() { return open_with_flags(":memory:", db::LockWait::Never); }

Status apply_connection_settings(sqlite3* db)
{
    // A small page cache (256 KiB): reads are mostly whole-table walks, which
    // the file system's cache serves as fast, and a large one only raises the
    // memory each connection holds.
    return db::exec(db, "PRAGMA foreign_keys = ON; PRAGMA cache_size = -256;");
}

Status apply_long_write_settings(sqlite3* db)
{
    if (auto r = apply_connection_settings(db); !r)
        return r;
    return db::exec(db, "PRAGMA cache_spill = OFF;");
}

namespace {

constexpr std::size_t kUnreadableScanLimit = 100;
constexpr std::size_t kUnreadableKept = 5;

// Why SQLite could not open the file for writing, or why it could not write
// its journal beside it; none when the workspace can be saved.
std::optional<std::string> read_only_reason(sqlite3* db, const fs::path& file, const fs::path& dir)
{
    if (sqlite3_db_readonly(db, "main") == 1) {
        const int err = ::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
        struct stat st {};
        if (err == EROFS)
            return fmt::format("{} is on a read-only file system", file.string());
        if (::stat(file.c_str(), &st) == 0 && st.st_uid != ::geteuid())
            return fmt::format("{} belongs to another user (uid {}) and cannot be written", file.string(), st.st_uid);
        return fmt::format("{} cannot be written ({})", file.string(), std::strerror(err ? err : EACCES));
    }
    if (::faccessat(AT_FDCWD, dir.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
        const int err = errno;
        if (err == EROFS)
            return fmt::format("the folder {} is on a read-only file system", dir.string());
        return fmt::format("the folder {} cannot be written ({})", dir.string(), std::strerror(err));
    }
    return std::nullopt;
}

// Says which file could not be opened and why; SQLite's own text names
// neither.
AppError cannot_open_workspace(const fs::path& file, const fs::path& dir, const AppError& error)
{
    std::string why;
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) {
        if (::faccessat(AT_FDCWD, dir.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
            const int err = errno;
            why = err == EROFS ? fmt::format("the folder {} is on a read-only file system, so it cannot be created",
                                             dir.string())
                               : fmt::format("the folder {} cannot be written ({}), so it cannot be created",
                                             dir.string(), std::strerror(err));
        }
    } else if (::faccessat(AT_FDCWD, file.c_str(), R_OK, AT_EACCESS) != 0) {
        why = fmt::format("it cannot be read ({})", std::strerror(errno));
    }
    if (why.empty())
        why = error.message();
    return AppError::refused(fmt::format("The workspace {} cannot be opened: {}", file.string(), why));
}

}  // namespace

StoredValueCheck check_stored_values(sqlite3* db)
{
    // Only a note: a scan that fails never keeps the workspace from opening.
    StoredValueCheck out;
    auto found = find_unreadable_values(db, kUnreadableScanLimit);
    if (!found)
        return out;
    out.count = found->size();
    if (found->size() > kUnreadableKept)
        found->resize(kUnreadableKept);
    out.unreadable = std::move(*found);
    return out;
}

std::optional<StartupNotice> startup_notice(const WorkspaceNotes& notes)
{
    StartupNotice notice;
    auto add = [&](const std::string& sentence) {
        if (!notice.text.empty())
            notice.text += ' ';
        notice.text += sentence;
    };
    if (notes.read_only_reason) {
        add(fmt::format("The workspace is read-only: {}. Changes cannot be saved.", *notes.read_only_reason));
        notice.is_error = true;
    }
    if (!notes.unreadable.empty()) {
        const std::string first = describe(notes.unreadable.front());
        if (notes.unreadable_count <= 1)
            add(fmt::format("A stored value is shown empty or left out of the lists: {}.", first));
        else
            add(fmt::format("{}{} stored values are shown empty or left out of the lists; the first: {}.",
                            notes.unreadable_count,
                            notes.unreadable_count >= kUnreadableScanLimit ? " or more" : "", first));
        notice.is_error = true;
    }
    if (notes.ports_without_service > 0)
        add(fmt::format("The upgrade left {} port{} without a pending service record because the inventory is "
                        "limited to 5000 records; the ports are kept on their servers.",
                        notes.ports_without_service, notes.ports_without_service == 1 ? "" : "s"));
    if (!notes.unread_ports.empty()) {
        constexpr std::size_t kNamed = 5;
        std::string servers;
        for (std::size_t i = 0; i < notes.unread_ports.size() && i < kNamed; ++i) {
            const auto& s = notes.unread_ports[i];
            std::string entries;
            for (const auto& e : s.entries)
                entries += (entries.empty() ? "" : ", ") + e;
            servers += fmt::format("{}\"{}\" ({})", i == 0 ? "" : "; ", s.server, entries);
        }
        if (notes.unread_ports.size() > kNamed)
            servers += fmt::format(" and {} more", notes.unread_ports.size() - kNamed);
        add(fmt::format("The upgrade could not read every port of {} server{}; what it could not read stays in "
                        "their port text: {}.",
                        notes.unread_ports.size(), notes.unread_ports.size() == 1 ? "" : "s", servers));
        notice.is_error = true;
    }
    if (notice.text.empty())
        return std::nullopt;
    return notice;
}

void note_stored_values(WorkspaceNotes& notes, StoredValueCheck found)
{
    notes.unreadable_count = found.count;
    notes.unreadable = std::move(found.unreadable);
}

Result<db::Connection> open_read_only_database(const fs::path& file, const std::atomic<bool>* stop)
{
    const auto name = sqlite_file_name(file);
    if (!name)
        return fail(AppError::database(SQLITE_CANTOPEN, "path contains a NUL byte"));
    auto conn = open_with_flags(name->c_str(), db::LockWait::BusyTimeout, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, stop);
    if (!conn)
        return fail(conn.error());
    if (auto r = apply_connection_settings(conn->get()); !r)
        return fail(r.error());
    return conn;
}

StoredValueCheck check_stored_values(const fs::path& file)
{
    // Read-only and never creating: the workspace's own connection made it.
    auto conn = open_read_only_database(file);
    if (!conn)
        return {};
    return check_stored_values(conn->get());
}

Result<Workspace> open_workspace_in(const fs::path& dir, ValueCheck check, db::LockWait wait)
{
    if (auto r = create_data_directory(dir); !r)
        return fail(r.error());
    fs::path file = dir / kDatabaseFileName;
    // The opening and the upgrade wait out another program's lock, as
    // start-up always has; the connection handed on waits as its owner does.
    auto opening = open_database_file(file, db::LockWait::BusyTimeout);
    if (!opening)
        return fail(cannot_open_workspace(file, dir, opening.error()));
    // From now on no chosen destination may reach this file.
    protect_workspace_file(file);
    // Copies a killed program left half-made; a running one holds its own.
    remove_unfinished_leftovers(dir / "backups");
    WorkspaceNotes notes;
    notes.read_only_reason = read_only_reason(opening->get(), file, dir);
    MigrationReport report;
    if (auto r = migrate_schema(opening->get(), file, &report); !r) {
        // An upgrade or the first-run data needs writing; say why it cannot.
        const bool write_failed = r.error().kind == ErrorKind::Database || r.error().kind == ErrorKind::FileOperation;
        if (notes.read_only_reason && write_failed)
            return fail(AppError::refused(fmt::format(
                "The workspace is read-only: {}. It needs an upgrade before it can open, which needs write access.",
                *notes.read_only_reason)));
        return fail(r.error());
    }
    notes.ports_without_service = report.ports_without_service;
    notes.unread_ports = std::move(report.unread_ports);
    if (check == ValueCheck::WhileOpening)
        note_stored_values(notes, check_stored_values(opening->get()));
    opening->reset();

    auto conn = open_database_file(file, wait);
    if (!conn)
        return fail(cannot_open_workspace(file, dir, conn.error()));
    // Its settings read the schema: still the opening's wait, however the
    // connection waits afterwards.
    if (auto r = db::LockPatience{}.attempt([&] { return apply_connection_settings(conn->get()); }); !r)
        return fail(r.error());
    return Workspace{file, std::move(*conn), std::move(notes)};
}

Result<Workspace> open_workspace(const EnvLookup& env)
{
    auto dir = choose_data_directory(env);
    if (!dir)
        return fail(dir.error());
    return open_workspace_in(*dir);
}

Result<Workspace> open_workspace() { return open_workspace(process_environment()); }

Result<Workspace> open_demo_database()
{
    auto conn = open_memory_database();
    if (!conn)
        return fail(conn.error());
    Workspace ws{std::nullopt, std::move(*conn)};
    if (auto r = migrate_schema(ws.db(), std::nullopt); !r)
        return fail(r.error());
    return ws;
}

Result<std::int64_t> read_user_version(sqlite3* db)
{
    auto v = db::query_int64(db, "PRAGMA user_version");
    if (!v)
        return fail(v.error());
    return v->value_or(0);
}

Status write_user_version(sqlite3* db, std::int64_t version)
{
    // A pragma takes no parameters; the value is a number we format ourselves.
    return db::exec(db, fmt::format("PRAGMA user_version={}", version));
}

}  // namespace pelvo
