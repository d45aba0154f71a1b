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

Result<db::Connection> open_with_flags(const char* name)
{
    db::configure_library();
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(name, &raw, kOpenFlags, nullptr);
    db::Connection conn(raw);
    if (rc != SQLITE_OK)
        return fail(db::error_of(raw, rc));
    secure_connection(raw);
    return conn;
}

}  // namespace

Result<db::Connection> open_database_file(const fs::path& file)
{
    const std::string& name = file.native();
    if (name.find('\0') != std::string::npos)
        return fail(AppError::database(SQLITE_CANTOPEN, "path contains a NUL byte"));
    // Create the file ourselves so it is private from the first byte.
    int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0)
        ::close(fd);
    // A relative name beginning with "file:" must stay a file name.
    std::string plain = name;
    if (plain.starts_with("file:"))
        plain = "./" + plain;
    return open_with_flags(plain.c_str());
}

Result<db::Connection> open_memory_database() { return open_with_flags(":memory:"); }

Status apply_connection_settings(sqlite3* db)
{
    return db::exec(db, "PRAGMA foreign_keys = ON; PRAGMA busy_timeout = 5000;");
}

Result<Workspace> open_workspace_in(const fs::path& dir)
{
    if (auto r = create_data_directory(dir); !r)
        return fail(r.error());
    fs::path file = dir / kDatabaseFileName;
    auto conn = open_database_file(file);
    if (!conn)
        return fail(conn.error());
    Workspace ws{file, std::move(*conn)};
    if (auto r = migrate_schema(ws.db(), ws.path); !r)
        return fail(r.error());
    return ws;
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
