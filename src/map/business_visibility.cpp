#include "map/business_visibility.h"

#include "storage/sqlite.h"

namespace pelvo {

Result<bool> set_business_hidden(sqlite3* db, std::int64_t id, bool restore)
{
    auto changed = db::execute(
        db, "UPDATE businesses SET archived_at=CASE WHEN ?1 THEN NULL ELSE CURRENT_TIMESTAMP END WHERE id=?2",
        static_cast<std::int64_t>(restore ? 1 : 0), id);
    if (!changed)
        return fail(changed.error());
    return sqlite3_changes(db) == 1;
}

}  // namespace pelvo
