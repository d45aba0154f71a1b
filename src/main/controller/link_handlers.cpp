#include "main/controller/link_handlers.h"

#include "main/controller/links.h"
#include "main/controller/qt_text.h"
#include "main/controller/status_line.h"
#include "main/ports/endpoint_rows.h"
#include "main/window/app_window.h"
#include "workspace/asset_context.h"

namespace pelvo {

void install_open_documentation_handler(AppWindowInterface& window, const PlatformServices& services)
{
    window.onOpenDocumentation(guarded(downgrade_app_window(window), [services](AppWindowInterface& w,
                                                                               const QString& url) {
        std::string text = to_utf8(url);
        if (auto valid = validate_documentation_url(text); !valid) {
            show_error_status(w, valid.error());
            return;
        }
        if (auto opened = services.browser->open(text); !opened)
            show_error_status(w, AppError::refused("Could not open documentation: " + opened.error()));
    }));
}

void install_open_endpoint_handler(AppWindowInterface& window, const PlatformServices& services)
{
    window.ports()->onOpenEndpoint(guarded(downgrade_app_window(window), [services](AppWindowInterface& w,
                                                                                   const QString& address,
                                                                                   const QString& protocol) {
        // Only an address whose host is a plain IP address or host name is
        // handed to the browser.
        auto url = endpoint_open_url(to_utf8(protocol), to_utf8(address));
        if (!url) {
            const bool unsafe = url.error() == EndpointOpenRefusal::UnsafeHost;
            const QString text = QString::fromUtf8(unsafe ? kUnsafeHostForBrowser : kEndpointNotWeb);
            w.ports()->setPortsDialogMessage(text);
            if (unsafe) {
                w.status()->setStatusMessage(text);
                w.status()->setStatusIsError(true);
            }
            return;
        }
        if (auto opened = services.browser->open(*url); !opened) {
            w.ports()->setPortsDialogMessage(to_qstring("Could not open " + *url + ": " + opened.error()));
            return;
        }
        w.ports()->setPortsDialogMessage(QString::fromUtf8(kEndpointOpened));
    }));
}

}  // namespace pelvo
