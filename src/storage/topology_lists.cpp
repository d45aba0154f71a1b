/*
 * Prepares one of the header's statements on the caller's connection, returns the error if that
 * fails, and otherwise maps the rows to records.
 */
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

Result<std::vector<ResourceLink>> list_resource_links_of(sqlite3* db, std::string_view type, std::int64_t id)
{
    auto st = db::Statement::prepare(db, kResourceLinksOfSql);
    if (!st)
        return fail(st.error());
    // ?1 and ?2 each occur twice in the SQL, so type and id are bound once, in that order.
    st->bind_all(type, id);
    return db::collect<ResourceLink>(*st, map_resource_link);
}

}  // namespace pelvo
