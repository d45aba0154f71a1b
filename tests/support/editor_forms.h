#pragma once

// The server and bookmark editors, and the cell dialog, filled in as the page
// leaves them, then saved: their saves take what the controller's fields hold.

#include <QString>

#include "main/cell_edit/cell_edit_controller.h"
#include "main/servers/servers_controller.h"
#include "main/sites/sites_controller.h"

namespace pelvo::test {

// `ports` is the editor's copy, which the save leaves out.
inline void save_server_form(ServersController& s, int id, const QString& name, const QString& ip_address,
                             const QString& ports, const QString& environment, const QString& status,
                             const QString& purpose, const QString& tags)
{
    s.setEditingServerId(id);
    s.setServerName(name);
    s.setServerIpAddress(ip_address);
    s.setServerPorts(ports);
    s.setServerEnvironment(environment);
    s.setServerStatus(status);
    s.setServerPurpose(purpose);
    s.setServerTags(tags);
    s.saveServer();
}

inline void save_site_form(SitesController& s, int id, const QString& name, const QString& url,
                           const QString& environment, const QString& status, const QString& purpose,
                           const QString& tags)
{
    s.setEditingSiteId(id);
    s.setSiteName(name);
    s.setSiteUrl(url);
    s.setSiteEnvironment(environment);
    s.setSiteStatus(status);
    s.setSitePurpose(purpose);
    s.setSiteTags(tags);
    s.saveSite();
}

// The cell dialog's value typed into a server's or a bookmark's cell, then saved.
inline void save_cell(CellEditController& cell, bool site, int id, int column, const QString& value)
{
    cell.setEditCellForSite(site);
    cell.setEditCellRecordId(id);
    cell.setEditCellColumn(column);
    cell.setEditCellValue(value);
    cell.saveCell();
}

// The hide confirmation's Hide for a server or a bookmark.
inline void hide_server(ServersController& s, int id)
{
    s.setHideServerId(id);
    s.hideServer();
}

inline void hide_site(SitesController& s, int id)
{
    s.setHideSiteId(id);
    s.hideSite();
}

}  // namespace pelvo::test
