// The list half of ServersController: the read on the window or on a
// worker, the rows a read brings in steps, and the column widths and fit.

#include "main/servers/servers_controller.h"

#include <QSet>

#include <chrono>
#include <optional>
#include <utility>

#include "main/navigation/pages.h"
#include "main/servers/server_list_fetch.h"
#include "main/tables/column_widths.h"
#include "main/tables/drawn_width.h"
#include "main/window/app_window.h"
#include "main/window/qt_text.h"
#include "main/window/status_line.h"
#include "main/widgets/grid_geometry.h"
#include "storage/tags.h"

namespace pelvo {

namespace {

// Two rows a step (up to 10 ms each with 25 long custom values), the steps
// far enough apart that each gets a frame of its own, until a tall
// window's rows came.
constexpr qsizetype kStepRows = 2;
constexpr qsizetype kLeadRows = 64;
constexpr std::chrono::milliseconds kStepInterval{25};

}  // namespace

Status ServersController::refresh(ListChange change)
{
    sqlite3* db = this->db();
    auto fetched = fetch_server_list(db);
    if (!fetched)
        return fail(fetched.error());
    // What a worker is reading now would be older than this.
    m_elsewhere.readHere();
    adopt(std::move(*fetched), change);
    return {};
}

void ServersController::adopt(ServerListFetch fetched, ListChange change,
                              std::optional<EarlyServerView> early, bool inSteps)
{
    sqlite3* db = this->db();
    // A read that finds what the list already holds keeps it, with its sort
    // order, chips and search texts: the rows need no change.
    if (m_source && m_source->db == db && m_source->servers->holds(fetched.read, fetched.contexts)) {
        m_source->stamp = std::move(fetched.stamp);
        applySource(change, inSteps);
        return;
    }
    Source source;
    source.db = db;
    source.stamp = std::move(fetched.stamp);
    source.servers = std::make_shared<const ServerListSource>(
        make_server_list_source(std::move(fetched.read), std::move(fetched.contexts)));
    if (early && early->order.size() == source.servers->active.size()) {
        source.order = std::move(early->order);
        source.orderSort = early->sort;
        source.orderHidden = false;
        source.chips[0] = to_qstring_list(early->chips);
    }
    // The rows shown so far point into the previous read, which they keep
    // alive until the model lets them go.
    m_source = std::move(source);
    applySource(change, inSteps);
}

Result<bool> ServersController::takeEarlyRead(EarlyServerList& early, ListChange change, bool inSteps)
{
    auto moved = db::moved_since(db(), early.workspace);
    if (!moved)
        return fail(moved.error());
    if (*moved)
        return false;
    // Nothing was written since the early read began: its tables as they
    // stand here stand for it.
    auto stamp = db::stamp_tables(db(), early.fetched.stamp.tables());
    if (!stamp)
        return fail(stamp.error());
    early.fetched.stamp = std::move(*stamp);
    adopt(std::move(early.fetched), change, std::move(early.view), inSteps);
    return true;
}

Status ServersController::refreshFromEarlyRead(std::optional<EarlyServerList> early)
{
    if (early) {
        auto taken = takeEarlyRead(*early, ListChange::NewView);
        if (!taken)
            return fail(taken.error());
        if (*taken)
            return {};
    }
    // Not read, or the workspace changed since: read it here.
    return refresh(ListChange::NewView);
}

void ServersController::refreshIfReadElsewhere()
{
    if (!m_source)
        return;
    // The in-memory sample has no file a second connection could open.
    if (!m_db->path) {
        (void)refreshOrReport(ListChange::SameView);
        return;
    }
    (void)startReadElsewhere();
}

bool ServersController::readPageElsewhere()
{
    if (!m_db || !m_db->path)
        return false;
    if (m_source && m_source->db == db()) {
        // A failed check reads here, where the read says what failed; under
        // another program's lock the worker reads, and waits for it.
        auto moved = db::moved_since(db(), m_source->stamp);
        if (!moved && !db::is_busy(moved.error()))
            return false;
        if (moved && !*moved)
            return false;
    }
    if (!startReadElsewhere())
        return false;
    m_pageWaits = true;
    return true;
}

bool ServersController::startReadElsewhere()
{
    auto started = m_elsewhere.start<EarlyServerList>(
        m_db,
        [sort = m_list->sort](sqlite3* db, const db::ReadStamp& before) -> Result<EarlyServerList> {
            auto fetched = fetch_server_list(db);
            if (!fetched)
                return fail(fetched.error());
            return early_server_list(before, std::move(*fetched), sort);
        },
        [](AppWindowInterface& w, CameElsewhere<EarlyServerList>& came) { w.servers()->tookReadElsewhere(came); });
    if (!started) {
        show_error_status(m_app, started.error());
        return false;
    }
    return *started;
}

void ServersController::tookReadElsewhere(CameElsewhere<EarlyServerList>& came)
{
    const bool pageWaits = std::exchange(m_pageWaits, false);
    // Read here since (or another workspace): that read stands.
    bool read = true;
    if (!came.superseded && m_db) {
        const ListChange change = m_source && m_source->db == db() ? ListChange::SameView : ListChange::NewView;
        const Result<bool> taken = [&]() -> Result<bool> {
            if (!came.read)
                return fail(came.read.error());
            if (!came.current)
                return false;
            // A lock taken since counts as moved. A page that waits is made with its rows; a page shown takes them in steps.
            auto kept = takeEarlyRead(*came.read, change, !pageWaits);
            return !kept && db::is_busy(kept.error()) ? Result<bool>(false) : kept;
        }();
        if (taken && !*taken && startReadElsewhere()) {
            // Written here meanwhile: what the read read may be stale.
            m_pageWaits = pageWaits;
            return;
        }
        // A failed read says what failed; it is never read again here,
        // where another program's lock would stop the window.
        if (!taken)
            show_error_status(m_app, taken.error());
        read = taken && *taken;
    }
    if (pageWaits)
        m_app.navigation()->listsReadElsewhere(Pages::Servers, read);
}

Status ServersController::showPage()
{
    if (!m_db)
        return {};
    if (m_source && m_source->db == db()) {
        auto moved = db::moved_since(db(), m_source->stamp);
        if (!moved)
            return fail(moved.error());
        if (!*moved)
            return {};
        return refresh(ListChange::SameView);
    }
    return refresh(ListChange::NewView);
}

Status ServersController::refreshIfRead(ListChange change)
{
    return m_source ? refresh(change) : Status{};
}

void ServersController::showViewChoices()
{
    if (m_source && m_source->db == db()) {
        auto moved = db::moved_since(db(), m_source->stamp);
        if (moved && !*moved) {
            applySource(ListChange::SameView);
            return;
        }
    }
    refreshOrWait(ListChange::SameView);
}

void ServersController::applySource(ListChange change, bool inSteps)
{
    // Whatever steps were left, the rows come from this source now.
    stopRowSteps();
    Source& source = *m_source;
    const ServerListSource& servers = *source.servers;
    const bool hidden = m_list->show_hidden;
    assign_property(this, m_serverListHasRows, !servers.active.empty() || !servers.hidden.empty(),
                    &ServersController::serverListHasRowsChanged);

    const auto& list = servers.list(hidden);
    if (source.orderSort != m_list->sort || source.orderHidden != hidden || source.order.size() != list.size()) {
        source.order = server_sort_order(list, m_list->sort, servers.custom_column_names.size());
        source.orderSort = m_list->sort;
        source.orderHidden = hidden;
    }
    auto& chips = source.chips[hidden ? 1 : 0];
    if (!chips)
        chips = to_qstring_list(server_tag_chips(list));

    std::vector<std::size_t> shown = filter_server_rows(servers, source.order, *m_list);
    const int count = static_cast<int>(shown.size());

    // A changed set of custom columns changes every row's shape: the rows
    // go first and come back last, so no row ever meets columns it lacks.
    const QStringList titles = to_qstring_list(servers.custom_column_names);
    const bool new_columns = titles != m_serverColumnTitles;
    if (new_columns)
        m_serverRows.clear();
    assign_property(this, m_serverCount, count, &ServersController::serverCountChanged);
    assign_property(this, m_hiddenServerCount, static_cast<int>(servers.hidden.size()),
                    &ServersController::hiddenServerCountChanged);
    assign_property(this, m_serverSort, static_cast<int>(m_list->sort), &ServersController::serverSortChanged);
    assign_property(this, m_serverTagChoices, *chips, &ServersController::serverTagChoicesChanged);
    // The widths before the columns: a column without its width takes no
    // room, so the header would make every new column's header at once.
    applyColumnWidths(normalise_server_widths(to_float_list(m_serverColumnWidths), servers.custom_column_names.size()));
    assign_property(this, m_serverColumnTitles, titles, &ServersController::serverColumnTitlesChanged);
    assign_property(this, m_serverCustomColumnCount, static_cast<int>(titles.size()),
                    &ServersController::serverCustomColumnCountChanged);

    // The same rows of the same read in the same order: nothing to tell the view.
    const bool reset = change == ListChange::NewView || new_columns;
    if (!reset && m_shownFrom == source.servers && m_shownHidden == hidden && m_shown == shown &&
        m_serverRows.size() == count)
        return;
    QList<ServerRow> rows;
    rows.reserve(count);
    for (std::size_t i : shown)
        rows.append(server_row(source.servers, list, i));
    m_shownFrom = source.servers;
    m_shownHidden = hidden;
    m_shown = std::move(shown);
    if (inSteps) {
        startRowSteps(std::move(rows), reset);
        return;
    }
    if (reset)
        m_serverRows.resetRows(std::move(rows));
    else
        m_serverRows.syncRows(std::move(rows));
}

void ServersController::startRowSteps(QList<ServerRow> rows, bool reset)
{
    m_steps = {};
    m_steps.in.assign(static_cast<std::size_t>(rows.size()), false);
    if (!reset) {
        QSet<int> shown;
        shown.reserve(m_serverRows.size());
        for (int i = 0; i < m_serverRows.size(); ++i)
            shown.insert(m_serverRows.at(i).id);
        for (qsizetype i = 0; i < rows.size(); ++i)
            m_steps.in[static_cast<std::size_t>(i)] = shown.contains(rows[i].id);
    }
    m_steps.rows = std::move(rows);
    if (reset) {
        // The rows come from the next turn on, apart from the columns' change.
        m_serverRows.clear();
        m_stepTimer.start(kStepInterval);
        return;
    }
    // Here the rows that stay take their changes and the gone ones go,
    // with the first new rows; the steps only add.
    QList<ServerRow> first;
    first.reserve(m_steps.rows.size());
    qsizetype budget = kStepRows;
    for (qsizetype i = 0; i < m_steps.rows.size(); ++i) {
        const auto at = static_cast<std::size_t>(i);
        if (!m_steps.in[at] && budget > 0) {
            m_steps.in[at] = true;
            --budget;
            ++m_steps.added;
        }
        if (m_steps.in[at])
            first.append(m_steps.rows[i]);
    }
    const bool done = first.size() == m_steps.rows.size();
    m_serverRows.syncRows(std::move(first));
    if (done)
        m_steps = {};
    else
        m_stepTimer.start(kStepInterval);
}

void ServersController::stepRowsIn()
{
    qsizetype budget = m_steps.added < kLeadRows ? kStepRows : m_steps.rows.size();
    QList<ServerRow> next;
    next.reserve(m_steps.rows.size());
    std::vector<bool> stays;
    stays.reserve(static_cast<std::size_t>(m_steps.rows.size()));
    bool all = true;
    for (qsizetype i = 0; i < m_steps.rows.size(); ++i) {
        const auto at = static_cast<std::size_t>(i);
        const bool had = m_steps.in[at];
        if (!had && budget > 0) {
            m_steps.in[at] = true;
            --budget;
            ++m_steps.added;
        }
        if (!m_steps.in[at]) {
            all = false;
            continue;
        }
        next.append(m_steps.rows[i]);
        stays.push_back(had);
    }
    const std::vector<bool> keep(static_cast<std::size_t>(m_serverRows.size()), true);
    // The model holds what the steps put there: a list changed since
    // stopped them first.
    (void)m_serverRows.pickRows(keep, std::move(next), stays);
    if (all)
        stopRowSteps();
}

void ServersController::stopRowSteps()
{
    m_stepTimer.stop();
    m_steps = {};
}

bool ServersController::refreshOrWait(ListChange change)
{
    return m_viewWait.read(m_app, change, [this](ListChange c) { return refresh(c); });
}

void ServersController::refreshWaitingView()
{
    if (m_db)
        m_viewWait.retry(m_app, [this](ListChange c) { return refresh(c); });
}

Status ServersController::rereadStored()
{
    return m_viewWait.reread(ListChange::SameView, [this](ListChange c) { return refresh(c); });
}

bool ServersController::refreshOrReport(ListChange change)
{
    if (auto r = refresh(change); !r) {
        show_error_status(m_app, r.error());
        return false;
    }
    return true;
}

void ServersController::applyColumnWidths(const std::vector<float>& widths)
{
    const float sum = sum_widths(widths);
    assign_property(this, m_serverColumnWidths, to_qreal_list(widths), &ServersController::serverColumnWidthsChanged);
    assign_property(this, m_serverColumnsWidth, double{sum}, &ServersController::serverColumnsWidthChanged);
    assign_property(this, m_serverTableWidth, double{server_table_width(sum)},
                    &ServersController::serverTableWidthChanged);
}

std::vector<float> ServersController::fitWidths() const
{
    std::vector<ServerWidthRow> rows;
    rows.reserve(static_cast<std::size_t>(m_serverRows.size()));
    for (const ServerRow& r : m_serverRows.rows()) {
        const ServerRecord s = r.record();
        ServerWidthRow w;
        w.fixed = {std::string(s.name()),        std::string(s.ip_address()), std::string(s.ports()),
                   std::string(s.environment()), std::string(s.status()),     std::string(s.purpose()),
                   join_tags(s.tags())};
        w.custom = s.custom_values().strings();
        rows.push_back(std::move(w));
    }
    // The header and the cells both draw at the page's text size, the
    // header's captions in bold.
    const auto* prefs = m_app.preferences();
    const int size = static_cast<int>(widgets::base_font_size(prefs ? prefs->fontSizeStep() : 2));
    return compute_server_fit_widths(to_utf8_list(m_serverColumnTitles), rows, drawn_width(size, QFont::Bold),
                                     drawn_width(size, QFont::Normal));
}

void ServersController::fitServerColumns()
{
    const std::vector<float> widths = fitWidths();
    applyColumnWidths(widths);
    setServerTableScroll(0);
    // The layout is a convenience: a failed save keeps the window's widths.
    // Fitted on open, it must not hold the page: another program's lock
    // drops it, and the user learns the next start shows the old layout.
    if (const Status saved = save_column_widths(db(), widths); !saved)
        show_error_message(m_app, "Columns fitted, but their widths could not be stored: " + saved.error().message());
}

void ServersController::autoFitServerColumns(bool on)
{
    auto* prefs = m_app.preferences();
    // Written first, so that a failed save puts the check box back.
    prefs->writeFitColumnsOnOpen(on);
    prefs->setFitColumnsOnOpen(on, prefs->siteFitColumnsOnOpen());
    if (prefs->fitColumnsOnOpen())
        fitServerColumns();
}

void ServersController::resizeServerColumn(int column, double width)
{
    std::vector<float> widths = to_float_list(m_serverColumnWidths);
    if (!resize_column(widths, column, width))
        return;
    applyColumnWidths(widths);
    // Saved at every step of a drag: another program's lock drops the
    // step's save instead of holding the drag, and the next change saves
    // every width.
    (void)save_column_widths(db(), widths);
}

}  // namespace pelvo
