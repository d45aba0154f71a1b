import QtQuick
import Pelvo

// The services and domains page in the window's page area: the records page
// sized to the slot. The page reaches the window's records area itself; the
// host only adds the shell, which knows the guarded page switch.
Item {
    id: host

    required property AppWindowInterface app
    required property WindowShell shell

    RecordsPage {
        objectName: "recordsPage"
        anchors.fill: parent
        app: host.app
        shell: host.shell
    }
}
