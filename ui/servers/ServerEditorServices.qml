import QtQuick
import QtQuick.Layouts
import Pelvo

// The row under the server editor's title while a saved server is edited:
// its services, its ports, and a fresh "Add server" form.
RowLayout {
    id: row

    signal showServices()
    signal showPorts()
    signal newServer()

    spacing: 8

    ThemedButton {
        objectName: "servicesButton"
        text: "Services"
        Layout.fillWidth: true
        Layout.preferredWidth: captionWidth + 24
        Layout.fillHeight: true
        onClicked: row.showServices()
    }
    ThemedButton {
        objectName: "portsButton"
        text: "Ports"
        Layout.fillWidth: true
        Layout.preferredWidth: captionWidth + 24
        Layout.fillHeight: true
        onClicked: row.showPorts()
    }
    ThemedButton {
        objectName: "newButton"
        text: "New"
        Layout.fillWidth: true
        Layout.preferredWidth: captionWidth + 24
        Layout.fillHeight: true
        onClicked: row.newServer()
    }
}
