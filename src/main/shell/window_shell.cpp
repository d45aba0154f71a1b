/*
 * Connects the window interface's controllers to the rules in `shell` and offers QML the results
 * and the window's actions. Controller signals lead to refreshDerived, which recomputes the
 * derived values and announces them with one signal. Actions take the other way: they collect the
 * open dialogs into a blocker struct, ask a rule and only then call the controllers. The interface
 * is set once, before anything else has an effect; until then the actions return without doing
 * anything. The icon engine and the resource lookup stand apart from this flow.
 */
#include "main/shell/window_shell.h"

#include <QFile>
#include <QIcon>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QWindow>

#include "main/window/app_window.h"
#include "main/window/status_line.h"

namespace pelvo {

namespace {

// Without a scheme, because componentUrl puts ":" before it to look up the file and "qrc:" to
// build the URL.
const QString kModulePrefix = QStringLiteral("/qt/qml/Pelvo/");

// The program's icon, read from the resources when a window system asks for
// its pixels and not kept: most platforms read it once, some never.
class ProgramIconEngine final : public QIconEngine {
public:
    // Taken as the size of the stored picture: pixmap() skips scaling for it, and actualSize()
    // never reports more.
    static constexpr QSize kSize{256, 256};

    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        // Read as PNG only: guessing the format would load every image
        // format plugin to ask each one.
        QImageReader reader(QStringLiteral(":/qt/qml/Pelvo/shell/pelvo-icon.png"), "png");
        // Naming "png" in the constructor leaves detection switched on, so it has to be turned off
        // as well.
        reader.setAutoDetectImageFormat(false);
        // An invalid size means no particular wish and gives the picture unscaled. Mode and state
        // are ignored, so a disabled icon looks the same. If the read fails, the result is a null
        // pixmap.
        if (size != kSize && size.isValid())
            reader.setScaledSize(size);
        return QPixmap::fromImage(reader.read());
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        // Goes through pixmap(), so each paint decodes the picture again at the size of the target
        // rectangle.
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }
    // Each side is limited on its own: a request for 512 x 128 answers 256 x 128, and 64 x 64
    // stays as it is.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return kSize.boundedTo(size); }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {kSize}; }
    QString key() const override { return QStringLiteral("pelvo-program"); }
    // The engine has no state, so a fresh one is a full copy; the caller owns it.
    QIconEngine* clone() const override { return new ProgramIconEngine; }
};

}  // namespace

WindowShell::WindowShell(QObject* parent) : QObject(parent)
{
    connect(&m_closeHeld, &QTimer::timeout, this, &WindowShell::closeWhenDone);
}

WindowShell::~WindowShell()
{
    if (m_keyWindow)
        m_keyWindow->removeEventFilter(this);
}

void WindowShell::setApp(AppWindowInterface* app)
{
    // Setting the same interface again must stay silent: going on would reach the warning below.
    if (m_app == app)
        return;
    if (m_app) {
        // One window per shell: the handlers it installed stay with the first.
        qWarning("WindowShell: the window interface cannot be replaced");
        // The first interface stays in place and appChanged is not emitted.
        return;
    }
    m_app = app;
    // Connected before appChanged goes out, so a handler of that signal already finds the derived
    // values filled in.
    if (m_app)
        connectApp();
    emit appChanged();
}

void WindowShell::setKeyWindow(QObject* window)
{
    if (m_keyWindow == window)
        return;
    // The filter moves with the window. Left on the old one, it would keep passing that window's
    // events to this shell. A null window just ends the watching.
    if (m_keyWindow)
        m_keyWindow->removeEventFilter(this);
    m_keyWindow = window;
    if (m_keyWindow)
        m_keyWindow->installEventFilter(this);
    // Any QObject can be watched for keys, but only a QWindow has an icon to set. The QIcon takes
    // ownership of the engine.
    if (auto* w = qobject_cast<QWindow*>(window)) {
        w->setIcon(QIcon(new ProgramIconEngine));
    }
    emit keyWindowChanged();
}

void WindowShell::setFocusTrap(QQuickItem* item)
{
    if (m_focusTrap == item)
        return;
    m_focusTrap = item;
    emit focusTrapChanged();
}

// Runs once, from setApp, so no signal is connected twice. A value that refreshDerived newly reads
// needs its change signal connected here too, or QML keeps showing the old result until some other
// signal arrives.
void WindowShell::connectApp()
{
    AppWindowInterface* a = m_app;

    // Derived values: caption, editor state, sizes.
    const auto derived = [this] { refreshDerived(); };
    connect(a->navigation(), &NavigationController::currentPageChanged, this, derived);
    connect(a->navigation(), &NavigationController::pageLoadingChanged, this, derived);
    connect(a->servers(), &ServersController::serverCountChanged, this, derived);
    connect(a->sites(), &SitesController::siteCountChanged, this, derived);
    connect(a->servers(), &ServersController::serverEditorOpenChanged, this, derived);
    connect(a->sites(), &SitesController::siteEditorOpenChanged, this, derived);
    connect(a->records(), &RecordsController::recordEditorOpenChanged, this, derived);
    connect(a->map(), &MapController::businessDetailsOpenChanged, this, derived);
    connect(a->preferences(), &PreferencesController::fontSizeStepChanged, this, derived);
    connect(a->preferences(), &PreferencesController::tableDensityChanged, this, derived);
    connect(a->status(), &StatusController::statusMessageChanged, this, derived);
    connect(a->status(), &StatusController::statusIsErrorChanged, this, derived);
    connect(a->status(), &StatusController::statusIsNoticeChanged, this, derived);
    // Fills the values from the current state, since the connections report only later changes.
    refreshDerived();
    startTimers();
}

