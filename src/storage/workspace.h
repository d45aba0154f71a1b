#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "storage/app_error.h"
#include "storage/schema_steps.h"
#include "storage/sqlite.h"
#include "storage/stored_values.h"

namespace pelvo {

// What opening the workspace found that the user should hear once, after
// start-up.
struct WorkspaceNotes {
    // Why changes cannot be saved, when they cannot.
    std::optional<std::string> read_only_reason;
    // Stored values that are shown empty or left out of the lists (the
    // first few of them) and how
    // many there are in all, up to the scan's limit.
    std::vector<UnreadableValue> unreadable;
    std::size_t unreadable_count = 0;
    // Ports the upgrade left without a pending service record.
    std::int64_t ports_without_service = 0;
    // Port entries the upgrade could not read, by server; kept in the text.
    std::vector<schema::UnreadPorts> unread_ports;
};

// An open workspace database. No path marks the in-memory demo workspace.
struct Workspace {
    std::optional<std::filesystem::path> path;
    db::Connection connection;
    WorkspaceNotes notes;

    [[nodiscard]] sqlite3* db() const { return connection.get(); }
};

// The notes as sentences for the status line, read-only first; empty when
// there is nothing to say. `is_error` tells whether any of them is a fault.
struct StartupNotice {
    std::string text;
    bool is_error = false;
};
std::optional<StartupNotice> startup_notice(const WorkspaceNotes& notes);

// Reads one environment variable; empty values count as unset.
using EnvLookup = std::function<std::optional<std::string>(const char* name)>;
EnvLookup process_environment();

// PELVO_DATA_DIR, else $XDG_DATA_HOME/pelvo, else $HOME/.local/share/pelvo.
Result<std::filesystem::path> choose_data_directory(const EnvLookup& env);

// Creates the directory and missing parents (0700 each; existing ones kept).
Status create_data_directory(const std::filesystem::path& dir);

inline constexpr const char* kDatabaseFileName = "pelvo.db";

// Opens a file as a plain path (no URI interpretation), creating it 0600;
// an empty file, or the missing target of a symbolic link, counts as new.
// The connection's lock wait is set here; no other setting is.
Result<db::Connection> open_database_file(const std::filesystem::path& file, db::LockWait wait = db::LockWait::Never);
Result<db::Connection> open_memory_database();

// Foreign keys on, a 256 KiB page cache. The lock wait is the opener's
// (db::LockWait), set before these: a new connection reads the schema here.
Status apply_connection_settings(sqlite3* db);
// Those settings for a worker's connection that writes one long transaction
// beside the window (a table import), whose written pages then stay in its
// memory until the commit: spilled to the file, they would take the file's
// exclusive lock and shut every other connection's reads out until the end.
Status apply_long_write_settings(sqlite3* db);
// A worker's read-only connection with those settings to a file that
// exists (never created); it waits the busy timeout, cut short once `stop`
// is set when there is one.
Result<db::Connection> open_read_only_database(const std::filesystem::path& file,
                                               const std::atomic<bool>* stop = nullptr);
// A worker's read of `file` on a read-only connection of its own, which
// waits another program's lock out (`db::attempt_until_unlocked`) until
// `stop` says a newer read or the window's end wants it no more.
template <class Read>
auto read_file_until_unlocked(const std::atomic<bool>& stop, const std::filesystem::path& file, Read&& read)
{
    using Made = std::invoke_result_t<Read&, sqlite3*>;
    return db::attempt_until_unlocked(stop, [&]() -> Made {
        auto conn = open_read_only_database(file, &stop);
        if (!conn)
            return fail(conn.error());
        return read(conn->get());
    });
}

// Directory, open, migrate: the whole sequence, from the process environment.
Result<Workspace> open_workspace();
Result<Workspace> open_workspace(const EnvLookup& env);
// The same in a known data directory. The opening and the upgrade run on a
// connection of their own that waits the busy timeout; the connection
// returned waits as `wait` says from its first statement (the window's:
// never). The check of stored values (the
// `unreadable` notes) runs while opening, or `Later`: the caller runs
// `check_stored_values` on the file, e.g. on another thread while the
// workspace is being read, and notes what it found.
enum class ValueCheck { WhileOpening, Later };
Result<Workspace> open_workspace_in(const std::filesystem::path& dir, ValueCheck check = ValueCheck::WhileOpening,
                                    db::LockWait wait = db::LockWait::Never);

// What the check of stored values found; nothing when it could not run
// (it only informs).
struct StoredValueCheck {
    std::vector<UnreadableValue> unreadable;  // the first few
    std::size_t count = 0;                    // up to the scan's limit
};
// On a read-only connection of its own.
StoredValueCheck check_stored_values(const std::filesystem::path& file);
// The same on a connection the caller opened (read-only will do).
StoredValueCheck check_stored_values(sqlite3* db);
void note_stored_values(WorkspaceNotes& notes, StoredValueCheck found);
Result<Workspace> open_demo_database();

Result<std::int64_t> read_user_version(sqlite3* db);
inline Result<std::int64_t> read_user_version(const Workspace& ws) { return read_user_version(ws.db()); }
Status write_user_version(sqlite3* db, std::int64_t version);

}  // namespace pelvo
