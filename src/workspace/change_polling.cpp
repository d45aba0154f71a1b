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

Result<const DirectorySource*> DirectoryCache::refresh(sqlite3* db, bool sample_mode)
{
    auto counters = read_change_counters(db);
    if (!counters)
        return fail(counters.error());
    if (m_source && *counters == m_counters && sample_mode == m_sample_mode)
        return &*m_source;
    auto loaded = m_loader(db);
    if (!loaded)
        return fail(loaded.error());
    ++m_loads;
    m_source = std::move(*loaded);
    m_counters = *counters;
    m_sample_mode = sample_mode;
    return &*m_source;
}

Result<const DirectorySource*> DirectoryCache::reload(sqlite3* db, bool sample_mode)
{
    auto counters = read_change_counters(db);
    if (!counters)
        return fail(counters.error());
    auto loaded = m_loader(db);
    if (!loaded)
        return fail(loaded.error());
    ++m_loads;
    m_source = std::move(*loaded);
    m_counters = *counters;
    m_sample_mode = sample_mode;
    return &*m_source;
}

DirectoryCache::Loader directory_source_loader(std::function<std::string()> utc_now)
{
    return [utc_now = std::move(utc_now)](sqlite3* db) -> Result<DirectorySource> {
        auto sources = load_asset_sources(db, utc_now());
        if (!sources)
            return fail(sources.error());
        DirectorySource out;
        out.summaries = build_asset_summaries(*sources);
        out.contexts = std::move(sources->contexts);
        return out;
    };
}

}  // namespace pelvo
