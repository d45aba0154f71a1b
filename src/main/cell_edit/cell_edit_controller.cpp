#include "main/cell_edit/cell_edit_controller.h"

#include "main/window/app_window.h"

namespace pelvo {

CellEditController::CellEditController(AppWindowInterface& app) : QObject(&app), m_app(app) {}

void CellEditController::saveServerCell(int serverId, int column, const QString& value)
{
    m_app.servers()->saveServerCell(serverId, column, value);
}

void CellEditController::saveSiteCell(int siteId, int column, const QString& value)
{
    m_app.sites()->saveSiteCell(siteId, column, value);
}

}  // namespace pelvo
