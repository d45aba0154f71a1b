/*
 * Connects the bookmark page's callbacks to storage and then redraws the list. The handlers that
 * edit data share one path: write to the database, report a failure and stop, otherwise adjust the
 * editor or dialog and rebuild the rows. Search, sort and the hidden switch store nothing in the
 * database; they change the SiteListState that the handlers share through one pointer, and the
 * rebuild that follows reads it. The stored callbacks reach the window through a weak handle, so
 * they don't keep it alive.
 */
#include "main/controller/site_handlers.h"

#include "main/controller/grid_rows.h"
#include "main/controller/qt_text.h"
#include "main/controller/status_line.h"
#include "main/window/app_window.h"
#include "storage/tags.h"

namespace pelvo {

namespace {

// Reports a failed reload itself and returns false, so a caller adds its success text only on
// true; otherwise "Site saved" would cover the error while the old rows are still shown.
bool rebuild(AppWindowInterface& w, const WorkspaceDb& db, const SiteListState& state)
{
    if (auto r = refresh_site_list(w, db->db(), state); !r) {
        show_error_status(w, r.error());
        return false;
    }
    return true;
}

// The editor as "New site" leaves it: nothing being edited, empty fields,
// the first environment and status choices.
void reset_site_form(AppWindowInterface& w)
{
    auto* s = w.sites();
    const auto* prefs = w.preferences();
    s->setEditingSiteId(0);
    s->setSiteName({});
    s->setSiteUrl({});
    // value(0) gives an empty value when there are no choices, where at(0) would be out of range.
    s->setSiteEnvironment(prefs->environmentChoices().value(0));
    s->setSiteStatus(prefs->statusChoices().value(0));
    s->setSitePurpose({});
    s->setSiteTags({});
}

}  // namespace

Status refresh_site_list(AppWindowInterface& window, sqlite3* db, const SiteListState& state)
{
    // This query runs in both modes because the view takes its result either way. With show_hidden
    // on, the second query is skipped and active stays empty.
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
    // Taken before rows is moved from on the next line. It counts the rows of the view, not the
    // stored sites.
    const int count = static_cast<int>(rows.size());
    sites->siteRows().resetRows(std::move(rows));
    sites->setSiteRowCount(count);
    sites->setSiteCount(count);
    sites->setHiddenSiteCount(static_cast<int>(view.hidden_count));
    // The window gets the sort the view reports back, which need not be the number held in state.
    sites->setSiteSort(static_cast<int>(view.sort));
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
        // An id of 1 or more addresses an existing site; 0, as reset_site_form leaves it, means a
        // new one.
        auto saved = save_site(db->db(), id >= 1, id, input);
        if (!saved) {
            show_error_status(w, saved.error());
            return;
        }
        // After a new site is stored as, say, 7, the editor holds 7, so the next save changes that
        // site instead of adding a second one.
        w.sites()->setEditingSiteId(clamp_row_id(*saved));
        if (rebuild(w, db, *state))
            show_status(w, "Site saved");
    }));

    sites->onHideSite(guarded(weak, [db, state](AppWindowInterface& w, int id) {
        if (auto r = hide_site(db->db(), id); !r) {
            show_error_status(w, r.error());
            return;
        }
        auto* s = w.sites();
        // Reached only once the hide has succeeded; a failure leaves the pending id as it was.
        s->setHideSiteId(0);
        // Only the hidden site leaves the editor; another one stays open so
        // that its next save still updates it.
        if (s->editingSiteId() == id)
            reset_site_form(w);
        if (rebuild(w, db, *state))
            show_status(w, "Site hidden");
    }));

    sites->onRestoreSite(guarded(weak, [db, state](AppWindowInterface& w, int id) {
        if (auto r = restore_site(db->db(), id); !r) {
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
        // The cast relies on the check above: -1 would become 4294967295.
        if (auto r = update_site_cell(db->db(), id, static_cast<unsigned>(column), to_utf8(value)); !r) {
            show_error_status(w, r.error());
            return;
        }
        // A failed update returns before this line, so the dialog stays open.
        w.cellEdit()->setEditCellColumn(-1);
        if (rebuild(w, db, *state))
            show_status(w, "Cell saved");
    }));

    sites->onSearchSites(guarded(weak, [db, state](AppWindowInterface& w, const QString& text) {
        // The query is kept even if the reload fails, so the next successful rebuild applies it.
        state->query = to_utf8(text);
        w.sites()->setSiteSearchText(text);
        rebuild(w, db, *state);
    }));

    sites->onSortSites(guarded(weak, [db, state](AppWindowInterface& w, int sort) {
        // Negative numbers fall back to 0: -2 becomes 0, while 3 stays 3.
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
