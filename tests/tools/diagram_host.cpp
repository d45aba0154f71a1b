// The connection diagram alone in a window, on the sample workspace, for
// trying it by hand or under Xvfb before the map page hosts it. The
// environment sets what it shows:
//   DIAGRAM_HOST_EXTRA_SERVERS  servers added to the sample (default 0;
//                               150 makes the grouped overview and pages)
//   DIAGRAM_HOST_THEME          the colour theme, 0 to 4 (default 0)
// Built, not installed; no test runs it.

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QQuickWindow>

#include <cstdio>
#include <memory>
#include <string>

#include "main/map/map_controller.h"
#include "main/shell/window_shell.h"
#include "main/window/app_window.h"
#include "storage/sqlite.h"
#include "storage/workspace.h"
#include "topology/demo_seed.h"
#include "workspace/calendar_clock.h"

namespace {

// The three required properties must be given when the window is created, or creation fails. The
// diagram's box follows the window: at 1240 by 800 it is 1032 by 696.
constexpr const char* kHost = R"(
import QtQuick
import QtQuick.Window
import Pelvo

Window {
    id: win
    required property AppWindowInterface app
    required property WindowShell shell
    required property int themeIndex
    title: "pelvo diagram"
    width: 1240
    height: 800
    visible: true
    color: Theme.windowBackground
    Component.onCompleted: Theme.themeIndex = themeIndex

    Row {
        x: Theme.pageLeft
        y: 80 - 46
        spacing: 8
        ThemedButton {
            text: "More options"
            checkable: true
            checked: win.app.map.pageState.moreOptionsOpen
            onClicked: win.app.map.pageState.moreOptionsOpen = checked
        }
        ThemedButton {
            text: "All links"
            checkable: true
            checked: win.app.map.pageState.showAllLinks
            onClicked: win.app.map.pageState.showAllLinks = checked
        }
        PlainText {
            height: 36
            verticalAlignment: Text.AlignVCenter
            text: win.app.map.pageState.selectedMapKey === "" ? "Nothing selected"
                  : "Selected " + win.app.map.pageState.selectedMapKey
        }
    }

    Item {
        x: Theme.pageLeft
        y: 80
        width: win.width - 208
        height: win.height - 104
        ConnectionDiagram {
            app: win.app
            shell: win.shell
        }
    }
}
)";

// An unset or empty variable gives the fallback, while text that does not start with a number
// gives 0 through atoi.
int env_int(const char* name, int fallback)
{
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName("pelvo");
    // The style has to be chosen before any QML that uses Qt Quick Controls is loaded.
    QQuickStyle::setStyle("Basic");

    auto opened = pelvo::open_demo_database();
    if (!opened) {
        std::fprintf(stderr, "%s\n", opened.error().debug().c_str());
        return 1;
    }
    auto workspace = std::make_shared<pelvo::Workspace>(std::move(*opened));
    pelvo::SystemCalendarClock clock;
    if (auto seeded = pelvo::seed_demo_workspace(workspace->db(), clock); !seeded) {
        std::fprintf(stderr, "%s\n", seeded.error().debug().c_str());
        return 1;
    }
    const int extra = env_int("DIAGRAM_HOST_EXTRA_SERVERS", 0);
    // The query below yields its first row before it tests the limit, so without this check a
    // count of 0 would still add one server.
    if (extra > 0) {
        // One statement inserts all the rows, with i counting from 1 to the given number. Division
        // and remainder spread the addresses over blocks of 250: i = 249 gives block 0 and last
        // part 250, and i = 250 moves on to block 1 and last part 1. The last part therefore stays
        // within 1 to 250.
        auto added = pelvo::db::execute(
            workspace->db(),
            "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < ?1) "
            "INSERT INTO server_records(name, purpose, ip_address, ports, position) "
            "SELECT printf('node-%03d', i), 'batch worker', '10.9.' || (i / 250) || '.' || (i % 250 + 1), '22', "
            "1000 + i FROM c",
            extra);
        if (!added) {
            std::fprintf(stderr, "%s\n", added.error().debug().c_str());
            return 1;
        }
    }

    // The app and the shell are handed to QML as plain pointers. Declared before the engine and
    // the window, they are destroyed after them.
    auto app = pelvo::new_app_window();
    pelvo::WindowShell shell;
    app->map()->attach(workspace);
    // The sample and any extra servers are already in the database here, so one load after
    // attaching is enough.
    app->map()->reloadMap();

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    component.setData(kHost, QUrl(QStringLiteral("diagram_host.qml")));
    std::unique_ptr<QObject> window(component.createWithInitialProperties(
        {{"app", QVariant::fromValue(app.get())},
         {"shell", QVariant::fromValue(&shell)},
         {"themeIndex", env_int("DIAGRAM_HOST_THEME", 0)}}));
    // A QML error shows up as a null window, and the component's error text then tells why.
    if (!window) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    return QGuiApplication::exec();
}
