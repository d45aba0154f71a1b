#include "main/app.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>

#include "main/startup/startup.h"
#include "main/startup_guard.h"
#include "main/window/window_view.h"
#include "storage/workspace.h"

namespace pelvo {

int run_app(int argc, char** argv)
{
    auto workspace = open_workspace();
    if (!workspace) {
        StartupGuard::report(workspace.error().debug());
        return 1;
    }

    std::unique_ptr<QGuiApplication> app;
    std::unique_ptr<AppSession> session;
    std::unique_ptr<QQmlApplicationEngine> engine;
    {
        StartupGuard guard;
        app = std::make_unique<QGuiApplication>(argc, argv);
        QGuiApplication::setApplicationName("pelvo");
        QGuiApplication::setApplicationDisplayName("PELVO - IT Resource Workspace");
        QQuickStyle::setStyle("Basic");

        auto started = start_session(std::move(*workspace));
        if (!started) {
            StartupGuard::report(started.error().debug());
            return 1;
        }
        session = std::move(*started);

        engine = std::make_unique<QQmlApplicationEngine>();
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
