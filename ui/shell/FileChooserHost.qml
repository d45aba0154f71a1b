import QtQuick
import Pelvo

// The window's file dialog: a fresh one for each request of the controllers'
// file chooser. The dialog (and the toolkit's dialog module under it) loads
// on the first request, not with the window.
Loader {
    id: host

    required property FileChooserBridge chooser

    active: chooser.chooserOpen
    Component.onCompleted: setSource(Qt.resolvedUrl("FileChooserDialog.qml"), { chooser: host.chooser })
}
