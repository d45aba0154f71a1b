#include "storage/restore.h"

#include <sqlite3.h>

namespace pelvo {

// Not trusted yet: nothing is accepted until the checks are in place.
Status validate_backup(const std::filesystem::path&)
{
    return fail(AppError::database(SQLITE_MISUSE, "backup validation is not available yet"));
}

Status restore_backup(Workspace&, const std::filesystem::path&)
{
    return fail(AppError::database(SQLITE_MISUSE, "restore is not available yet"));
}

}  // namespace pelvo
