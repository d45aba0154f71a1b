import QtQuick
import Pelvo

// The page area while the overview, the assets or the reminders view is
// shown: one workspace page for the three, kept while moving between them.
Item {
    id: host

    required property AppWindowInterface app
    required property WindowShell shell

    AssetsPage {
        objectName: "assetsPage"
        anchors.fill: parent
        app: host.app
        shell: host.shell
    }
}
