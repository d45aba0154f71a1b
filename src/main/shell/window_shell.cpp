#include "main/shell/window_shell.h"

#include <QFile>
#include <QIcon>
#include <QKeyEvent>
#include <QQuickWindow>
#include <QTimer>

#include "main/window/app_window.h"

namespace pelvo {

namespace {

// One repeating toolkit timer behind the timer engine.
class QtTimerPort final : public shell::TimerPort {
public:
    explicit QtTimerPort(QObject* parent) : m_timer(new QTimer(parent)) {}
    bool active() const override { return m_timer->isActive(); }
    int interval_ms() const override { return m_timer->interval(); }
    void start(int interval_ms) override { m_timer->start(interval_ms); }
    void stop() override { m_timer->stop(); }
    QTimer* timer() const { return m_timer; }

private:
    QTimer* m_timer;  // owned by the shell
};

const QString kModulePrefix = QStringLiteral("/qt/qml/Pelvo/");

}  // namespace

WindowShell::WindowShell(QObject* parent) : QObject(parent) {}

WindowShell::~WindowShell()
{
    if (m_keyWindow)
        m_keyWindow->removeEventFilter(this);
}

void WindowShell::setApp(AppWindowInterface* app)
{
    if (m_app == app)
        return;
    if (m_app) {
        // One window per shell: the handlers it installed stay with the first.
        qWarning("WindowShell: the window interface cannot be replaced");
        return;
    }
    m_app = app;
    if (m_app)
        connectApp();
    emit appChanged();
}

void WindowShell::setKeyWindow(QObject* window)
{
    if (m_keyWindow == window)
        return;
    if (m_keyWindow)
        m_keyWindow->removeEventFilter(this);
    m_keyWindow = window;
    if (m_keyWindow)
        m_keyWindow->installEventFilter(this);
    if (auto* w = qobject_cast<QWindow*>(window))
        w->setIcon(QIcon(QStringLiteral(":/qt/qml/Pelvo/shell/pelvo-icon.png")));
    emit keyWindowChanged();
}

void WindowShell::setFocusTrap(QQuickItem* item)
{
    if (m_focusTrap == item)
        return;
    m_focusTrap = item;
    emit focusTrapChanged();
}

void WindowShell::connectApp()
{
    AppWindowInterface* a = m_app;

    // Derived values: caption, editor state, sizes.
    const auto derived = [this] { refreshDerived(); };
    connect(a->navigation(), &NavigationController::currentPageChanged, this, derived);
    connect(a->servers(), &ServersController::serverCountChanged, this, derived);
    connect(a->sites(), &SitesController::siteCountChanged, this, derived);
    connect(a->servers(), &ServersController::serverEditorOpenChanged, this, derived);
    connect(a->sites(), &SitesController::siteEditorOpenChanged, this, derived);
    connect(a->records(), &RecordsController::recordEditorOpenChanged, this, derived);
    connect(a->map(), &MapController::businessDetailsOpenChanged, this, derived);
    connect(a->preferences(), &PreferencesController::fontSizeStepChanged, this, derived);
    connect(a->preferences(), &PreferencesController::tableDensityChanged, this, derived);
    refreshDerived();

    // Timers: every change of a running condition re-evaluates them.
    shell::WindowTimers::Ports ports;
    for (shell::ShellTimer t : shell::kShellTimers) {
        auto port = std::make_unique<QtTimerPort>(this);
        connect(port->timer(), &QTimer::timeout, this, [this, t] {
            if (m_timers && m_app)
                m_timers->expired(t);
        });
        ports[static_cast<std::size_t>(t)] = std::move(port);
    }
    m_timers = std::make_unique<shell::WindowTimers>(static_cast<shell::TimerHost&>(*this), std::move(ports));
    const auto update = [this] {
        if (m_timers && m_app)
            m_timers->update();
    };
    connect(a->directory(), &DirectoryController::directoryLayoutDirtyChanged, this, update);
    connect(a->directory(), &DirectoryController::directoryRefreshPendingChanged, this, update);
    connect(a->navigation(), &NavigationController::currentPageChanged, this, update);
    connect(a->records(), &RecordsController::showAccountFieldsChanged, this, update);
    m_timers->update();
}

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
    const QString caption = QString::fromStdString(
        shell::page_caption(page, m_app->servers()->serverCount(), m_app->sites()->siteCount()));
    const bool editorOpen = shell::page_editor_open(page, editors);
    const bool assetsActive = shell::assets_entry_active(page);
    const int base = shell::base_font_size(step);
    const double rowHeight = shell::table_row_height(m_app->preferences()->tableDensity(), step);
    const double controlHeight = shell::control_row_height(step);
    if (caption == m_caption && editorOpen == m_pageEditorOpen && assetsActive == m_assetsEntryActive
        && base == m_baseFontSize && rowHeight == m_tableRowHeight && controlHeight == m_controlRowHeight)
        return;
    m_caption = caption;
    m_pageEditorOpen = editorOpen;
    m_assetsEntryActive = assetsActive;
    m_baseFontSize = base;
    m_tableRowHeight = rowHeight;
    m_controlRowHeight = controlHeight;
    emit derivedChanged();
}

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
        .search_open = self->directory()->searchOpen(),
        .expiry_review_open = !self->directory()->expiryReviewKey().isEmpty(),
    };
}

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
        .expiry_review_open = !a->directory()->expiryReviewKey().isEmpty(),
    };
}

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
    if (!m_app || shell::navigation_blocked(navigationBlockers()))
        return;
    auto* nav = m_app->navigation();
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
    m_app->directory()->setSearchSelectedIndex(0);
    m_app->directory()->setSearchOpen(true);
    m_app->directory()->refreshAssetDirectory();
}

