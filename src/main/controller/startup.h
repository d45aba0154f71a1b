#pragma once

#include <QTimer>

#include <memory>

#include "main/controller/cells.h"
#include "main/controller/wiring.h"
#include "main/window/app_window.h"

namespace pelvo {

// Everything start-up creates and the run keeps: the shared cells, the
// window with its installed handlers, the wiring groups' shared values and
// the two repeating update timers. Released in reverse: timers first, the
// workspace connection last.
struct AppSession {
    AppCells cells;
    PlatformServices services;
    std::unique_ptr<AppWindowInterface> window;
    WiringShared shared;
    std::unique_ptr<QTimer> update_poll;
    std::unique_ptr<QTimer> install_poll;

    AppSession() = default;
    AppSession(const AppSession&) = delete;
    AppSession& operator=(const AppSession&) = delete;
    ~AppSession();
};

// Start-up from an open workspace to a filled window, ready to show: cells,
// window, wiring, restored page, preferences, lists, handlers, the first
// open-page, update start-up. A failing load step returns its error; the
// window is then released unseen.
// Platform services default to the system's (clipboard, browser, timers).
Result<std::unique_ptr<AppSession>> start_session(Workspace workspace, PlatformServices services);
Result<std::unique_ptr<AppSession>> start_session(Workspace workspace);

}  // namespace pelvo
