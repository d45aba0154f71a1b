#include "main/updates/updates_controller.h"

#include "main/controller/status_line.h"
#include "main/window/app_window.h"

namespace pelvo {

namespace {
constexpr std::string_view kUpdates = "Updating PELVO";
}  // namespace

UpdatesController::UpdatesController(AppWindowInterface& app) : QObject(&app), m_app(app) {}

void UpdatesController::openUpdateDialog() { setUpdateDialogOpen(true); }

void UpdatesController::cancelUpdateDownload() { m_cancel->store(true); }

void UpdatesController::checkForUpdates() { show_unavailable(m_app, kUpdates); }

void UpdatesController::downloadUpdate() { show_unavailable(m_app, kUpdates); }

void UpdatesController::installUpdate() { show_unavailable(m_app, kUpdates); }

void UpdatesController::saveUpdateSettings() { show_unavailable(m_app, kUpdates); }

}  // namespace pelvo
