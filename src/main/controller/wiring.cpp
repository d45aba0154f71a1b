#include "main/controller/wiring.h"

#include <cstdlib>

#include "main/controller/copy_handlers.h"
#include "main/controller/link_handlers.h"
#include "main/controller/navigation.h"
#include "main/ports/view_record_handler.h"
#include "main/window/app_window.h"

namespace pelvo {

void wire_record_callbacks(AppWindowInterface& window, const AppCells& cells, const PlatformServices& services,
                           WiringShared& shared)
{
    install_view_record_handler(window, cells.workspace);
    // No secret store on this platform: saved accounts cannot be added.
    window.records()->setCredentialStorageAvailable(false);
    shared.relock_timer = std::make_shared<RelockTimer>(window, services.clock);
    install_copy_credential_handler(window, services);
}

void wire_map_callbacks(AppWindowInterface& /*window*/, const AppCells& /*cells*/, WiringShared& shared)
{
    shared.map_focus_number = std::make_shared<int>(0);
}

void init_workspace_page(AppWindowInterface& window, const AppCells& /*cells*/)
{
    install_workspace_navigation(window);
}

void wire_backup_and_handover_callbacks(AppWindowInterface& /*window*/, const AppCells& /*cells*/) {}

void wire_port_check_callbacks(AppWindowInterface& window, const AppCells& /*cells*/, WiringShared& shared)
{
    shared.port_check_stop = std::make_shared<PortCheckStopFlag>(false);
    // Holds only the flag: safe from any thread, at any time.
    window.portCheck()->onStopPortCheck([flag = shared.port_check_stop] { flag->store(true); });
}

void wire_host_collection_callbacks(AppWindowInterface& /*window*/, const AppCells& /*cells*/) {}

void wire_ports_dialog_callbacks(AppWindowInterface& window, const AppCells& cells, const PlatformServices& services)
{
    window.ports()->attach(cells.workspace, services);
}

std::unique_ptr<QTimer> check_for_updates(AppWindowInterface& /*window*/, const AppCells& /*cells*/) { return {}; }

std::unique_ptr<QTimer> wire_update_callbacks(AppWindowInterface& window, const AppCells& /*cells*/,
                                              WiringShared& shared)
{
    window.updates()->setUpdatePackageIsAppimage(detect_package_format() == "appimage");
    shared.update_cancel = std::make_shared<UpdateCancelFlag>(false);
    install_update_dialog_opener(window);
    window.updates()->onCancelUpdateDownload([flag = shared.update_cancel] { flag->store(true); });
    // The 200 ms install poll starts with the download machinery.
    return {};
}

std::string detect_package_format()
{
    const char* appimage = std::getenv("APPIMAGE");
    return appimage && *appimage ? "appimage" : "";
}

}  // namespace pelvo
