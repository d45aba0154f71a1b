#include "main/sites/sites_controller.h"

#include <algorithm>
#include <map>
#include <utility>

#include "main/navigation/pages.h"
#include "main/servers/server_list_rules.h"
#include "main/tables/column_widths.h"
#include "main/tables/drawn_width.h"
#include "main/widgets/grid_geometry.h"
#include "main/tables/grid_rows.h"
#include "main/window/app_window.h"
#include "main/window/qt_text.h"
#include "main/window/status_line.h"
#include "main/window/ui_posting.h"
#include "storage/change_detector.h"
#include "storage/sites.h"
#include "storage/sqlite.h"
#include "storage/tags.h"
#include "storage/workspace.h"

namespace pelvo {

SitesController::SitesController(AppWindowInterface& app)
    : QObject(&app), m_app(app),
      m_elsewhere(app, [](AppWindowInterface& w) -> ReadElsewhere& { return w.sites()->m_elsewhere; })
{
    // The texts follow their values whoever writes them, QML included.
    for (auto changed : {&SitesController::showHiddenSitesChanged, &SitesController::hiddenSiteCountChanged})
        connect(this, changed, this, &SitesController::refreshPageTexts);
    refreshPageTexts();
}

void SitesController::refreshPageTexts()
{
    const bool hidden = m_showHiddenSites;
    assign_property(this, m_sitePageTitle, hidden ? QStringLiteral("Hidden bookmarks") : QStringLiteral("Web bookmarks"),
                    &SitesController::sitePageTitleChanged);
    assign_property(this, m_siteHiddenToggleCaption, to_qstring(servers::hidden_toggle_caption(hidden, m_hiddenSiteCount)),
                    &SitesController::siteHiddenToggleCaptionChanged);
    assign_property(this, m_siteEmptyText,
                    hidden ? QStringLiteral("No hidden sites.")
                           : QStringLiteral("No sites yet. Add one in the panel on the right, or import an Excel/CSV table."),
                    &SitesController::siteEmptyTextChanged);
}

void SitesController::attach(WorkspaceDb db, SiteListStateCell list)
{
    if (auto* prefs = m_app.preferences())
        connect(prefs, &PreferencesController::fontSizeStepChanged, this, &SitesController::followTextSize,
                Qt::UniqueConnection);
    followTextSize();
    m_db = std::move(db);
    m_elsewhere.stop();
    if (list)
        m_list = std::move(list);
    m_kept.reset();
}

sqlite3* SitesController::db() const { return m_db->db(); }

// Both lists of the last read (0 visible, 1 hidden), the orders of the
// sorts asked for since, and their search texts once a search asked.
struct SitesController::KeptSites {
    sqlite3* db = nullptr;
    db::ReadStamp stamp;
    std::shared_ptr<const std::vector<SiteRecord>> sites[2];
    std::map<std::int64_t, std::vector<std::size_t>> orders[2];
    std::vector<SiteSearchText> search[2];
};

namespace {

// Both lists (0 visible, 1 hidden) in one read, and the order of `sort` for
// the list shown, so a worker's read leaves the window only the rows.
template <class Kept>
Result<std::shared_ptr<Kept>> read_kept_sites(sqlite3* db, std::optional<std::pair<int, std::int64_t>> order = {})
{
    auto kept = std::make_shared<Kept>();
    kept->db = db;
    db::ReadScope scope(db);
    for (int hidden = 0; hidden < 2; ++hidden) {
        auto loaded = list_sites(db, hidden == 1);
        if (!loaded)
            return fail(loaded.error());
        kept->sites[hidden] = std::make_shared<const std::vector<SiteRecord>>(std::move(*loaded));
    }
    auto stamp = scope.finish();
    if (!stamp)
        return fail(stamp.error());
    kept->stamp = std::move(*stamp);
    if (order)
        kept->orders[order->first].emplace(order->second, site_order(*kept->sites[order->first], order->second));
    return kept;
}

}  // namespace

Status SitesController::keepSites(bool force)
{
    sqlite3* db = this->db();
    if (!force && m_kept && m_kept->db == db) {
        auto moved = db::moved_since(db, m_kept->stamp);
        if (!moved)
            return fail(moved.error());
        if (!*moved)
            return {};
    }
    auto kept = read_kept_sites<KeptSites>(db);
    if (!kept)
        return fail(kept.error());
    // What a worker is reading now would be older than this.
    m_elsewhere.readHere();
    m_kept = std::move(*kept);
    return {};
}

void SitesController::refreshIfReadElsewhere()
{
    if (!m_kept)
        return;
    // The in-memory sample has no file a second connection could open.
    if (!m_db->path) {
        (void)refreshOrReport(ListChange::SameView);
        return;
    }
    (void)startReadElsewhere();
}

bool SitesController::readPageElsewhere()
{
    if (!m_db || !m_db->path)
        return false;
    // Read here when it can be without waiting (a failed read is read again
    // by the page, which says what failed); under another program's lock
    // the worker reads, and waits for it.
    const Status kept = keepSites(false);
    if (kept || !db::is_busy(kept.error()) || !startReadElsewhere())
        return false;
    m_pageWaits = true;
    return true;
}

bool SitesController::startReadElsewhere()
{
    const std::pair<int, std::int64_t> order{m_list->show_hidden ? 1 : 0, m_list->sort < 0 ? 0 : m_list->sort};
    using Kept = std::shared_ptr<KeptSites>;
    auto started = m_elsewhere.start<Kept>(
        m_db, [order](sqlite3* db, const db::ReadStamp&) { return read_kept_sites<KeptSites>(db, order); },
        [](AppWindowInterface& w, CameElsewhere<Kept>& came) { w.sites()->tookReadElsewhere(came); });
    if (!started) {
        show_error_status(m_app, started.error());
        return false;
    }
    return *started;
}

void SitesController::tookReadElsewhere(CameElsewhere<std::shared_ptr<KeptSites>>& came)
{
    const bool pageWaits = std::exchange(m_pageWaits, false);
    // Read here since (or another workspace): that read stands.
    bool read = true;
    if (!came.superseded && m_db) {
        const Result<bool> taken = [&]() -> Result<bool> {
            if (!came.read)
                return fail(came.read.error());
            if (!came.current)
                return false;
            // Nothing was written here since the read began: its tables as
            // they stand here stand for it. A lock taken since counts as
            // moved.
            auto stamp = db::stamp_tables(db(), (*came.read)->stamp.tables());
            if (!stamp)
                return db::is_busy(stamp.error()) ? Result<bool>(false) : fail(stamp.error());
            (*came.read)->db = db();
            (*came.read)->stamp = std::move(*stamp);
            m_kept = std::move(*came.read);
            return true;
        }();
        if (taken && !*taken && startReadElsewhere()) {
            // Written here meanwhile, or locked again: what the read read
            // may be stale.
            m_pageWaits = pageWaits;
            return;
        }
        // A failed read says what failed; it is never read again here,
        // where another program's lock would stop the window.
        if (!taken)
            show_error_status(m_app, taken.error());
        read = taken && *taken;
        // The page shown takes the rows; one that waits makes them as it loads.
        if (read && !pageWaits)
            (void)refreshOrReport(ListChange::SameView);
    }
    if (pageWaits)
        m_app.navigation()->listsReadElsewhere(Pages::Sites, read);
}

Status SitesController::refresh(ListChange change)
{
    if (auto r = keepSites(change == ListChange::NewView); !r)
        return r;
    KeptSites& kept = *m_kept;
    const int list = m_list->show_hidden ? 1 : 0;
    const std::shared_ptr<const std::vector<SiteRecord>>& sites = kept.sites[list];
    const std::int64_t sort = m_list->sort < 0 ? 0 : m_list->sort;
    auto order = kept.orders[list].find(sort);
    if (order == kept.orders[list].end())
        order = kept.orders[list].emplace(sort, site_order(*sites, sort)).first;
    const std::string q = site_query(m_list->query);
    std::vector<SiteSearchText>& search = kept.search[list];
    if (!q.empty() && search.empty()) {
        search.reserve(sites->size());
        for (const SiteRecord& s : *sites)
            search.push_back(site_search_text(s));
    }
    QList<SiteRow> rows;
    rows.reserve(static_cast<qsizetype>(order->second.size()));
    for (std::size_t i : order->second)
        if (q.empty() || site_matches(search[i], q))
            rows.append(site_row(sites, i));
    const int count = static_cast<int>(rows.size());
    if (change == ListChange::NewView || m_siteRows.size() == 0)
        m_siteRows.resetRows(std::move(rows));
    else
        m_siteRows.syncRows(std::move(rows));
    setSiteRowCount(count);
    setSiteCount(count);
    setHiddenSiteCount(static_cast<int>(kept.sites[1]->size()));
    setSiteSort(static_cast<int>(m_list->sort));
    return {};
}

Status SitesController::showPage()
{
    if (!m_db)
        return {};
    return refresh(m_kept ? ListChange::SameView : ListChange::NewView);
}

Status SitesController::refreshIfRead(ListChange change)
{
    return m_kept ? refresh(change) : Status{};
}

bool SitesController::refreshOrWait(ListChange change)
{
    return m_viewWait.read(m_app, change, [this](ListChange c) { return refresh(c); });
}

void SitesController::refreshWaitingView()
{
    if (m_db)
        m_viewWait.retry(m_app, [this](ListChange c) { return refresh(c); });
}

Status SitesController::rereadStored()
{
    return m_viewWait.reread(ListChange::SameView, [this](ListChange c) { return refresh(c); });
}

bool SitesController::refreshOrReport(ListChange change)
{
    if (auto r = refresh(change); !r) {
        show_error_status(m_app, r.error());
        return false;
    }
    return true;
}

void SitesController::applyColumnWidths(const std::vector<float>& widths)
{
    m_widthsAsked = true;
    setSiteColumnWidths(to_qreal_list(widths));
    setSiteTableWidth(site_table_width(sum_widths(widths)));
}

void SitesController::followTextSize()
{
    if (m_widthsAsked)
        return;
    const auto* prefs = m_app.preferences();
    const int size = static_cast<int>(widgets::base_font_size(prefs ? prefs->fontSizeStep() : 2));
    const std::vector<float> shown = default_site_widths(drawn_width(size, QFont::Bold));
    setSiteColumnWidths(to_qreal_list(shown));
    setSiteTableWidth(site_table_width(sum_widths(shown)));
}

void SitesController::saveSite()
{
    const int id = m_editingSiteId;
    SiteInput input;
    input.name = to_utf8(m_siteName);
    input.url = to_utf8(m_siteUrl);
    input.environment = to_utf8(m_siteEnvironment);
    input.status = to_utf8(m_siteStatus);
    input.purpose = to_utf8(m_sitePurpose);
    input.tags = split_at_ascii_commas(to_utf8(m_siteTags));
    auto saved = db::save_when_unlocked([&] { return save_site(db(), id >= 1, id, input); });
    if (!saved) {
        show_error_status(m_app, saved.error());
        return;
    }
    setEditingSiteId(clamp_row_id(*saved));
    show_stored(m_app, "Site saved", rereadStored());
}

void SitesController::resetForm()
{
    setEditingSiteId(0);
    setSiteName({});
    setSiteUrl({});
    setSitePurpose({});
    setSiteTags({});
    const QStringList& environments = m_app.preferences()->environmentChoices();
    const QStringList& statuses = m_app.preferences()->statusChoices();
    setSiteEnvironment(environments.isEmpty() ? QString() : environments.first());
    setSiteStatus(statuses.isEmpty() ? QString() : statuses.first());
}

void SitesController::newSite()
{
    resetForm();
    m_app.status()->setStatusMessage({});
    setSiteEditorOpen(true);
}

void SitesController::editSite(int siteId)
{
    const auto& rows = m_siteRows.rows();
    const auto found = std::ranges::find(rows, siteId, &SiteRow::id);
    if (found == rows.end())
        return;
    const SiteRow row = *found;
    setSiteEditorOpen(true);
    setEditingSiteId(row.id);
    setSiteName(site_row_text(row, 0));
    setSiteUrl(site_row_text(row, 1));
    setSiteEnvironment(site_row_text(row, 2));
    setSiteStatus(site_row_text(row, 3));
    setSitePurpose(site_row_text(row, 4));
    setSiteTags(site_row_text(row, 5));
    m_app.status()->setStatusMessage({});
}

void SitesController::refused(const AppError& error)
{
    // Hidden or gone since the list was read: the list that still shows it
    // is read again.
    if (error.kind == ErrorKind::Refused && !refreshOrReport(ListChange::SameView))
        return;
    show_error_status(m_app, error);
}

void SitesController::hideSite()
{
    const int siteId = m_hideSiteId;
    if (auto r = db::save_when_unlocked([&] { return hide_site(db(), siteId); }); !r) {
        refused(r.error());
        return;
    }
    setHideSiteId(0);
    // Only the hidden site leaves the editor; another one stays open so that
    // its next save still updates it.
    if (m_editingSiteId == siteId)
        resetForm();
    show_stored(m_app, "Site hidden", rereadStored());
}

void SitesController::restoreSite(int siteId)
{
    if (auto r = db::save_when_unlocked([&] { return restore_site(db(), siteId); }); !r) {
        refused(r.error());
        return;
    }
    show_stored(m_app, "Site restored", rereadStored());
}

void SitesController::saveSiteCell(int siteId, int column, const QString& value)
{
    // -1 is the dialog's "closed" column: never read it as the name.
    if (column < 0) {
        show_error_status(m_app, AppError::refused("Unknown site column"));
        return;
    }
    const std::string text = to_utf8(value);
    if (auto r = db::save_when_unlocked(
            [&] { return update_site_cell(db(), siteId, static_cast<unsigned>(column), text); });
        !r) {
        show_error_status(m_app, r.error());
        return;
    }
    m_app.cellEdit()->setEditCellColumn(-1);
    if (const Status reread = rereadStored(); !reread)
        show_stored(m_app, "Cell saved", reread);
    else
        show_confirmation(m_app, "Cell saved");
}

void SitesController::searchSites(const QString& text)
{
    m_list->query = to_utf8(text);
    // The field shows it again when the page comes back.
    setSiteSearchText(text);
    // Matched by id from the kept bookmarks: rows that stay keep their items.
    refreshOrWait(ListChange::SameView);
}

void SitesController::sortSites(int sort)
{
    m_list->sort = sort < 0 ? 0 : sort;
    refreshOrWait(ListChange::SameView);
}

void SitesController::setShowHiddenSites(bool show)
{
    m_list->show_hidden = show;
    assign_property(this, m_showHiddenSites, show, &SitesController::showHiddenSitesChanged);
    refreshOrWait(ListChange::NewView);
}

void SitesController::editSiteCell(int siteId, int column, const QString& value)
{
    auto* cell = m_app.cellEdit();
    cell->setEditCellForSite(true);
    cell->setEditCellRecordId(siteId);
    cell->setEditCellColumn(column);
    cell->setEditCellValue(value);
}

void SitesController::fitSiteColumns()
{
    std::vector<SiteWidthRow> rows;
    for (const SiteRow& r : m_siteRows.rows())
        rows.push_back({to_utf8(site_row_text(r, 0)), to_utf8(site_row_text(r, 1)), to_utf8(site_row_text(r, 2)),
                        to_utf8(site_row_text(r, 3)), to_utf8(site_row_text(r, 4)), to_utf8(site_row_text(r, 5))});
    // Drawn at the page's text size, the header's captions in bold.
    const auto* prefs = m_app.preferences();
    const int size = static_cast<int>(widgets::base_font_size(prefs ? prefs->fontSizeStep() : 2));
    applyColumnWidths(compute_site_fit_widths(rows, drawn_width(size, QFont::Bold), drawn_width(size, QFont::Normal)));
    setSiteTableScroll(0);
}

void SitesController::autoFitSiteColumns(bool on)
{
    auto* prefs = m_app.preferences();
    // Written first, so that a failed save puts the check box back.
    prefs->setSiteFitColumnsOnOpen(on);
    prefs->setFitColumnsOnOpen(prefs->fitColumnsOnOpen(), on);
    if (on)
        fitSiteColumns();
}

void SitesController::resizeSiteColumn(int column, double width)
{
    std::vector<float> widths = to_float_list(m_siteColumnWidths);
    if (resize_column(widths, column, width))
        applyColumnWidths(widths);
}

}  // namespace pelvo
