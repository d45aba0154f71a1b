#include "main/window/ui_posting.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace pelvo {

void post_to_window(const WeakWindow& window, std::function<void(AppWindowInterface&)> closure)
{
    // The application object lives on the UI thread for the whole run; the
    // closure checks the window itself once it runs there.
    auto* loop = QCoreApplication::instance();
    if (!loop)
        return;
    QMetaObject::invokeMethod(
        loop,
        [window, closure = std::move(closure)] {
            if (auto* w = window.upgrade())
                closure(*w);
        },
        Qt::QueuedConnection);
}

}  // namespace pelvo
