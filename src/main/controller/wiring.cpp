/*
 * Holds wiring groups that start-up calls to attach the window's controllers to the workspace and
 * to install the update handlers. Values needed beyond a group's own call, such as the cancel
 * flag, go into WiringShared as shared pointers. The two update groups return an empty timer
 * pointer, which the session stores as it is.
 */
#include "main/controller/wiring.h"

#include <cstdlib>

#include "main/controller/copy_handlers.h"
#include "main/controller/link_handlers.h"
#include "main/controller/navigation.h"
#include "main/controller/update_settings.h"
#include "main/window/app_window.h"

namespace pelvo {

void wire_record_callbacks(AppWindowInterface& window, const AppCells& cells, const PlatformServices& services,
                           WiringShared& /*shared*/)
{
    window.records()->attach(cells.workspace, services);
}

void wire_map_callbacks(AppWindowInterface& /*window*/, const AppCells& /*cells*/, WiringShared& shared)
{
    shared.map_focus_number = std::make_shared<int>(0);
}

void init_workspace_page(AppWindowInterface& window, const AppCells& cells, const PlatformServices& services)
{
    window.directory()->attach(cells.workspace, services);
}

void wire_backup_and_handover_callbacks(AppWindowInterface& window, const AppCells& cells)
{
    window.handover()->attach(cells.workspace, window.fileChooser());
    window.restore()->attach(cells.workspace, window.fileChooser());
    // A running port check or discovery commits from its worker thread; a
    // restore must not land underneath it.
    window.restore()->setWorkersBusy([weak = downgrade_app_window(window)] {
        auto* w = weak.upgrade();
        return w != nullptr && (w->portCheck()->portCheckRunning() || w->discovery()->discoveryRunning());
    });
}

void wire_host_collection_callbacks(AppWindowInterface& /*window*/, const AppCells& /*cells*/) {}

void wire_ports_dialog_callbacks(AppWindowInterface& window, const AppCells& cells, const PlatformServices& services)
{
    window.ports()->attach(cells.workspace, services);
}

std::unique_ptr<QTimer> check_for_updates(AppWindowInterface& window, const AppCells& cells)
{
    // The stored values reach the window before the save handler is installed, so filling the
    // switches can't trigger a save.
    load_update_settings(window, cells.workspace->db());
    install_update_settings_handlers(window, cells.workspace);
    return {};
}

std::unique_ptr<QTimer> wire_update_callbacks(AppWindowInterface& window, const AppCells& /*cells*/,
                                              WiringShared& shared)
{
    window.updates()->setUpdatePackageIsAppimage(detect_package_format() == "appimage");
    shared.update_cancel = std::make_shared<UpdateCancelFlag>(false);
    install_update_dialog_opener(window);
    // Captures the flag, not the window, so it needs no window guard and keeps the flag alive as
    // long as the handler exists.
    window.updates()->onCancelUpdateDownload([flag = shared.update_cancel] { flag->store(true); });
    // The 200 ms install poll starts with the download machinery.
    return {};
}

// The AppImage runtime sets APPIMAGE to the path of the image; an unset and an empty variable both
// give the empty text.
std::string detect_package_format()
{
    const char* appimage = std::getenv("APPIMAGE");
    return appimage && *appimage ? "appimage" : "";
}

}  // namespace pelvo
