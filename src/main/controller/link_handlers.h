#pragma once

// Opening documentation links in the browser.

#include "main/controller/platform_services.h"

namespace pelvo {

class AppWindowInterface;

// open-documentation: a checked documentation link; errors on the status line.
void install_open_documentation_handler(AppWindowInterface& window, const PlatformServices& services);

}  // namespace pelvo
