/*
 * Hands the edited cell, by record id, column and text, to the site list or the server list as the
 * site flag says.
 */
#include "main/cell_edit/cell_edit_controller.h"

#include "main/window/app_window.h"

namespace pelvo {

CellEditController::CellEditController(AppWindowInterface& app) : QObject(&app), m_app(app) {}

void CellEditController::saveCell()
{
    if (m_editCellForSite)
        m_app.sites()->saveSiteCell(m_editCellRecordId, m_editCellColumn, m_editCellValue);
    else
        m_app.servers()->saveServerCell(m_editCellRecordId, m_editCellColumn, m_editCellValue);
}

}  // namespace pelvo
