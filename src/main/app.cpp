#include "main/app.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QUrl>

#include "main/qml_types.h"
#include "main/startup_guard.h"
#include "main/window/app_window.h"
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
    std::unique_ptr<AppWindowInterface> window;
    std::unique_ptr<QQmlApplicationEngine> engine;
    {
        StartupGuard guard;
        app = std::make_unique<QGuiApplication>(argc, argv);
        QGuiApplication::setApplicationName("pelvo");
        QGuiApplication::setApplicationDisplayName("PELVO - IT Resource Workspace");
        QQuickStyle::setStyle("Basic");
        register_qml_types();
        window = new_app_window();
        engine = std::make_unique<QQmlApplicationEngine>();
        engine->addImportPath("qrc:/qt/qml");
        engine->setInitialProperties({{"app", QVariant::fromValue(window.get())}});
        engine->load(QUrl("qrc:/qt/qml/Pelvo/shell/AppWindow.qml"));
        if (engine->rootObjects().isEmpty()) {
            StartupGuard::report("Toolkit(\"the main window could not be created\")");
            return 1;
        }
        if (auto* view = qobject_cast<QQuickWindow*>(engine->rootObjects().constFirst()))
            view->show();
    }
    int rc = QGuiApplication::exec();
    engine.reset();
    window.reset();
    return rc == 0 ? 0 : 1;
}

}  // namespace pelvo
