/*
 * Installs the window's handler for opening documentation. The URL must pass validation before it
 * goes to the browser, and a failure of either step ends as an error on the status line.
 */
#include "main/controller/link_handlers.h"

#include "main/controller/links.h"
#include "main/controller/qt_text.h"
#include "main/controller/status_line.h"
#include "main/window/app_window.h"
#include "storage/asset_context.h"

namespace pelvo {

void install_open_documentation_handler(AppWindowInterface& window, const PlatformServices& services)
{
    // The lambda holds its own copy of services, so the caller's object need not outlive this
    // call.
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

}  // namespace pelvo
