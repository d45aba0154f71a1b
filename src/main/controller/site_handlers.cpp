#include "main/controller/site_handlers.h"

#include "main/controller/grid_rows.h"
#include "main/controller/qt_text.h"
#include "main/controller/status_line.h"
#include "main/window/app_window.h"
#include "storage/sqlite.h"
#include "storage/tags.h"

namespace pelvo {

namespace {

bool rebuild(AppWindowInterface& w, const WorkspaceDb& db, const SiteListState& state)
{
    if (auto r = refresh_site_list(w, db->db(), state); !r) {
        show_error_status(w, r.error());
        return false;
    }
    return true;
}

}  // namespace

Status refresh_site_list(AppWindowInterface& window, sqlite3* db, const SiteListState& state)
{
    auto hidden = list_sites(db, true);
    if (!hidden)
        return fail(hidden.error());
    std::vector<SiteRecord> active;
    if (!state.show_hidden) {
        auto loaded = list_sites(db, false);
        if (!loaded)
            return fail(loaded.error());
        active = std::move(*loaded);
    }
    SiteListView view = build_site_list_view(std::move(active), std::move(*hidden), state);
    QList<SiteRow> rows;
    rows.reserve(static_cast<qsizetype>(view.rows.size()));
    for (const auto& d : view.rows)
        rows.append(SiteRow{d.id, to_qstring(d.name), to_qstring(d.url), to_qstring(d.environment),
                            to_qstring(d.status), to_qstring(d.purpose), to_qstring(d.tags)});
    auto* sites = window.sites();
    const int count = static_cast<int>(rows.size());
    sites->siteRows().resetRows(std::move(rows));
    sites->setSiteRowCount(count);
    sites->setSiteCount(count);
    sites->setHiddenSiteCount(static_cast<int>(view.hidden_count));
    return {};
}

void install_site_handlers(AppWindowInterface& window, WorkspaceDb db, SiteListStateCell state)
{
    auto* sites = window.sites();
    const WeakWindow weak = downgrade_app_window(window);

    sites->onSaveSite(guarded(weak, [db, state](AppWindowInterface& w, int id, const QString& name,
                                                const QString& url, const QString& env, const QString& status,
                                                const QString& purpose, const QString& tags) {
        SiteInput input;
        input.name = to_utf8(name);
        input.url = to_utf8(url);
        input.environment = to_utf8(env);
        input.status = to_utf8(status);
        input.purpose = to_utf8(purpose);
        input.tags = split_at_ascii_commas(to_utf8(tags));
        auto saved = save_site(db->db(), id >= 1, id, input);
        if (!saved) {
            show_error_status(w, saved.error());
            return;
        }
        w.sites()->setEditingSiteId(clamp_row_id(*saved));
        if (rebuild(w, db, *state))
            show_status(w, "Site saved");
    }));

    sites->onHideSite(guarded(weak, [db, state](AppWindowInterface& w, int id) {
        auto r = db::execute(db->db(),
                             "UPDATE sites SET archived_at=CURRENT_TIMESTAMP,updated_at=CURRENT_TIMESTAMP\n"
                             "             WHERE id=?1 AND archived_at IS NULL",
                             std::int64_t{id});
        if (!r) {
            show_error_status(w, r.error());
            return;
        }
        w.sites()->setHideSiteId(0);
        w.sites()->setEditingSiteId(0);
        if (rebuild(w, db, *state))
            show_status(w, "Site hidden");
    }));

    sites->onRestoreSite(guarded(weak, [db, state](AppWindowInterface& w, int id) {
        auto r = db::execute(db->db(),
                             "UPDATE sites SET archived_at=NULL,updated_at=CURRENT_TIMESTAMP\n"
                             "             WHERE id=?1 AND archived_at IS NOT NULL",
                             std::int64_t{id});
        if (!r) {
            show_error_status(w, r.error());
            return;
        }
        if (rebuild(w, db, *state))
            show_status(w, "Site restored");
    }));

    window.cellEdit()->onSaveSiteCell(guarded(weak, [db, state](AppWindowInterface& w, int id, int column,
                                                                const QString& value) {
        // -1 is the dialog's "closed" column: never read it as the name.
        if (column < 0) {
            show_error_status(w, AppError::refused("Unknown site column"));
            return;
        }
        if (auto r = update_site_cell(db->db(), id, static_cast<unsigned>(column), to_utf8(value)); !r) {
            show_error_status(w, r.error());
            return;
        }
        w.cellEdit()->setEditCellColumn(-1);
        if (rebuild(w, db, *state))
            show_status(w, "Cell saved");
    }));

    sites->onSearchSites(guarded(weak, [db, state](AppWindowInterface& w, const QString& text) {
        state->query = to_utf8(text);
        rebuild(w, db, *state);
    }));

    sites->onSortSites(guarded(weak, [db, state](AppWindowInterface& w, int sort) {
        state->sort = sort < 0 ? 0 : sort;
        rebuild(w, db, *state);
    }));

    sites->onSetShowHiddenSites(guarded(weak, [db, state](AppWindowInterface& w, bool show) {
        state->show_hidden = show;
        w.sites()->writeShowHiddenSites(show);
        rebuild(w, db, *state);
    }));
}

}  // namespace pelvo
