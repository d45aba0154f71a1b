#pragma once

// The web-bookmark list in the window and the handlers of its page, editor,
// hide confirmation and cell editor.

#include <memory>

#include "main/controller/site_list.h"
#include "main/controller/workspace_cells.h"

struct sqlite3;

namespace pelvo {

class AppWindowInterface;

using SiteListStateCell = std::shared_ptr<SiteListState>;

// Loads the sites again and hands the window new rows and counts; on a
// failed load the window keeps what it showed.
Status refresh_site_list(AppWindowInterface& window, sqlite3* db, const SiteListState& state);

// save-site, hide-site, restore-site, save-site-cell, search-sites,
// sort-sites, set-show-hidden-sites.
void install_site_handlers(AppWindowInterface& window, WorkspaceDb db, SiteListStateCell state);

}  // namespace pelvo
