#include "main/updates/updates_controller.h"

#include "main/updates/update_settings.h"
#include "main/window/app_window.h"
#include "main/window/status_line.h"

namespace pelvo {

namespace {
constexpr std::string_view kUpdates = "Updating PELVO";
}  // namespace

UpdatesController::UpdatesController(AppWindowInterface& app) : QObject(&app), m_app(app) {}

void UpdatesController::openUpdateDialog() { setUpdateDialogOpen(true); }

void UpdatesController::cancelUpdateDownload() { m_cancel->store(true); }

void UpdatesController::checkForUpdates()
{
    if (m_app.navigation()->sampleMode() || m_updateCheckRunning)
        return;
    setUpdateCheckStatus(QString::fromUtf8(kUpdateCheckUnavailable));
}

void UpdatesController::downloadUpdate() { show_unavailable(m_app, kUpdates); }

void UpdatesController::installUpdate() { show_unavailable(m_app, kUpdates); }

void UpdatesController::saveUpdateSettings()
{
    if (m_db)
        save_update_settings(m_app, m_db->db());
}

}  // namespace pelvo
