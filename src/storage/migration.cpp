#include "storage/migration.h"

#include "storage/sqlite.h"
#include "storage/workspace.h"

namespace pelvo {

Status migrate_schema(sqlite3* db, const std::optional<std::filesystem::path>& /*file*/)
{
    if (auto r = apply_connection_settings(db); !r)
        return r;
    auto version = read_user_version(db);
    if (!version)
        return fail(version.error());
    if (*version > kSchemaVersion)
        return fail(AppError::unsupported_schema(*version, kSchemaVersion));
    // The schema ladder lands here.
    return {};
}

}  // namespace pelvo
