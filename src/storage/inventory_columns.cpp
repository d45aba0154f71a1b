#include "storage/inventory_columns.h"

#include "storage/sqlite.h"

namespace pelvo {

Result<bool> has_inventory_created_at_column(sqlite3* db)
{
    auto v = db::query_int64(
        db, "SELECT EXISTS(SELECT 1 FROM pragma_table_info('operational_inventory') WHERE name='created_at')");
    if (!v)
        return fail(v.error());
    return v->value_or(0) != 0;
}

}  // namespace pelvo
