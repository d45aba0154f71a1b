#include "main/app.h"

#include <QGuiApplication>
#include <QMetaObject>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>

#include <malloc.h>

#include <cstdio>
#include <cstdlib>

#include <functional>
#include <memory>

#include "main/navigation/navigation_controller.h"
#include "main/startup/startup.h"
#include "main/startup/startup_trace.h"
#include "main/startup/workspace_opening.h"
#include "main/startup_guard.h"
#include "main/window/joined_workers.h"
#include "main/window/ui_posting.h"
#include "main/window/window_view.h"
#include "storage/workspace.h"
#include "storage/workspace_page.h"

namespace pelvo {

namespace {

// Tells the first frame, then runs `afterFirstFrame` (the restored page's
// lists, the notes) and tells the frame that shows the page.
void watch_first_frames(QQuickWindow& view, NavigationController& navigation, std::function<void()> afterFirstFrame,
                        bool quitWhenShown)
{
    auto connection = std::make_shared<QMetaObject::Connection>();
    auto firstTold = std::make_shared<bool>(false);
    *connection = QObject::connect(&view, &QQuickWindow::frameSwapped, &navigation, [=, &navigation] {
        if (!*firstTold) {
            *firstTold = true;
            startup_mark("first frame");
            tell_first_frame();
            QMetaObject::invokeMethod(&navigation, afterFirstFrame, Qt::QueuedConnection);
            if (navigation.pageLoading())
                return;
        }
        if (navigation.pageLoading())
            return;
        QObject::disconnect(*connection);
        startup_mark("page shown");
        tell_page_shown();
        // The parts that frame could not show are made next.
        QMetaObject::invokeMethod(
            &navigation, [&navigation] { navigation.setStartupFramePending(false); }, Qt::QueuedConnection);
        if (quitWhenShown)
            QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
    });
}

}  // namespace

int run_app(int argc, char** argv)
{
    startup_mark("main");
    // The program takes no command-line options: the toolkit gets the
    // program name only, so no argument can change its platform, style or
    // plugins. It keeps a reference to the count for its whole life.
    int toolkit_argc = argc > 0 ? 1 : 0;
    char* toolkit_argv[] = {argc > 0 ? argv[0] : nullptr, nullptr};
    // QML compiled after 1000 calls, not 3, unless the user says: first frame and peak within the bench's noise.
    if (!qEnvironmentVariableIsSet("QV4_JIT_CALL_THRESHOLD") && !qEnvironmentVariableIsSet("QV4_FORCE_INTERPRETER"))
        qputenv("QV4_JIT_CALL_THRESHOLD", QByteArrayLiteral("1000"));
    auto dir = choose_data_directory(process_environment());
    if (!dir) {
        StartupGuard::report(dir.error().debug());
        return 1;
    }
    // The workspace opens (created, upgraded) while the toolkit starts and
    // reads the window's modules; the session takes it over once both are
    // done. The check of its stored values runs beside the session and the
    // window's loading, and is said with the other notes.
    WorkspaceOpening opening(*dir);

    std::unique_ptr<QGuiApplication> app;
    std::unique_ptr<AppSession> session;
    std::unique_ptr<QQmlApplicationEngine> engine;
    {
        // A toolkit failure lets the workspace finish opening: its file is
        // never left halfway through an upgrade.
        StartupGuard guard([&opening] { opening.wait(); });
        app = std::make_unique<QGuiApplication>(toolkit_argc, toolkit_argv);
        QGuiApplication::setApplicationName("pelvo");
        QGuiApplication::setApplicationDisplayName("PELVO - IT Resource Workspace");
        QQuickStyle::setStyle("Basic");
        startup_mark("toolkit");
        engine = std::make_unique<QQmlApplicationEngine>();
        preload_app_window(*engine);
        startup_mark("engine");

        auto workspace = opening.workspace();
        if (!workspace) {
            StartupGuard::report(workspace.error().debug());
            return 1;
        }
        startup_mark("workspace opened");
        // The window's types are read before the session starts: the loading
        // thread stops at each module it imports until this thread answers,
        // which a thread busy with the session does not. The server list is
        // read beside it and is ready by the time the session takes it.
        await_app_window_types(*engine);
        startup_mark("window types read");
        // The restored page's own types are read while the session starts
        // and the window is made around the page.
        const int page = read_workspace_page(workspace->db());
        preload_page(*engine, page);
        auto started = open_session(std::move(*workspace), [&opening] { return opening.serverList(); }, page);
        if (!started) {
            StartupGuard::report(started.error().debug());
            return 1;
        }
        session = std::move(*started);
        startup_mark("session");
        // Until the restored page has shown, the window makes only what its
        // first frame shows (a page's parts below its view wait).
        session->window->navigation()->setStartupFramePending(true);
        QQuickWindow* view = load_app_window(*engine, *session->window);
        if (!view) {
            StartupGuard::report("Toolkit(\"the main window could not be created\")");
            return 1;
        }
        startup_mark("window loaded");
        // With the trim after the lists below: 2-3 MiB less peak where a page reads lists after the first frame.
        malloc_trim(0);
        view->show();
        // The first frame shows the window; a restored page that reads lists
        // of its own reads them right after it and shows in a later frame.
        // Start-up measurements run the program until that page has shown.
        // The check of stored values starts once the page's lists are read:
        // it reads the whole workspace and slowed the window's making when
        // it ran beside it. What it found is said with the other notes,
        // once, when it is done: after the restored page's lists (whose
        // errors it would otherwise hide), without the window waiting.
        watch_first_frames(*view, *session->window->navigation(),
                           [&session, &opening] {
                               const auto listsRead = [&session, &opening] {
                                   // Measured with the trim above; no time cost.
                                   malloc_trim(0);
                                   // Run on the reader's thread; the notes are
                                   // said on this one. The reader is done before
                                   // the session goes (finishReading below).
                                   opening.startCheck([&session, &opening,
                                                       weak = downgrade_app_window(*session->window)] {
                                       post_to_window(weak, [&session, &opening](AppWindowInterface& w) {
                                           say_workspace_notes(*session, [&opening](WorkspaceNotes& notes) {
                                               note_stored_values(notes, opening.storedValues());
                                           });
                                           // After the check, which read beside it.
                                           w.navigation()->readInventoryAhead();
                                       });
                                   });
                               };
                               // The page's lists may come from a worker
                               // later, which waits out another program's lock.
                               if (!session->window->navigation()->finishPageLoad(listsRead))
                                   listsRead();
                           },
                           qEnvironmentVariableIsSet("PELVO_EXIT_AFTER_FIRST_FRAME"));
    }
    const int rc = QGuiApplication::exec();
    // Closing needs no save: every change was committed when made. The
    // check's notes are not said any more.
    opening.finishReading();
    startup_mark("event loop left");
    // The window and its controllers are never torn down: Qt 6.4 tears some
    // of its own items down in an order it does not survive (the file
    // dialog's, after it was used), and nothing the window holds needs its
    // end. What must finish does (a backup the user asked for, a restore's
    // replacement of the file), the other workers stop; the connections have
    // no transaction open.
    JoinedWorkers::stop_and_join_every();
    startup_mark("closed");
    std::fflush(nullptr);
    std::_Exit(rc == 0 ? 0 : 1);
}

}  // namespace pelvo
