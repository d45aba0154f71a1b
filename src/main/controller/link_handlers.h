#pragma once

// Opening documentation links and web endpoints in the browser.

#include "main/controller/platform_services.h"

namespace pelvo {

class AppWindowInterface;

// open-documentation: a checked documentation link; errors on the status line.
void install_open_documentation_handler(AppWindowInterface& window, const PlatformServices& services);
// open-endpoint (installed with the ports dialog): http and https endpoints;
// messages in the ports dialog.
void install_open_endpoint_handler(AppWindowInterface& window, const PlatformServices& services);

}  // namespace pelvo