// Computes everything into locals first, then compares, stores and emits. Many signals end here
// without a visible change, such as a status text replaced by another while a page shows the line
// itself; the comparison keeps those from waking every QML binding.
void WindowShell::refreshDerived()
{
    if (!m_app)
        return;
    const int page = m_app->navigation()->currentPage();
    const int step = m_app->preferences()->fontSizeStep();
    const shell::PageEditors editors{
        .server_editor_open = m_app->servers()->serverEditorOpen(),
        .site_editor_open = m_app->sites()->siteEditorOpen(),
        .record_editor_open = m_app->records()->recordEditorOpen(),
        .business_details_open = m_app->map()->businessDetailsOpen(),
    };
    // On the first load of the servers page a count of 0 would read "0 SERVERS"; the checks below
    // turn that into "SERVERS". They apply only while the page is loading, and the end of loading
    // is signalled, so the real count then replaces the bare word.
    std::string captionText = shell::page_caption(page, m_app->servers()->serverCount(), m_app->sites()->siteCount());
    // Until a page has read its list its count is not known; one read
    // before keeps its count while the page reads again.
    if (m_app->navigation()->pageLoading() && page == shell::page::Sites && !m_app->sites()->listRead())
        captionText = "SITES";
    if (m_app->navigation()->pageLoading() && page == shell::page::Servers && !m_app->servers()->listRead())
        captionText = "SERVERS";
    const QString caption = QString::fromStdString(captionText);
    const bool editorOpen = shell::page_editor_open(page, editors);
    const StatusController& status = *m_app->status();
    const bool messageShown = shell::window_shows_message({
        .has_message = !status.statusMessage().isEmpty(),
        .is_error = status.statusIsError(),
        .is_notice = status.statusIsNotice(),
        .page_loading = m_app->navigation()->pageLoading(),
        .page_shows_status = shell::page_shows_status_line(page, editors),
    });
    const bool assetsActive = shell::assets_entry_active(page);
    const int base = shell::base_font_size(step);
    const double rowHeight = shell::table_row_height(m_app->preferences()->tableDensity(), step);
    const double controlHeight = shell::control_row_height(step);
    if (caption == m_caption && editorOpen == m_pageEditorOpen && messageShown == m_windowMessageShown
        && assetsActive == m_assetsEntryActive
        && base == m_baseFontSize && rowHeight == m_tableRowHeight && controlHeight == m_controlRowHeight)
        return;
    // All members are written before the one signal, so a handler never sees a new caption beside
    // an old editor state.
    m_caption = caption;
    m_pageEditorOpen = editorOpen;
    m_windowMessageShown = messageShown;
    m_assetsEntryActive = assetsActive;
    m_baseFontSize = base;
    m_tableRowHeight = rowHeight;
    m_controlRowHeight = controlHeight;
    emit derivedChanged();
}

// Reads the controllers at the moment of the call, so nothing here can be out of date. The
// interface must be set: callers test m_app first. A blocker left out of this list would keep its
// default false and stop nothing.
shell::NavigationBlockers WindowShell::navigationBlockers() const
{
    AppWindowInterface* self = m_app.data();
    return {
        .update_dialog_open = self->updates()->updateDialogOpen(),
        .collection_review_open = self->collection()->collectionReviewOpen(),
        .port_check_open = self->portCheck()->portCheckOpen(),
        .handover_dialog_open = self->handover()->handoverDialogOpen(),
        .restore_confirm_open = self->restore()->restoreConfirmOpen(),
        .guide_open = self->navigation()->guideOpen(),
        .ports_dialog_open = self->ports()->portsDialogOpen(),
        .appearance_open = self->preferences()->appearanceOpen(),
        .search_open = self->search()->searchOpen(),
        .expiry_review_open = !self->expiry()->expiryReviewKey().isEmpty(),
    };
}

// Needs m_app, like navigationBlockers. The page editor state is the one value not read live: it
// comes from the last refreshDerived, which is why openSearch refreshes first.
shell::SearchBlockers WindowShell::searchBlockers() const
{
    AppWindowInterface* a = m_app.data();
    return {
        .update_dialog_open = a->updates()->updateDialogOpen(),
        .collection_review_open = a->collection()->collectionReviewOpen(),
        .port_check_open = a->portCheck()->portCheckOpen(),
        .handover_dialog_open = a->handover()->handoverDialogOpen(),
        .restore_confirm_open = a->restore()->restoreConfirmOpen(),
        .guide_open = a->navigation()->guideOpen(),
        .appearance_open = a->preferences()->appearanceOpen(),
        .page_editor_open = m_pageEditorOpen,
        .import_dialog_open = a->tableImport()->importDialogOpen(),
        .ports_dialog_open = a->ports()->portsDialogOpen(),
        .hosting_server_dialog_open = a->records()->hostingServerDialogOpen(),
        .expiry_review_open = !a->expiry()->expiryReviewKey().isEmpty(),
    };
}

