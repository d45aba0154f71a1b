#include "main/shell/close_waits.h"

#include <QCloseEvent>
#include <QWindow>

#include "main/restore/restore_controller.h"
#include "main/window/app_window.h"
#include "main/window/joined_workers.h"
#include "main/window/status_line.h"

namespace pelvo {

namespace {

// Often enough that the window goes soon after the work; the check is cheap.
constexpr int kPollMs = 100;

}  // namespace

CloseWaits::CloseWaits(QWindow& window, AppWindowInterface& app) : QObject(&window), m_window(window), m_app(app)
{
    m_poll.setInterval(kPollMs);
    connect(&m_poll, &QTimer::timeout, this, [this] { closeWhenDone(); });
    window.installEventFilter(this);
}

bool CloseWaits::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &m_window || event->type() != QEvent::Close || !JoinedWorkers::finishing_anywhere())
        return false;
    event->ignore();
    // Shown on every page: the one the user is on may have no status line.
    show_startup_notice(m_app,
                        m_app.restore()->replacingWorkspace() ? kCloseWaitsForRestoreText : kCloseWaitsForBackupText,
                        false);
    m_poll.start();
    return true;
}

void CloseWaits::closeWhenDone()
{
    if (JoinedWorkers::finishing_anywhere())
        return;
    m_poll.stop();
    m_window.close();
}

}  // namespace pelvo
