#pragma once

namespace pelvo {

class AppWindowInterface;

// The rules the window keeps by itself, installed once at construction:
// the handlers of the callbacks the window handles (reset-endpoint-form,
// open-server-import) and the watchers whose effects are plain property
// writes (port check permission, directory layout dirty flag).
void install_window_rules(AppWindowInterface& window);

// Opens the table import dialog for servers (false) or web bookmarks (true)
// with the defaults of that kind. The chosen file path stays as it was.
void open_table_import(AppWindowInterface& window, bool sites);

}  // namespace pelvo
