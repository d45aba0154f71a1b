#include "storage/topology_lists.h"

#include "storage/row_reader.h"

namespace pelvo {

Result<std::vector<BusinessRecord>> list_businesses(sqlite3* db)
{
    auto st = db::Statement::prepare(
        db, "SELECT id,name,tags,notes FROM businesses WHERE archived_at IS NULL ORDER BY lower(name),id");
    if (!st)
        return fail(st.error());
    return db::collect<BusinessRecord>(*st, map_business_record);
}

Result<std::vector<ResourceLink>> list_resource_links(sqlite3* db)
{
    auto st = db::Statement::prepare(
        db, "SELECT id,source_type,source_id,target_type,target_id,relation_type,notes FROM resource_links ORDER BY id");
    if (!st)
        return fail(st.error());
    return db::collect<ResourceLink>(*st, map_resource_link);
}

}  // namespace pelvo
