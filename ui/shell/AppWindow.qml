import QtQuick
import QtQuick.Window
import Pelvo

Window {
    id: root

    // The C++ side of the window: every property and callback of its surface.
    required property AppWindowInterface app

    title: "PELVO - IT Resource Workspace"
    width: 1240
    height: 800
    minimumWidth: 1000
    minimumHeight: 640
    color: app.preferences.themeIndex === 4 ? "#111816" : "#f6f7f9"
}
