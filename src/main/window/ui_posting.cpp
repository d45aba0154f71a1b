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

void apply_discovery_progress(AppWindowInterface& window, const std::string& text, std::uint8_t percent)
{
    auto* discovery = window.discovery();
    discovery->setDiscoveryProgress(percent);
    discovery->setDiscoveryStatusMessage(QString::fromStdString(text));
}

void post_discovery_progress(const WeakWindow& window, std::string text, std::uint8_t percent)
{
    post_to_window(window, [text = std::move(text), percent](AppWindowInterface& w) {
        apply_discovery_progress(w, text, percent);
    });
}

}  // namespace pelvo
