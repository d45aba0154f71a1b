#include "main/app.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>

#include <future>

#include "main/startup/startup.h"
#include "main/startup_guard.h"
#include "main/window/window_view.h"
#include "storage/workspace.h"

namespace pelvo {

int run_app(int argc, char** argv)
{
    auto dir = choose_data_directory(process_environment());
    if (!dir) {
        StartupGuard::report(dir.error().debug());
        return 1;
    }
    // The workspace opens (created, upgraded) on a thread of its own while
    // the toolkit starts and reads the window's modules; the session takes
    // it over once both are done. The check of its stored values then runs
    // beside the session's reading and is said with the other notes.
    std::future<Result<Workspace>> opening = std::async(
        std::launch::async, [path = *dir] { return open_workspace_in(path, ValueCheck::Later); });
    std::future<StoredValueCheck> checking;

    std::unique_ptr<QGuiApplication> app;
    std::unique_ptr<AppSession> session;
    std::unique_ptr<QQmlApplicationEngine> engine;
    {
        // A toolkit failure lets the workspace finish opening: its file is
        // never left halfway through an upgrade.
        StartupGuard guard([&opening] { opening.wait(); });
        app = std::make_unique<QGuiApplication>(argc, argv);
        QGuiApplication::setApplicationName("pelvo");
        QGuiApplication::setApplicationDisplayName("PELVO - IT Resource Workspace");
        QQuickStyle::setStyle("Basic");
        engine = std::make_unique<QQmlApplicationEngine>();
        preload_app_window(*engine);

        auto workspace = opening.get();
        if (!workspace) {
            StartupGuard::report(workspace.error().debug());
            return 1;
        }
        if (workspace->path)
            checking = std::async(std::launch::async, [file = *workspace->path] { return check_stored_values(file); });
        auto started = start_session(std::move(*workspace), [&checking](WorkspaceNotes& notes) {
            if (checking.valid())
                note_stored_values(notes, checking.get());
        });
        if (!started) {
            StartupGuard::report(started.error().debug());
            return 1;
        }
        session = std::move(*started);

        QQuickWindow* view = load_app_window(*engine, *session->window);
        if (!view) {
            StartupGuard::report("Toolkit(\"the main window could not be created\")");
            return 1;
        }
        view->show();
        // Start-up measurements run the program until its first frame.
        if (qEnvironmentVariableIsSet("PELVO_EXIT_AFTER_FIRST_FRAME"))
            QObject::connect(view, &QQuickWindow::frameSwapped, app.get(), &QCoreApplication::quit,
                             Qt::QueuedConnection);
    }
    const int rc = QGuiApplication::exec();
    // Closing needs no save: every change was committed when made.
    engine.reset();
    session.reset();
    return rc == 0 ? 0 : 1;
}

}  // namespace pelvo
