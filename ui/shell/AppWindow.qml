import QtQuick
import QtQuick.Window

Window {
    id: root
    title: "PELVO - IT Resource Workspace"
    width: 1240
    height: 800
    minimumWidth: 1000
    minimumHeight: 640
    visible: true
    color: "#f6f7f9"
}
