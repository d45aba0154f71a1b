#include "storage/restore.h"

#include <sqlite3.h>

#include <mutex>
#include <optional>
#include <string>

#include "storage/backup.h"
#include "storage/migration.h"
#include "storage/sql_functions.h"
#include "storage/sqlite.h"

namespace fs = std::filesystem;

namespace pelvo {

namespace {

constexpr const char* kRecoveryPointText = "The restore source cannot be the automatic recovery point";

Result<db::Connection> open_read_only(const fs::path& file)
{
    std::string name = file.native();
    if (name.find('\0') != std::string::npos)
        return fail(AppError::database(SQLITE_CANTOPEN, "path contains a NUL byte"));
    // A relative name beginning with "file:" must stay a file name.
    if (name.starts_with("file:"))
        name = "./" + name;
    db::configure_library();
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(name.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    db::Connection conn(raw);
    if (rc != SQLITE_OK)
        return fail(db::error_of(raw, rc));
    secure_connection(raw);
    return conn;
}

// The rows of sqlite_schema that make up a workspace schema, one per line.
Result<std::string> schema_rows(sqlite3* db)
{
    auto st = db::Statement::prepare(db, "SELECT type, name, tbl_name, coalesce(sql, '') FROM sqlite_schema "
                                         "WHERE name NOT LIKE 'sqlite_stat%' ORDER BY type, name");
    if (!st)
        return fail(st.error());
    std::string out;
    for (;;) {
        auto row = st->step();
        if (!row)
            return fail(row.error());
        if (!*row)
            break;
        for (int c = 0; c < 4; ++c) {
            out += st->text(c);
            out += '\x1f';
        }
        out += '\n';
    }
    return out;
}

// This build's version-25 schema, built once.
Result<std::string> reference_schema()
{
    static std::mutex mutex;
    static std::optional<std::string> cached;
    std::lock_guard lock(mutex);
    if (cached)
        return *cached;
    auto conn = open_memory_database();
    if (!conn)
        return fail(conn.error());
    if (auto r = migrate_schema(conn->get(), std::nullopt); !r)
        return fail(r.error());
    auto rows = schema_rows(conn->get());
    if (!rows)
        return rows;
    cached = *rows;
    return *cached;
}

Status validate_connection(sqlite3* db)
{
    auto version = read_user_version(db);
    if (!version)
        return fail(version.error());
    if (*version != kSchemaVersion)
        return fail(AppError::incompatible_backup(*version, kSchemaVersion));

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
    if (*rows != *reference)
        return fail(AppError::invalid_backup(
            "Its tables, indexes or triggers differ from the workspace schema of this version"));
    return {};
}

// A private in-memory copy of the chosen file; the file itself is only read.
Result<db::Connection> private_copy_of(const fs::path& source)
{
    auto src = open_read_only(source);
    if (!src)
        return src;
    auto page_size = db::query_int64(src->get(), "PRAGMA page_size");
    if (!page_size)
        return fail(page_size.error());
    auto copy = open_memory_database();
    if (!copy)
        return copy;
    // An in-memory destination cannot change its page size during the copy.
    if (auto r = db::exec(copy->get(), "PRAGMA page_size = " + std::to_string(page_size->value_or(4096))); !r)
        return fail(r.error());
    if (auto r = online_copy(src->get(), copy->get(), BusyPolicy::FailAtOnce); !r)
        return fail(r.error());
    return copy;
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

Status validate_backup(const fs::path& path)
{
    auto conn = open_read_only(path);
    if (!conn)
        return fail(conn.error());
    return validate_connection(conn->get());
}

Status restore_backup(Workspace& ws, const fs::path& source)
{
    if (auto r = check_path_outside_database(ws, source); !r)
        return r;
    const auto recovery_point = recovery_copy_path(ws, kRecoveryPointName);
    if (recovery_point && names_same_file(source, *recovery_point))
        return fail(AppError::refused(kRecoveryPointText));

    auto copy = private_copy_of(source);
    if (!copy)
        return fail(copy.error());
    if (auto r = validate_connection(copy->get()); !r)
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

    if (auto r = online_copy(copy->get(), ws.db(), BusyPolicy::WaitTwice); !r)
        return r;  // an incomplete copy is rolled back; the live content stays
    if (auto r = finish_restore(ws.db()); !r) {
        if (snapshot) {
            put_back(ws.db(), snapshot->get());
        } else if (auto saved = open_read_only(*recovery_point)) {
            put_back(ws.db(), saved->get());
        }
        return r;
    }
    return {};
}

}  // namespace pelvo
