#pragma once

#include <QPointer>
#include <QThread>

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "main/window/app_window_interface.h"

namespace pelvo {

// A weak handle on the window that also records the thread that made it.
// Upgrading gives nothing on another thread or once the window is gone.
class WeakWindow {
public:
    WeakWindow() = default;
    explicit WeakWindow(AppWindowInterface* window) : m_window(window), m_thread(QThread::currentThread()) {}

    [[nodiscard]] AppWindowInterface* upgrade() const
    {
        if (QThread::currentThread() != m_thread)
            return nullptr;
        return m_window.data();
    }
    [[nodiscard]] QThread* thread() const { return m_thread; }

private:
    QPointer<AppWindowInterface> m_window;
    QThread* m_thread = nullptr;
};

inline WeakWindow downgrade_app_window(AppWindowInterface& window) { return WeakWindow(&window); }

// Wraps a handler body so that it runs only on the thread that built it and
// only while the window lives: guarded(weak, [](AppWindowInterface& w, int page) {...}).
template <class Body>
auto guarded(WeakWindow weak, Body body)
{
    return [weak = std::move(weak), body = std::move(body)](auto&&... args) {
        if (auto* window = weak.upgrade())
            body(*window, std::forward<decltype(args)>(args)...);
    };
}

// Creates the C++ side of the window with its starting values; nothing is
// attached to a workspace yet.
std::unique_ptr<AppWindowInterface> new_app_window();

}  // namespace pelvo
