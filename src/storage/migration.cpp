#include "storage/migration.h"

#include <fmt/format.h>

#include <iterator>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "storage/backup.h"
#include "storage/row_reader.h"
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

// A failed copy says which copy it was: at start-up this is all the user sees.
AppError name_copy(AppError e, std::int64_t from, const std::optional<std::filesystem::path>& copy)
{
    const std::string target = copy ? copy->string() : std::string("the recovery copy");
    if (e.kind == ErrorKind::Database)
        e.sqlite_message = fmt::format("copy to {} before schema step {} to {}: {}", target, from, from + 1,
                                       e.sqlite_message);
    else if (e.kind == ErrorKind::Refused)
        e.text += fmt::format(" (the copy kept before the upgrade to schema version {})", from + 1);
    return e;
}

constexpr const char* kCurrentTables[] = {
    "app_settings", "asset_context", "asset_tags", "assets", "checklist_items", "discovery_asset_links",
    "discovery_observations", "discovery_reviews", "discovery_runs", "discovery_warnings", "managed_tags",
    "media_options", "operational_hosts", "operational_inventory", "operational_relations", "operations",
    "priority_options", "project_plans", "projects", "relationships", "reminder_activity", "reminder_reviews",
    "resource_options", "server_custom_columns", "server_custom_values", "server_endpoints", "server_records",
    "sites", "tags", "work_item_assets", "work_item_impact_reviews", "work_item_projects", "work_item_servers",
    "work_items",
};

}  // namespace

// The tables the ladder has made by `version`, except those of the step to
// version 20, which earlier releases may have laid out differently. Built
// once per version in memory.
Result<std::vector<std::string>> expected_tables(std::int64_t version)
{
    if (version == kSchemaVersion) {
        // Every start asks for this one: named here rather than built in
        // memory (a test holds the two equal).
        return std::vector<std::string>(std::begin(kCurrentTables), std::end(kCurrentTables));
    }
    static std::mutex mutex;
    static std::map<std::int64_t, std::vector<std::string>> cache;
    std::lock_guard lock(mutex);
    if (auto it = cache.find(version); it != cache.end())
        return it->second;
    auto conn = open_memory_database();
    if (!conn)
        return fail(conn.error());
    if (auto r = migrate_schema_until(conn->get(), std::nullopt, version); !r)
        return fail(r.error());
    auto st = db::Statement::prepare(conn->get(), "SELECT name FROM sqlite_schema WHERE type = 'table' "
                                                  "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                                                  "AND name NOT IN ('businesses', 'resource_links', 'resource_history') "
                                                  "ORDER BY name");
    if (!st)
        return fail(st.error());
    std::vector<std::string> names;
    auto walked = db::for_each_row(*st, [&](const db::Statement& row) { names.push_back(row.text(0)); });
    if (!walked)
        return fail(walked.error());
    cache.emplace(version, names);
    return names;
}

namespace {

// Another program's database, which must stay exactly as it is: at version
// 0 any schema object at all, at a later version a table the ladder has made
// by then that is missing. Checked before any step or first-run row.
Status refuse_foreign_database(sqlite3* db, std::int64_t version, const std::optional<std::filesystem::path>& file)
{
    bool foreign = false;
    if (version == 0) {
        auto count = db::query_int64(db, "SELECT COUNT(*) FROM sqlite_schema WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\'");
        if (!count)
            return fail(count.error());
        foreign = count->value_or(0) != 0;
    } else {
        auto expected = expected_tables(version);
        if (!expected)
            return fail(expected.error());
        auto present = db::Statement::prepare(db, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ?1");
        if (!present)
            return fail(present.error());
        for (const auto& table : *expected) {
            (void)present->reset();
            present->bind(1, table);
            auto row = present->step();
            if (!row)
                return fail(row.error());
            if (!*row) {
                foreign = true;
                break;
            }
        }
    }
    if (!foreign)
        return {};
    return fail(AppError::refused(file ? fmt::format("{}: {}", kNotAWorkspaceText, file->string())
                                       : std::string(kNotAWorkspaceText)));
}

Status run_in_transaction(sqlite3* db, std::int64_t from, MigrationReport* report)
{
    auto tx = db::Transaction::begin(db);
    if (!tx)
        return fail(tx.error());
    if (auto r = schema::run_step(db, from, report); !r)
        return r;
    if (auto r = write_user_version(db, from + 1); !r)
        return r;
    return tx->commit();
}

Status climb(sqlite3* db, const std::optional<std::filesystem::path>& file, std::int64_t from,
             MigrationReport* report)
{
    std::optional<std::filesystem::path> copy;
    if (from >= kFirstCopiedStep) {
        const std::string name = fmt::format("pre-schema-{}.db", from + 1);
        copy = recovery_copy_path(file, name);
        if (auto r = copy_database_for_recovery(db, file, name); !r)
            return fail(name_copy(r.error(), from, copy));
    }
    // The step's report counts only once the step is committed.
    MigrationReport step;
    if (auto r = run_in_transaction(db, from, &step); !r)
        return fail(name_step(r.error(), from, copy));
    if (report) {
        report->ports_without_service += step.ports_without_service;
        for (auto& unread : step.unread_ports)
            report->unread_ports.push_back(std::move(unread));
    }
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

Status migrate_schema(sqlite3* db, const std::optional<std::filesystem::path>& file, MigrationReport* report)
{
    return migrate_schema_until(db, file, kSchemaVersion, report);
}

Status migrate_schema_until(sqlite3* db, const std::optional<std::filesystem::path>& file, std::int64_t stop_version,
                            MigrationReport* report)
{
    if (auto r = apply_connection_settings(db); !r)
        return r;
    auto version = read_user_version(db);
    if (!version)
        return fail(version.error());
    // A negative version is no version of ours either.
    if (*version > kSchemaVersion || *version < 0)
        return fail(AppError::unsupported_schema(*version, kSchemaVersion));
    if (auto r = refuse_foreign_database(db, *version, file); !r)
        return r;
    if (*version == 0) {
        if (stop_version < 1)
            return {};
        if (auto r = climb(db, file, 0, report); !r)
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
        if (auto r = climb(db, file, n, report); !r)
            return r;
    }
    return {};
}

}  // namespace pelvo