bool WindowShell::handleWindowKey(int key, int modifiers)
{
    if (!m_app)
        return false;
    const shell::WindowKey k = key == Qt::Key_K        ? shell::WindowKey::K
                               : key == Qt::Key_Escape ? shell::WindowKey::Escape
                                                       : shell::WindowKey::Other;
    const bool control = (modifiers & Qt::ControlModifier) != 0;
    switch (shell::handle_window_key(k, control, m_app->handover()->handoverDialogOpen(),
                                     m_app->directory()->assetDetailsOpen())) {
    case shell::KeyAction::Reject:
        return false;
    case shell::KeyAction::OpenSearch:
        openSearch();
        return true;
    case shell::KeyAction::CloseHandover:
        m_app->handover()->setHandoverDialogOpen(false);
        return true;
    case shell::KeyAction::CloseAssetDetails:
        m_app->directory()->setAssetDetailsOpen(false);
        emit searchButtonFocusRequested();
        return true;
    }
    return false;
}

QUrl WindowShell::componentUrl(const QString& path) const
{
    if (path.isEmpty() || path.contains(QStringLiteral("..")))
        return {};
    const QString resource = kModulePrefix + path;
    if (!QFile::exists(QLatin1Char(':') + resource))
        return {};
    return QUrl(QStringLiteral("qrc:") + resource);
}

namespace {

bool inside(const QQuickItem* scope, const QQuickItem* item)
{
    return item && (item == scope || scope->isAncestorOf(item));
}

// Popups live in the window's overlay, above any whole-window dialog.
bool inOverlay(const QQuickItem* item)
{
    for (; item; item = item->parentItem()) {
        if (item->inherits("QQuickOverlay"))
            return true;
    }
    return false;
}

}  // namespace

bool WindowShell::trapTab(bool forward)
{
    auto* window = qobject_cast<QQuickWindow*>(m_keyWindow.data());
    QQuickItem* trap = m_focusTrap;
    if (!window || !trap || !trap->isVisible())
        return false;
    QQuickItem* current = window->activeFocusItem();
    if (inOverlay(current))
        return false;
    if (inside(trap, current)) {
        QQuickItem* next = current->nextItemInFocusChain(forward);
        if (inside(trap, next) && next != trap)
            return false;  // ordinary move within the dialog
    }
    // Wrap around (or enter the dialog): its first or last focusable item.
    QQuickItem* first = nullptr;
    QQuickItem* last = nullptr;
    QQuickItem* it = trap->nextItemInFocusChain(true);
    for (int guard = 0; it && inside(trap, it) && it != first && guard < 10000; ++guard) {
        if (!first)
            first = it;
        last = it;
        it = it->nextItemInFocusChain(true);
    }
    QQuickItem* target = forward ? first : last;
    if (!target)
        return true;  // nothing focusable inside: focus stays where it is
    target->forceActiveFocus(Qt::TabFocusReason);
    return true;
}

bool WindowShell::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_keyWindow && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const auto mods = key->modifiers();
        if (key->key() == Qt::Key_K && (mods & Qt::ControlModifier)) {
            // Taken before the focused element: Ctrl+K always means search.
            handleWindowKey(key->key(), static_cast<int>(mods));
            return true;
        }
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            && !(mods & (Qt::ControlModifier | Qt::AltModifier))) {
            const bool forward = key->key() == Qt::Key_Tab && !(mods & Qt::ShiftModifier);
            if (trapTab(forward))
                return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

shell::TimerInputs WindowShell::timer_inputs() const
{
    AppWindowInterface* a = m_app.data();
    if (!a)
        return {};
    return {
        .directory_layout_dirty = a->directory()->directoryLayoutDirty(),
        .directory_refresh_pending = a->directory()->directoryRefreshPending(),
        .current_page = a->navigation()->currentPage(),
        .show_account_fields = a->records()->showAccountFields(),
        .search_open = a->directory()->searchOpen(),
        .asset_details_open = a->directory()->assetDetailsOpen(),
    };
}

void WindowShell::clear_directory_layout_dirty()
{
    m_app->directory()->setDirectoryLayoutDirty(false);
}

void WindowShell::clear_directory_refresh_pending()
{
    m_app->directory()->setDirectoryRefreshPending(false);
}

void WindowShell::hide_account_fields()
{
    m_app->records()->setShowAccountFields(false);
}

void WindowShell::save_directory_layout()
{
    m_app->directory()->saveDirectoryLayout();
}

void WindowShell::refresh_asset_directory()
{
    m_app->directory()->refreshAssetDirectory();
}

void WindowShell::poll_data_changes()
{
    m_app->directory()->pollDataChanges();
}

}  // namespace pelvo
