// The toolkit side of the shell's timers: one QTimer per timer of the
// engine, and the engine's view of the window.

#include "main/shell/window_shell.h"

#include <QTimer>

#include "main/restore/restore_controller.h"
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

}  // namespace

// One toolkit timer per shell timer; every change of a running condition
// re-evaluates them.
void WindowShell::startTimers()
{
    AppWindowInterface* a = m_app;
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
        .search_open = a->search()->searchOpen(),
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

namespace {

// The restore's worker holds the workspace file's lock while it writes; a
// read or write of the window's would stall the window until it lets go.
bool workspace_being_replaced(AppWindowInterface* app)
{
    return app->restore() && app->restore()->replacingWorkspace();
}

}  // namespace

void WindowShell::save_directory_layout()
{
    if (!workspace_being_replaced(m_app))
        m_app->directory()->saveDirectoryLayout();
}

void WindowShell::refresh_asset_directory()
{
    if (!workspace_being_replaced(m_app))
        m_app->directory()->refreshOnTick();
}

void WindowShell::poll_data_changes()
{
    if (workspace_being_replaced(m_app))
        return;
    m_app->directory()->pollDataChanges();
    // A search or filter another program's lock refused shows once it goes.
    m_app->servers()->refreshWaitingView();
    m_app->sites()->refreshWaitingView();
    m_app->records()->refreshWaitingView();
    m_app->work()->refreshWaitingView();
    m_app->map()->refreshWaitingView();
    m_app->discovery()->refreshWaitingView();
}

}  // namespace pelvo
