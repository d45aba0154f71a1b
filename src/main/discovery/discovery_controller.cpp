/*
 * Runs public discovery on a worker thread, saves what it finds and shows the saved observations
 * as a paged, filtered inbox for review. startDiscovery gives the worker copies of what it needs;
 * the worker posts its progress and its end to the window, where finishDiscoveryRun selects the
 * new run and rebuilds the inbox. Changes of filter, page or run lead to refreshDiscoveryInbox,
 * which reads the store again. attach has to come before a run, as it sets the database, the
 * runner, the connection opener and the thread starter.
 */
#include "main/discovery/discovery_controller.h"

#include <charconv>
#include <exception>
#include <system_error>
#include <thread>

#include <fmt/format.h>

#include "discovery/discovery_review.h"
#include "discovery/discovery_store.h"
#include "discovery/public_rules.h"
#include "main/directory/directory_controller.h"
#include "main/navigation/navigation_controller.h"
#include "main/records/records_controller.h"
#include "main/sites/sites_controller.h"
#include "main/window/app_window.h"
#include "main/window/qt_text.h"
#include "main/window/status_line.h"
#include "main/window/ui_posting.h"
#include "storage/text.h"

namespace pelvo {
namespace {

// The position is the value of m_discoveryStateFilter, so reordering the entries changes what an
// index selects. Index 0 is the unfiltered choice that finishDiscoveryRun goes back to.
constexpr std::array<const char*, 5> kStateFilters = {"", "needs-review", "confirmed", "ignored", "stale"};
constexpr std::array<const char*, 12> kKindFilters = {
    "",           "domain",          "subdomain-candidate", "public-endpoint",    "ip-candidate",     "dns-record",
    "tls-certificate", "http-evidence", "link-evidence",     "external-reference", "discovery-scope",
    "certificate-pattern"};
constexpr auto kSearchPause = std::chrono::milliseconds(250);

template <std::size_t N>
std::string filter_value(const std::array<const char*, N>& values, int index)
{
    // An index out of range never reads outside the table: -1 is raised to entry 0, and 5 in the
    // five-entry state table gives the empty string.
    return index < static_cast<int>(N) ? values[static_cast<std::size_t>(std::max(index, 0))] : "";
}

std::optional<std::int64_t> parse_id(const QString& text)
{
    const std::string s = text.toStdString();
    std::int64_t v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars stops at the first character that does not fit, so the end must be checked too:
    // "12" gives 12, while "12a", " 12", an empty text and a number too large for 64 bits give
    // nothing.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    return v;
}

// Opens a second connection to the same workspace for the worker to save through, so the window's
// own connection is not used from two threads.
Result<Workspace> open_own_connection(const WorkspaceDb& db)
{
    if (!db || !db->path)
        return fail(AppError::refused("The workspace has no file to save discovery results in."));
    // A worker's: it waits another program's lock out, as workers do.
    return open_workspace_in(db->path->parent_path(), ValueCheck::Later, db::LockWait::BusyTimeout);
}

// Returns false when the system cannot start a thread, so that startDiscovery can take back its
// running state. Nothing joins the detached thread, so the body must own or share all it uses.
bool start_detached(std::function<void()> body)
{
    try {
        std::thread(std::move(body)).detach();
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

}  // namespace

DiscoveryController::DiscoveryController(AppWindowInterface& app) : QObject(&app), m_app(app)
{
    m_searchPause.setSingleShot(true);
    m_searchPause.setInterval(kSearchPause);
    connect(&m_searchPause, &QTimer::timeout, this, [this] { rebuildOrShow(); });
    connect(this, &DiscoveryController::discoverySearchChanged, this, [this] {
        // finishDiscoveryRun sets m_quiet while it clears the search and both filters; without
        // this check each of those changes would ask for a read of its own.
        if (m_quiet)
            return;
        m_discoveryPage = 0;
        // Each edit starts the 250 ms pause again, so a word typed quickly costs one read after
        // its last letter.
        m_searchPause.start();
    });
    for (auto filter : {&DiscoveryController::discoveryStateFilterChanged, &DiscoveryController::discoveryKindFilterChanged})
        connect(this, filter, this, [this] {
            if (m_quiet)
                return;
            // The old page number may lie beyond the end of the newly filtered list, so the view
            // starts at the first page.
            m_discoveryPage = 0;
            rebuildOrShow();
        });
}

void DiscoveryController::attach(WorkspaceDb db, RunDiscovery run, OpenConnection open, StartThread start)
{
    m_db = std::move(db);
    m_run = run ? std::move(run) : RunDiscovery([](const std::string& url, const DiscoveryRunSettings& settings,
                                                    const DiscoveryProgress& progress) {
        return run_public_discovery(url, settings, progress);
    });
    // Made after m_db is assigned, because the capture copies it at this moment; in the other
    // order the default opener would hold the previous workspace.
    m_open = open ? std::move(open) : OpenConnection([db = m_db] { return open_own_connection(db); });
    m_start = start ? std::move(start) : StartThread(start_detached);
}

QString DiscoveryController::discoveryCtServiceName() const { return to_qstring(CtService{}.display_name); }

bool DiscoveryController::sampleMode() const { return m_app.navigation()->sampleMode(); }

// Rebuilds the inbox in steps: the runs, one page of observations, then the warnings. A failed
// read returns its error at once and leaves what the earlier steps have already set.
Status DiscoveryController::refreshDiscoveryInbox()
{
    if (sampleMode() || !m_db) {
        m_discoveryRows.clear();
        assign_property(this, m_discoveryRunChoices, QStringList{}, &DiscoveryController::discoveryRunChoicesChanged);
        assign_property(this, m_discoveryWarnings, QString(), &DiscoveryController::discoveryWarningsChanged);
        return {};
    }
    sqlite3* db = m_db->db();
    auto runs = list_discovery_runs(db);
    if (!runs)
        return fail(runs.error());
    // Entry 0 stands for all runs, with id 0 and no URL. It keeps the three lists in step, so one
    // index serves for the label, the id and the URL.
    QStringList choices{QStringLiteral("All runs (recent 100 listed)")}, ids{QStringLiteral("0")}, urls{QString()};
    for (const auto& r : *runs) {
        choices.append(to_outside_qstring(fmt::format("#{} | {} UTC | {} | {} pending / {}", r.id, r.finished_at,
                                                      r.input_url, r.needs_review_count, r.observation_count)));
        ids.append(QString::number(r.id));
        urls.append(to_qstring(r.input_url));
    }
    const std::int64_t wanted = parse_id(m_discoveryRunLabel).value_or(0);
    // An id that is not listed gives -1, which becomes 0: with the label "42" and only runs 50 and
    // 49 listed, the choice falls back to all runs and run_id is 0.
    const int index = std::max<int>(0, static_cast<int>(ids.indexOf(QString::number(wanted))));
    const std::int64_t run_id = index > 0 ? wanted : 0;
    setDiscoveryRunLabel(QString::number(run_id));
    assign_property(this, m_discoveryRunIndex, index, &DiscoveryController::discoveryRunIndexChanged);
    assign_property(this, m_discoveryRunChoices, choices, &DiscoveryController::discoveryRunChoicesChanged);
    // Parallel to the choices: what a choice picks.
    m_discoveryRunIds = std::move(ids);
    m_discoveryRunUrls = std::move(urls);

    DiscoveryPageFilter filter{.status = filter_value(kStateFilters, m_discoveryStateFilter),
                               .kind = filter_value(kKindFilters, m_discoveryKindFilter),
                               .search = m_discoverySearch.toStdString(),
                               .run_id = run_id,
                               .page = static_cast<std::uint32_t>(std::max(m_discoveryPage, 0))};
    auto page = load_discovery_page(db, filter);
    if (!page)
        return fail(page.error());
    // The page number the read returns replaces the one asked for, and the buttons and the label
    // follow it.
    const auto shown = static_cast<int>(page->page);
    // Pages hold 20 rows and the division rounds up: 41 observations give 60 / 20 = 3 pages and 40
    // give 59 / 20 = 2. None at all still counts as one page, so the label reads "Page 1 of 1".
    const std::int64_t pages = std::max<std::int64_t>(1, (page->total + 19) / 20);
    assign_property(this, m_discoveryPage, shown, &DiscoveryController::discoveryPageChanged);
    assign_property(this, m_discoveryHasPreviousPage, shown != 0, &DiscoveryController::discoveryHasPreviousPageChanged);
    // shown counts from 0. With 41 observations, page 1 has a next one because 40 < 41; page 2 has
    // none because 60 is not below 41.
    assign_property(this, m_discoveryHasNextPage, (std::int64_t(shown) + 1) * 20 < page->total,
                    &DiscoveryController::discoveryHasNextPageChanged);
    assign_property(this, m_discoveryPageLabel,
                    to_qstring(fmt::format("{} | Page {} of {}", text::counted(page->total, "observation", "observations"), shown + 1, pages)),
                    &DiscoveryController::discoveryPageLabelChanged);
    m_discoveryRows.syncRows(discovery_review_rows(page->observations));

    auto warnings = load_discovery_warnings(db, run_id);
    if (!warnings)
        return fail(warnings.error());
    std::string joined;
    for (const auto& w : *warnings)
        joined += (joined.empty() ? "" : "\n") + w;
    QString block;
    if (!joined.empty())
        block = to_outside_qstring(
            (run_id > 0 ? fmt::format("Run #{} warnings:\n", run_id) : std::string("Latest run warnings:\n")) + joined);
    // New warning text folds the block up again, while a refresh that reads the same text leaves
    // it as the user set it. The comparison must come before the assignment below, or it would
    // never see a change.
    if (block != m_discoveryWarnings)
        assign_property(this, m_discoveryWarningsOpen, false, &DiscoveryController::discoveryWarningsOpenChanged);
    assign_property(this, m_discoveryWarnings, block, &DiscoveryController::discoveryWarningsChanged);
    return {};
}

void DiscoveryController::rebuildOrShow()
{
    // Under another program's lock the inbox stays as it was and says why.
    m_viewWait.read(m_app, OneView::NewView, [this](OneView) { return refreshDiscoveryInbox(); });
}

void DiscoveryController::refreshWaitingView()
{
    m_viewWait.retry(m_app, [this](OneView) { return refreshDiscoveryInbox(); });
}

void DiscoveryController::startDiscovery()
{
    if (sampleMode()) {
        setDiscoveryStatusMessage(QStringLiteral("Exit sample mode before saving discovery results."));
        return;
    }
    // One run at a time: the flag goes up before the worker starts and comes down in
    // finishDiscoveryRun, or below when no thread could be started.
    if (m_discoveryRunning)
        return;
    const std::string text = m_discoveryUrl.toStdString();
    if (!validate_public_url(text)) {
        setDiscoveryStatusMessage(QStringLiteral("Enter an HTTP(S) domain URL, without credentials, query parameters "
                                                 "or fragments. Only default HTTP(S) ports are supported."));
        return;
    }
    setDiscoveryRunning(true);
    setDiscoveryProgress(0);
    setDiscoveryStatusMessage(QStringLiteral("Starting discovery..."));
    DiscoveryRunSettings settings{.query_ct = m_discoveryQueryCt, .ct_proxy = std::nullopt};
    if (auto proxy = text::trim(m_discoveryCtProxy.toStdString()); !proxy.empty())
        settings.ct_proxy = std::move(proxy);

    const WeakWindow weak = downgrade_app_window(m_app);
    // The worker may outlive the window, so the body captures no this: it holds a weak window
    // handle and copies of the text, the settings and the functions. Later edits in the window do
    // not reach a run under way.
    auto body = [weak, text, settings, run = m_run, open = m_open] {
        std::size_t found = 0;
        std::vector<std::string> warnings;
        Result<std::int64_t> saved = fail(AppError::refused("The discovery worker stopped before saving."));
        // Whatever happens here, the run's end is posted: the window must not stay "running".
        try {
            const auto report = run(text, settings, [weak](int percent, const std::string& message) {
                // The percent is clamped before it is posted, so a runner's 120 shows as 100. The
                // controller is touched only inside the posted function, not from the worker.
                post_to_window(weak, [message, percent = std::clamp(percent, 0, 100)](AppWindowInterface& w) {
                    w.discovery()->setDiscoveryProgress(percent);
                    w.discovery()->setDiscoveryStatusMessage(QString::fromStdString(message));
                });
            });
            found = report.observations.size();
            warnings = report.warnings;
            post_to_window(weak, [](AppWindowInterface& w) {
                // Progress stops short of 100 here, since only a stored run sets 100 in
                // finishDiscoveryRun; a failed save leaves it at 97.
                w.discovery()->setDiscoveryProgress(97);
                w.discovery()->setDiscoveryStatusMessage(QStringLiteral("Saving candidates for review..."));
            });
            auto connection = open();
            saved = connection ? save_discovery_run(connection->db(), report) : Result<std::int64_t>(fail(connection.error()));
        } catch (const std::exception& e) {
            saved = fail(AppError::refused(std::string("The discovery worker failed: ") + e.what()));
        }
        post_to_window(weak, [found, warnings = std::move(warnings), saved = std::move(saved)](AppWindowInterface& w) {
            w.discovery()->finishDiscoveryRun(found, warnings, saved);
        });
    };
    if (!m_start(std::move(body))) {
        setDiscoveryRunning(false);
        setDiscoveryStatusMessage(QStringLiteral("Could not start discovery: no worker thread is available."));
    }
}

void DiscoveryController::finishDiscoveryRun(std::size_t observations, const std::vector<std::string>& /*warnings*/,
                                             const Result<std::int64_t>& saved)
{
    // Comes before the sample mode check: a run that ends while the sample is shown must still
    // allow the next one to start, though its outcome is not displayed.
    setDiscoveryRunning(false);
    if (sampleMode())
        return;
    if (saved) {
        setDiscoveryProgress(100);
        // refreshDiscoveryInbox finds the chosen run by this label, so it must be set before the
        // rebuild at the end.
        setDiscoveryRunLabel(QString::number(*saved));
        // The new run's first page, unfiltered; the rebuild below reads it once.
        m_quiet = true;
        assign_property(this, m_discoveryStateFilter, 0, &DiscoveryController::discoveryStateFilterChanged);
        assign_property(this, m_discoveryKindFilter, 0, &DiscoveryController::discoveryKindFilterChanged);
        assign_property(this, m_discoverySearch, QString(), &DiscoveryController::discoverySearchChanged);
        m_quiet = false;
        // An edit made just before the run ended may have left the pause running; it would fire a
        // second read after the rebuild.
        m_searchPause.stop();
        m_discoveryPage = 0;
        setDiscoveryStatusMessage(to_qstring(fmt::format(
            "Found {}. Results saved as pending candidates; none changed your assets.",
            text::counted(observations, "observation", "observations"))));
    } else {
        setDiscoveryStatusMessage(to_qstring(
            fmt::format("Found {}, but could not save this run: {}", text::counted(observations, "observation", "observations"),
                        saved.error().message())));
    }
    // The warnings block is rebuilt from the store, so it reads the same after a reload.
    rebuildOrShow();
}

void DiscoveryController::retryDiscoveryRun()
{
    const int k = m_discoveryRunIndex;
    // Index 0 is "All runs" and has no URL to repeat.
    if (k <= 0 || k >= m_discoveryRunUrls.size())
        return;
    // startDiscovery reads its address from this property, so the old run's URL goes there first
    // and passes the same validation as a typed one. The certificate settings are those of the
    // window now, not those of the old run.
    assign_property(this, m_discoveryUrl, m_discoveryRunUrls[k], &DiscoveryController::discoveryUrlChanged);
    startDiscovery();
}

void DiscoveryController::selectDiscoveryRun(int index)
{
    // While a run is under way the choice stays as it is; finishDiscoveryRun selects the new run
    // itself once it is saved.
    if (sampleMode() || m_discoveryRunning)
        return;
    const int i = std::max(index, 0);
    if (i >= m_discoveryRunIds.size())
        return;
    setDiscoveryRunLabel(m_discoveryRunIds[i]);
    m_discoveryPage = 0;
    rebuildOrShow();
}

void DiscoveryController::refreshDiscovery()
{
    m_discoveryPage = 0;
    rebuildOrShow();
}

void DiscoveryController::setDiscoveryPage(int direction)
{
    // Only the sign of direction counts: 5 moves one page on just as 1 does, and 0 reads the same
    // page again. Going back from page 0 stays there.
    m_discoveryPage = std::max(0, m_discoveryPage + (direction > 0) - (direction < 0));
    rebuildOrShow();
}

// Both review actions end here. The decision is stored first, then the inbox and the views that
// may show the changed assets are read again; an id that is not a number does nothing.
void DiscoveryController::decide(const QString& id, std::string_view action, std::optional<std::string> key,
                                 const char* done)
{
    if (sampleMode() || !m_db)
        return;
    const auto observation = parse_id(id);
    if (!observation)
        return;
    auto applied = db::save_when_unlocked([&] {
        // The view points into key, which lives until decide returns. A missing key stays nullopt,
        // so it remains distinct from a key given as empty text.
        return apply_discovery_review(m_db->db(), *observation, action,
                                      key ? std::optional<std::string_view>(*key) : std::nullopt);
    });
    if (!applied) {
        show_error_status(m_app, applied.error());
        return;
    }
    // If the inbox cannot be read again, its error is shown and the other views are not refreshed.
    if (auto r = refreshDiscoveryInbox(); !r) {
        show_error_status(m_app, r.error());
    } else {
        m_app.directory()->refreshAssetDirectory();
        m_app.records()->refreshRecords();
        if (auto s = m_app.sites()->refreshIfRead(); !s)
            show_error_status(m_app, s.error());
    }
    // Reached also when a refresh above failed, because the decision is already stored by then.
    setDiscoveryStatusMessage(QString::fromUtf8(done));
}

void DiscoveryController::reviewDiscoveryObservation(const QString& id, const QString& action)
{
    decide(id, action.toStdString(), std::nullopt,
           "Review saved. Confirmed domains appear in Domains; confirmed web pages appear in Bookmarks. Existing "
           "assets are preserved.");
}

void DiscoveryController::linkDiscoveryEvidence(const QString& id, const QString& assetKey)
{
    // The key is passed as given: an empty one is refused, never taken as "the first match".
    decide(id, "confirm", assetKey.toStdString(),
           "Evidence linked. Existing names, notes, visibility and host links were preserved.");
}

}  // namespace pelvo
