#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "storage/app_error.h"
#include "storage/sqlite.h"

namespace pelvo {

// An open workspace database. No path marks the in-memory demo workspace.
struct Workspace {
    std::optional<std::filesystem::path> path;
    db::Connection connection;

    [[nodiscard]] sqlite3* db() const { return connection.get(); }
};

// Reads one environment variable; empty values count as unset.
using EnvLookup = std::function<std::optional<std::string>(const char* name)>;
EnvLookup process_environment();

// PELVO_DATA_DIR, else $XDG_DATA_HOME/pelvo, else $HOME/.local/share/pelvo.
Result<std::filesystem::path> choose_data_directory(const EnvLookup& env);

// Creates the directory and missing parents (0700 each; existing ones kept).
Status create_data_directory(const std::filesystem::path& dir);

inline constexpr const char* kDatabaseFileName = "pelvo.db";

// Opens a file as a plain path (no URI interpretation), creating it 0600.
// No connection settings are applied here.
Result<db::Connection> open_database_file(const std::filesystem::path& file);
Result<db::Connection> open_memory_database();

// "PRAGMA foreign_keys = ON; PRAGMA busy_timeout = 5000;"
Status apply_connection_settings(sqlite3* db);

// Directory, open, migrate: the whole sequence, from the process environment.
Result<Workspace> open_workspace();
Result<Workspace> open_workspace(const EnvLookup& env);
// The same in a known data directory.
Result<Workspace> open_workspace_in(const std::filesystem::path& dir);
Result<Workspace> open_demo_database();

Result<std::int64_t> read_user_version(sqlite3* db);
inline Result<std::int64_t> read_user_version(const Workspace& ws) { return read_user_version(ws.db()); }
Status write_user_version(sqlite3* db, std::int64_t version);

}  // namespace pelvo
