#include "storage/resource_history.h"

#include "storage/sqlite.h"

namespace pelvo {

Result<std::vector<HistoryLine>> list_resource_history(sqlite3* db, std::string_view resource_type,
                                                       std::int64_t resource_id)
{
    auto st = db::Statement::prepare(db,
                                     "SELECT action,summary,occurred_at FROM resource_history WHERE resource_type=?1 "
                                     "AND resource_id=?2 ORDER BY occurred_at DESC,id DESC LIMIT 100");
    if (!st)
        return fail(st.error());
    st->bind_all(resource_type, resource_id);
    std::vector<HistoryLine> lines;
    while (true) {
        auto row = st->step();
        if (!row)
            return fail(row.error());
        if (!*row)
            break;
        lines.push_back({.occurred_at = st->text(2), .action = st->text(0), .summary = st->text(1)});
    }
    return lines;
}

}  // namespace pelvo
