#include "main/app.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QUrl>

#include "main/controller/startup.h"
#include "main/qml_types.h"
#include "main/startup_guard.h"
#include "storage/workspace.h"

namespace pelvo {

namespace {

constexpr const char* kWindowUrl = "qrc:/qt/qml/Pelvo/shell/AppWindow.qml";

// Loads AppWindow.qml with the session's window interface as its `app`.
// Null when the component or its window cannot be created.
QQuickWindow* load_window(QQmlApplicationEngine& engine, AppWindowInterface& window)
{
    engine.addImportPath("qrc:/qt/qml");
    engine.setInitialProperties({{"app", QVariant::fromValue(&window)}});
    engine.load(QUrl(kWindowUrl));
    if (engine.rootObjects().isEmpty())
        return nullptr;
    return qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst());
}

}  // namespace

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
        register_qml_types();

        auto started = start_session(std::move(*workspace));
        if (!started) {
            StartupGuard::report(started.error().debug());
            return 1;
        }
        session = std::move(*started);

        engine = std::make_unique<QQmlApplicationEngine>();
        QQuickWindow* view = load_window(*engine, *session->window);
        if (!view) {
            StartupGuard::report("Toolkit(\"the main window could not be created\")");
            return 1;
        }
        view->show();
    }
    const int rc = QGuiApplication::exec();
    // Closing needs no save: every change was committed when made.
    engine.reset();
    session.reset();
    return rc == 0 ? 0 : 1;
}

}  // namespace pelvo
