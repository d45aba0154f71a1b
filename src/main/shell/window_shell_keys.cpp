// The window keys: Ctrl+K and Escape, and the filter that sees Ctrl+K and
// Tab before the focused element does (and the window's close and end,
// before it goes).

#include "main/shell/window_shell.h"

#include <QKeyEvent>
#include <QQuickWindow>

#include "main/restore/restore_controller.h"
#include "main/window/app_window.h"
#include "main/window/joined_workers.h"
#include "main/window/status_line.h"

namespace pelvo {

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

bool WindowShell::eventFilter(QObject* watched, QEvent* event)
{
    // A shown window hidden (closed) ends. Seen only while the window and its
    // contents are whole: a hide sent from the window's own destructor comes
    // after its contents went, and a window not yet shown is told it is
    // hidden as it is made.
    const auto* window = qobject_cast<QQuickWindow*>(watched);
    if (watched == m_keyWindow && window && window->contentItem()) {
        if (event->type() == QEvent::Show)
            m_windowShown = true;
        if (event->type() == QEvent::Hide && m_windowShown && !m_windowEnding) {
            m_windowEnding = true;
            emit windowEndingChanged();
        }
    }
    if (watched == m_keyWindow && event->type() == QEvent::Close && m_app && JoinedWorkers::finishing_anywhere()) {
        event->ignore();
        holdClose();
        return true;
    }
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

void WindowShell::holdClose()
{
    // Shown on every page: the one the user is on may have no status line.
    show_startup_notice(*m_app,
                        m_app->restore()->replacingWorkspace() ? kCloseWaitsForRestoreText : kCloseWaitsForBackupText,
                        false);
    // Often enough that the window goes soon after the work; the check is cheap.
    if (!m_closeHeld.isActive())
        m_closeHeld.start(100);
}

void WindowShell::closeWhenDone()
{
    if (JoinedWorkers::finishing_anywhere())
        return;
    m_closeHeld.stop();
    if (auto* window = qobject_cast<QWindow*>(m_keyWindow.data()))
        window->close();
}

}  // namespace pelvo
