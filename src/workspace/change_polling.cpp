#include "workspace/change_polling.h"

#include "storage/row_reader.h"

namespace pelvo {

Result<ChangeCounters> read_change_counters(sqlite3* db)
{
    auto st = db::Statement::prepare(db, "SELECT total_changes(), (SELECT data_version FROM pragma_data_version)");
    if (!st)
        return fail(st.error());
    auto row = st->step();
    if (!row)
        return fail(row.error());
    if (!*row)
        return fail(AppError::database(SQLITE_ERROR, "change counters returned no row"));
    ChangeCounters c;
    if (auto s = db::read_row(*st, c.total_changes, c.data_version); !s)
        return fail(s.error());
    return c;
}

Result<PollOutcome> ChangePoller::poll(sqlite3* db, const PollScreen& screen)
{
    auto counters = read_change_counters(db);
    if (!counters)
        return fail(counters.error());
    if (m_last && *m_last == *counters)
        return PollOutcome::Unchanged;
    if (screen.user_editing)
        return PollOutcome::Deferred;
    m_last = *counters;
    if (!screen.workspace_search_open && !screen.asset_details_open && !is_workspace_page(screen.current_page))
        return PollOutcome::NotShown;
    return screen.asset_details_open ? PollOutcome::RefreshWithDetails : PollOutcome::RefreshDirectory;
}

}  // namespace pelvo
