/*
 * Reads the newest resource_history rows of one resource, through a statement prepared for the
 * call or one that a reader keeps between calls. Both queries sort by occurred_at, then id,
 * descending, so entries with equal times still have a fixed order. A reader comes from prepare(),
 * and its reads share one statement, so they must run one after another.
 */
#include "storage/resource_history.h"

#include "storage/row_reader.h"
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
    auto walked = db::for_each_row(*st, [&](const db::Statement& row) {
        // The column numbers follow the SELECT, not the field order of HistoryLine.
        lines.push_back({.occurred_at = row.text(2), .action = row.text(0), .summary = row.text(1)});
    });
    if (!walked)
        return fail(walked.error());
    return lines;
}

Result<RecentHistoryReader> RecentHistoryReader::prepare(sqlite3* db)
{
    auto st = db::Statement::prepare(db,
                                     "SELECT action,summary,occurred_at FROM resource_history WHERE resource_type=?1 "
                                     "AND resource_id=?2 ORDER BY occurred_at DESC,id DESC LIMIT ?3");
    if (!st)
        return fail(st.error());
    return RecentHistoryReader(std::move(*st));
}

Result<std::vector<HistoryLine>> RecentHistoryReader::read(std::string_view resource_type, std::int64_t resource_id,
                                                           int limit)
{
    (void)m_st.reset();
    // SQLite refuses new bindings on a statement that is still mid-run, so the reset comes first.
    // A negative limit means no bound in SQLite.
    m_st.bind_all(resource_type, resource_id, limit);
    std::vector<HistoryLine> lines;
    auto walked = db::for_each_row(m_st, [&](const db::Statement& row) {
        lines.push_back({.occurred_at = row.text(2), .action = row.text(0), .summary = row.text(1)});
    });
    if (!walked)
        return fail(walked.error());
    return lines;
}

}  // namespace pelvo
