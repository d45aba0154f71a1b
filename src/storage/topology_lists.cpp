#include "storage/topology_lists.h"

#include "storage/row_reader.h"

namespace pelvo {

Result<std::vector<BusinessRecord>> list_businesses(sqlite3* db)
{
    auto st = db::Statement::prepare(db, kBusinessListSql);
    if (!st)
        return fail(st.error());
    return db::collect<BusinessRecord>(*st, map_business_record);
}

Result<std::vector<ResourceLink>> list_resource_links(sqlite3* db)
{
    auto st = db::Statement::prepare(db, kResourceLinkListSql);
    if (!st)
        return fail(st.error());
    return db::collect<ResourceLink>(*st, map_resource_link);
}

}  // namespace pelvo
