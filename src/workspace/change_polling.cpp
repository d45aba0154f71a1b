#include "workspace/change_polling.h"

namespace pelvo {

Result<PollOutcome> ChangePoller::poll(sqlite3* db, const PollScreen& screen, const db::ReadStamp& shown)
{
    // The window's thread asks: a lock held elsewhere (a worker's write)
    // fails the check at once, and the next tick tries again.
    auto now = db::ChangeReading::read(db);
    if (!now)
        return fail(now.error());
    if (m_last && (!now->moved(shown) || (!now->moved(*m_last) && m_last->tables() == shown.tables())))
        return PollOutcome::Unchanged;
    if (screen.user_editing)
        return PollOutcome::Deferred;
    auto taken = db::stamp_tables(db, shown.tables());
    if (!taken)
        return fail(taken.error());
    m_last = std::move(*taken);
    if (!screen.workspace_search_open && !screen.asset_details_open && !screen.workspace_page)
        return PollOutcome::NotShown;
    return screen.asset_details_open ? PollOutcome::RefreshWithDetails : PollOutcome::RefreshDirectory;
}

}  // namespace pelvo
