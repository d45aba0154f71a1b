// The baseline of the start-up measurement: an empty Qt Quick Controls
// window of the program's size and style, ended after its first frame the
// way the program is. With --text it shows one line of text, which is what
// any window with text pays for its fonts.

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>

#include <cstring>

#include "main/startup/startup_trace.h"

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle("Basic");
    QQmlApplicationEngine engine;
    const bool text = argc > 1 && std::strcmp(argv[1], "--text") == 0;
    engine.loadData(text ? "import QtQuick\nimport QtQuick.Controls\n"
                           "ApplicationWindow { width: 1240; height: 800; visible: true\n"
                           "  Text { x: 20; y: 20; text: \"Servers\" } }"
                         : "import QtQuick\nimport QtQuick.Controls\n"
                           "ApplicationWindow { width: 1240; height: 800; visible: true }");
    if (engine.rootObjects().isEmpty())
        return 1;
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst());
    if (!window)
        return 1;
    QObject::connect(window, &QQuickWindow::frameSwapped, &app, [] { pelvo::tell_first_frame(); },
                     Qt::SingleShotConnection);
    QObject::connect(window, &QQuickWindow::frameSwapped, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    return QGuiApplication::exec();
}
