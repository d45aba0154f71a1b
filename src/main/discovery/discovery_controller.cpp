#include "main/discovery/discovery_controller.h"

#include "main/window/app_window.h"
#include "main/window/status_line.h"

namespace pelvo {

DiscoveryController::DiscoveryController(AppWindowInterface& app) : QObject(&app), m_app(app) {}

void DiscoveryController::refreshDiscovery() { show_unavailable(m_app, "Discovery"); }

}  // namespace pelvo
