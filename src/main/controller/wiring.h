#pragma once

#include <QTimer>

#include <atomic>
#include <memory>
#include <string>

#include "main/controller/cells.h"
#include "main/controller/platform_services.h"
#include "main/controller/ui_posting.h"

namespace pelvo {

class AppWindowInterface;

// Shared between the UI thread, which sets it, and a worker, which polls it.
using UpdateCancelFlag = std::atomic<bool>;

// Values the wiring groups create and their handlers share.
struct WiringShared {
    std::shared_ptr<int> map_focus_number;                   // map
    std::shared_ptr<UpdateCancelFlag> update_cancel;         // updates
};

// The wiring groups, in the order start-up runs them. Each installs the
// handlers of its callbacks once; handlers of subsystems not built yet are
// added to their group when they land.
void wire_record_callbacks(AppWindowInterface& window, const AppCells& cells, const PlatformServices& services,
                           WiringShared& shared);
void wire_map_callbacks(AppWindowInterface& window, const AppCells& cells, WiringShared& shared);
// wire_sort_table_callback: main/controller/grid_sort_handler.h
void init_workspace_page(AppWindowInterface& window, const AppCells& cells, const PlatformServices& services);
// Attaches the handover and backup controllers to the workspace and the
// window's file chooser, with the workers' busy check for a restore.
void wire_backup_and_handover_callbacks(AppWindowInterface& window, const AppCells& cells);
void wire_host_collection_callbacks(AppWindowInterface& window, const AppCells& cells);
void wire_ports_dialog_callbacks(AppWindowInterface& window, const AppCells& cells, const PlatformServices& services);
// The two update groups return their repeating timer (none until the update
// machinery exists); start-up keeps it until shutdown.
std::unique_ptr<QTimer> check_for_updates(AppWindowInterface& window, const AppCells& cells);
std::unique_ptr<QTimer> wire_update_callbacks(AppWindowInterface& window, const AppCells& cells, WiringShared& shared);

// "appimage" for an AppImage installation, else the empty text.
std::string detect_package_format();

}  // namespace pelvo