// The way to a page for the other actions here. A refusal leaves the details panel and the
// sub-navigation as they were; once allowed, both are put in order before the page opens.
void WindowShell::openPageUnlessDialogOpen(int page)
{
    if (!m_app)
        return;
    const auto step = shell::plan_navigation(page, navigationBlockers());
    if (!step)
        return;
    m_app->directory()->setAssetDetailsOpen(false);
    if (step->expand_assets_nav)
        m_app->navigation()->setAssetsNavExpanded(true);
    m_app->navigation()->openPage(step->page);
}

void WindowShell::activateAssetsEntry()
{
    // Tested here as well as in openPageUnlessDialogOpen, because the toggle below comes first: a
    // click behind an open dialog would otherwise fold the sub-navigation without changing the
    // page.
    if (!m_app || shell::navigation_blocked(navigationBlockers()))
        return;
    auto* nav = m_app->navigation();
    // The toggle lasts because the assets view is not an asset list page, so the navigation below
    // doesn't expand the entry again. A second click therefore folds it.
    nav->setAssetsNavExpanded(!nav->assetsNavExpanded());
    openPageUnlessDialogOpen(shell::page::Assets);
}

void WindowShell::openSearch()
{
    if (!m_app)
        return;
    refreshDerived();  // the page editor state must be current
    if (shell::search_blocked(searchBlockers()))
        return;
    // Nothing is touched until the blockers have been passed. The selection goes back to the first
    // row before the search opens.
    m_app->search()->setSearchSelectedIndex(0);
    m_app->search()->setSearchOpen(true);
    m_app->directory()->refreshAssetDirectory();
}

void WindowShell::discoverFromUrl()
{
    if (!m_app)
        return;
    auto* nav = m_app->navigation();
    // The guide is itself a navigation blocker, so it has to close before the page can open.
    nav->setGuideOpen(false);
    if (nav->sampleMode())
        nav->returnToWorkspace();
    openPageUnlessDialogOpen(shell::page::Overview);
    nav->setDiscoveryOpen(true);
}

void WindowShell::trySampleData()
{
    if (!m_app)
        return;
    m_app->navigation()->setGuideOpen(false);
    // Already in the demo: the real workspace stays parked as it is.
    m_app->navigation()->openDemoWorkspace();
}

void WindowShell::addFirstServer()
{
    if (!m_app)
        return;
    m_app->navigation()->setGuideOpen(false);
    m_app->directory()->startQuickAction(0);
}

void WindowShell::importTable()
{
    if (!m_app)
        return;
    // Closed first for the same reason as in discoverFromUrl: an open guide would refuse the
    // servers page.
    m_app->navigation()->setGuideOpen(false);
    openPageUnlessDialogOpen(shell::page::Servers);
    m_app->tableImport()->openServerImport();
}

void WindowShell::reviewHandoverGaps()
{
    if (!m_app)
        return;
    auto* dir = m_app->directory();
    // The filters are set before the page opens and the directory is refreshed last, so the
    // refresh runs with the gaps filter on and no search text left from before.
    dir->setDirectorySearchText(QString());
    dir->setDirectoryKindFilter(0);
    dir->setHandoverGapsOnly(true);
    openPageUnlessDialogOpen(shell::page::Assets);
    dir->refreshAssetDirectory();
}

void WindowShell::goToPage(int page)
{
    if (!m_app)
        return;
    // Set first: the settings page reads its offset when it is made.
    if (page == shell::page::Settings)
        m_app->preferences()->setSettingsViewportY(-620);
    openPageUnlessDialogOpen(page);
}

QUrl WindowShell::componentUrl(const QString& path) const
{
    // Turns away any path with two dots in a row, also inside a name such as "a..b.qml", so a path
    // cannot climb out of the module's folder.
    if (path.isEmpty() || path.contains(QStringLiteral("..")))
        return {};
    const QString resource = kModulePrefix + path;
    // A missing component gives an empty URL, which the caller can test before loading. For
    // "shell/A.qml" the lookup is ":/qt/qml/Pelvo/shell/A.qml" and the result
    // "qrc:/qt/qml/Pelvo/shell/A.qml".
    if (!QFile::exists(QLatin1Char(':') + resource))
        return {};
    return QUrl(QStringLiteral("qrc:") + resource);
}

void WindowShell::sayUnavailable(const QString& what)
{
    if (m_app)
        show_unavailable(*m_app, what.toStdString());
}

// Only returns the wording and needs no interface, whereas sayUnavailable does nothing until one
// is set.
QString WindowShell::unavailableText(const QString& what) const
{
    return QString::fromStdString(unavailable_text(what.toStdString()));
}

}  // namespace pelvo
