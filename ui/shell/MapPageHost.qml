import QtQuick
import Pelvo

// The businesses page and the asset map in the window's page area: one map
// page for both, told which of its two views to show. Moving between the
// two keeps the page (and its own state); leaving both drops it.
Item {
    id: host

    required property AppWindowInterface app
    required property WindowShell shell

    MapPage {
        objectName: "mapPage"
        anchors.fill: parent
        app: host.app
        shell: host.shell
        businessesView: host.app.navigation.currentPage === Pages.Businesses
    }
}
