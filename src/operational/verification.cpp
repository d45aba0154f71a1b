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

Status save_asset_context(sqlite3* db, std::string_view resource_type, std::int64_t resource_id,
                          const std::optional<ResponsibilityInfo>& info)
{
    if (!info)
        return {};
    auto context = validate_asset_context(*info);
    if (!context)
        return fail(context.error());
    auto json = serialize_asset_context(*context);
    if (!json)
        return fail(json.error());

    // A stored context that cannot be read is replaced by the valid new one
    // (and counts as a change) rather than blocking every later save.
    auto previous = load_asset_context(db, resource_type, resource_id);
    if (!previous && previous.error().kind != ErrorKind::Json)
        return fail(previous.error());
    bool changed = !previous || previous->context != *context;
    bool checked = info->checked;
    std::string checked_by = text::trim(info->checked_by);

    if (auto r = db::execute(
            db,
            "INSERT INTO asset_context(resource_type,resource_id,data,verified_at,verified_by) "
            "VALUES(?1,?2,?3,CASE WHEN ?4 THEN datetime('now') END,CASE WHEN ?4 THEN ?5 ELSE '' END) "
            "ON CONFLICT(resource_type,resource_id) DO UPDATE SET data=excluded.data,"
            "verified_at=CASE WHEN ?4 THEN datetime('now') WHEN ?6 THEN NULL ELSE asset_context.verified_at END,"
            "verified_by=CASE WHEN ?4 THEN ?5 WHEN ?6 THEN '' ELSE asset_context.verified_by END",
            resource_type, resource_id, *json, checked, checked_by, changed);
        !r)
        return r;

    if (resource_type == "service" || resource_type == "domain") {
        if (auto r = db::execute(db,
                                 "UPDATE operational_inventory SET verified_at=CASE WHEN ?2 THEN date('now') END "
                                 "WHERE id=?1",
                                 resource_id, checked);
            !r)
            return r;
    }

    const char* summary = checked ? "Maintenance context checked"
                          : changed ? "Maintenance context updated; check required"
                                    : nullptr;
    if (summary) {
        if (auto r = db::execute(db,
                                 "INSERT INTO resource_history(resource_type,resource_id,action,summary) "
                                 "VALUES(?1,?2,'updated',?3)",
                                 resource_type, resource_id, summary);
            !r)
            return r;
    }
    return {};
}

}  // namespace pelvo
