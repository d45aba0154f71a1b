#pragma once

// The platform services the handlers use, held together so tests can pass
// doubles.

#include <memory>

#include "main/platform/clipboard.h"
#include "main/platform/clock.h"
#include "main/platform/file_chooser.h"
#include "main/platform/url_opener.h"

namespace pelvo {

struct PlatformServices {
    std::shared_ptr<platform::Clipboard> clipboard;
    std::shared_ptr<platform::UrlOpener> browser;
    std::shared_ptr<platform::Clock> clock;
    std::shared_ptr<platform::FileChooser> files;
};

// The system clipboard, xdg-open, the event loop's timers and the toolkit's
// file dialog.
PlatformServices system_platform_services();

}  // namespace pelvo
