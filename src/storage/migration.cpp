#include "storage/migration.h"

#include <fmt/format.h>

#include "operational/server_services.h"
#include "storage/backup.h"
#include "storage/schema_steps.h"
#include "storage/sqlite.h"
#include "storage/workspace.h"

namespace pelvo {

namespace {

// Says which step failed, for the start-up error line; and for the
// inventory-limit refusal, where the copy from before the step is kept.
AppError name_step(AppError e, std::int64_t from, const std::optional<std::filesystem::path>& copy)
{
    if (e.kind == ErrorKind::Database) {
        e.sqlite_message = fmt::format("schema step {} to {}: {}", from, from + 1, e.sqlite_message);
    } else if (e.kind == ErrorKind::Refused) {
        e.text = fmt::format("the upgrade to schema version {} stopped: {}", from + 1, e.text);
        if (copy)
            e.text += fmt::format("; the database before the upgrade is kept in {}", copy->string());
    }
    return e;
}

Status run_in_transaction(sqlite3* db, std::int64_t from)
{
    auto tx = db::Transaction::begin(db);
    if (!tx)
        return fail(tx.error());
    if (auto r = schema::run_step(db, from); !r)
        return r;
    if (auto r = write_user_version(db, from + 1); !r)
        return r;
    return tx->commit();
}

Status climb(sqlite3* db, const std::optional<std::filesystem::path>& file, std::int64_t from)
{
    std::optional<std::filesystem::path> copy;
    if (from >= kFirstCopiedStep) {
        const std::string name = fmt::format("pre-schema-{}.db", from + 1);
        if (auto r = copy_database_for_recovery(db, file, name); !r)
            return r;
        copy = recovery_copy_path(file, name);
    }
    if (auto r = run_in_transaction(db, from); !r)
        return fail(name_step(r.error(), from, copy));
    return {};
}

Status ensure_first_run_data(sqlite3* db)
{
    auto count = db::query_int64(db, "SELECT COUNT(*) FROM projects");
    if (!count)
        return fail(count.error());
    if (count->value_or(0) != 0)
        return {};
    auto tx = db::Transaction::begin(db);
    if (!tx)
        return fail(tx.error());
    if (auto r = schema::insert_first_run_data(db); !r)
        return r;
    return tx->commit();
}

}  // namespace

Status migrate_schema(sqlite3* db, const std::optional<std::filesystem::path>& file)
{
    return migrate_schema_until(db, file, kSchemaVersion);
}

Status migrate_schema_until(sqlite3* db, const std::optional<std::filesystem::path>& file, std::int64_t stop_version)
{
    if (auto r = apply_connection_settings(db); !r)
        return r;
    auto version = read_user_version(db);
    if (!version)
        return fail(version.error());
    if (*version > kSchemaVersion)
        return fail(AppError::unsupported_schema(*version, kSchemaVersion));
    if (*version == 0) {
        if (stop_version < 1)
            return {};
        if (auto r = climb(db, file, 0); !r)
            return r;
    }
    if (auto r = ensure_first_run_data(db); !r)
        return r;
    for (std::int64_t n = 1; n < kSchemaVersion && n < stop_version; ++n) {
        auto current = read_user_version(db);
        if (!current)
            return fail(current.error());
        if (*current != n)
            continue;
        if (auto r = climb(db, file, n); !r)
            return r;
    }
    return {};
}

}  // namespace pelvo
