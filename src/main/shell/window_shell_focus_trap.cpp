// Tab and Shift+Tab cycling inside the top whole-window dialog.

#include "main/shell/window_shell.h"

#include <QQuickWindow>

namespace pelvo {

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
        if (inside(trap, next) && next != trap) {
            // An item Tab does not reach (a dialog's card holding the
            // keyboard) is not left by Qt's own Tab either: moved from here.
            if (!current->activeFocusOnTab()) {
                next->forceActiveFocus(Qt::TabFocusReason);
                return true;
            }
            return false;  // ordinary move within the dialog
        }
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

}  // namespace pelvo
