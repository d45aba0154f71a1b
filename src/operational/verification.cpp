#include "operational/verification.h"

#include "storage/row_reader.h"
#include "storage/sqlite.h"
#include "storage/text.h"

namespace pelvo {

Status mark_inventory_record_checked(sqlite3* db, std::int64_t record_id)
{
    auto tx = db::Transaction::begin(db);
    if (!tx)
        return fail(tx.error());
    if (auto r = db::execute(db,
                             "UPDATE operational_inventory SET verified_at=date('now'),"
                             "data=json_set(data,'$.pending_confirmation',json('false')) WHERE id=?1 AND hidden=0",
                             record_id);
        !r)
        return r;
    if (sqlite3_changes(db) != 1)
        return fail(AppError::refused("Inventory record is hidden or no longer exists"));
    // The data change above made a trigger clear verified_at again.
    if (auto r = db::execute(db, "UPDATE operational_inventory SET verified_at=date('now') WHERE id=?1", record_id); !r)
        return r;
    if (auto r = db::execute(db,
                             "INSERT INTO asset_context(resource_type,resource_id,verified_at) "
                             "SELECT CASE kind WHEN 0 THEN 'service' ELSE 'domain' END,id,datetime('now') "
                             "FROM operational_inventory WHERE id=?1 "
                             "ON CONFLICT(resource_type,resource_id) DO UPDATE SET "
                             "verified_at=excluded.verified_at,verified_by=''",
                             record_id);
        !r)
        return r;
    if (auto r = db::execute(db,
                             "INSERT INTO resource_history(resource_type,resource_id,action,summary) "
                             "SELECT CASE kind WHEN 0 THEN 'service' ELSE 'domain' END,id,'updated',"
                             "'Information checked' FROM operational_inventory WHERE id=?1",
                             record_id);
        !r)
        return r;
    return tx->commit();
}

}  // namespace pelvo
