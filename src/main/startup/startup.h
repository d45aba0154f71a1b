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
// The same in two parts, so that the window can load while a check of the
// workspace still runs: the session without the notice, then the notice.
// `earlyServerList`, when given, hands over the server list read beside the
// session; it is asked for once the session's other lists are loaded. The
// restored page may be left loading: `finishPageLoad` on the navigation
// reads its lists, maybe on a worker (start_session starts it at once).
// `page` is the stored page (read_workspace_page) when the caller has read
// it already.
using EarlyServerListSource = std::function<std::optional<EarlyServerList>()>;
Result<std::unique_ptr<AppSession>> open_session(Workspace workspace, const EarlyServerListSource& earlyServerList = {},
                                                 std::optional<int> page = std::nullopt);
// What opening the workspace found (read-only file, unreadable values, ports
// the upgrade left without a service), completed by `finishNotes` and said
// once on the status line.
void say_workspace_notes(AppSession& session, const std::function<void(WorkspaceNotes&)>& finishNotes = {});


}  // namespace pelvo
