/*
 * Lists the unarchived projects and operations, each with one query whose rows are turned into
 * records. Both sort by position, then id, so equal positions still give a stable order. The
 * project query also brings in plan columns, which may be absent.
 */
#include "storage/projects.h"

#include "storage/row_reader.h"
#include "storage/sqlite.h"

namespace pelvo {

Result<std::vector<ProjectRecord>> list_projects_with_plans(sqlite3* db)
{
    auto st = db::Statement::prepare(db,
                                     "SELECT p.id, p.name, p.description, pp.start_at, pp.priority, pp.launch_at\n"
                                     "             FROM projects p LEFT JOIN project_plans pp ON pp.project_id = p.id\n"
                                     "             WHERE p.archived_at IS NULL ORDER BY p.position, p.id");
    if (!st)
        return fail(st.error());
    return db::collect<ProjectRecord>(*st, [](const db::Statement& row) -> Result<ProjectRecord> {
        ProjectRecord p;
        // The LEFT JOIN keeps a project that has no plan and gives NULL for these three columns,
        // hence the optionals. The defaults replace only NULL: a priority stored as an empty
        // string stays empty. The targets in read_row follow the SELECT order.
        std::optional<std::string> start, priority, launch;
        if (auto r = db::read_row(row, p.id, p.name, p.description, start, priority, launch); !r)
            return fail(r.error());
        p.start_at = start.value_or("");
        p.priority = priority.value_or("P2");
        p.launch_at = launch.value_or("");
        return p;
    });
}

Result<std::vector<OperationRecord>> list_operations(sqlite3* db)
{
    auto st = db::Statement::prepare(db,
                                     "SELECT id, name, publish_at, media, channel FROM operations\n"
                                     "             WHERE archived_at IS NULL ORDER BY position, id");
    if (!st)
        return fail(st.error());
    return db::collect<OperationRecord>(*st, [](const db::Statement& row) -> Result<OperationRecord> {
        OperationRecord o;
        if (auto r = db::read_row(row, o.id, o.name, o.publish_at, o.media, o.channel); !r)
            return fail(r.error());
        return o;
    });
}

}  // namespace pelvo
