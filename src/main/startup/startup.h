#pragma once

#include <functional>

#include <memory>

#include "main/window/app_cells.h"
#include "main/platform/platform_services.h"
#include "main/servers/server_list_fetch.h"
#include "main/window/app_window.h"

namespace pelvo {

// Everything start-up creates and the run keeps: the shared cells and the
// window with its attached controllers. Released in reverse: the window
// first, the workspace connection last.
struct AppSession {
    AppCells cells;
    PlatformServices services;
    std::unique_ptr<AppWindowInterface> window;

    AppSession() = default;
    AppSession(const AppSession&) = delete;
    AppSession& operator=(const AppSession&) = delete;
    ~AppSession();
};

// Start-up from an open workspace to a filled window, ready to show: cells,
// window, attached controllers, restored page, preferences, lists, the first
// openPage. A failing load step returns its error; the window is then
// released unseen.
// The platform services are the system's (clipboard, browser, timers).
// What opening the workspace found is said last.
Result<std::unique_ptr<AppSession>> start_session(Workspace workspace);
// The same in parts, so that the window can load while a check of the
// workspace still runs and the server list is read beside it: the session
// without the notice (with the server list, or `Later`: loading until
// `take_early_server_list`), then the notice.
enum class ServerListTiming { Now, Later };
Result<std::unique_ptr<AppSession>> open_session(Workspace workspace, ServerListTiming servers = ServerListTiming::Now);
// The server list read early, or read now when that read cannot stand for
// the workspace; an error when the list cannot be read at all.
Status take_early_server_list(AppSession& session, std::optional<EarlyServerList> early);
// What opening the workspace found (read-only file, unreadable values, ports
// the upgrade left without a service), completed by `finishNotes` and said
// once on the status line.
void say_workspace_notes(AppSession& session, const std::function<void(WorkspaceNotes&)>& finishNotes = {});

// "appimage" for an AppImage installation, else the empty text.
std::string detect_package_format();

}  // namespace pelvo
