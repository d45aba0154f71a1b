import QtQuick
import Pelvo

// The window's file dialog: a fresh one for each request of the controllers'
// file chooser. The dialog (and the toolkit's dialog module under it) loads
// on the first request, not with the window. A save to a file that exists
// asks before replacing it; "Cancel" there goes back to the dialog.
Item {
    id: host

    required property FileChooserBridge chooser
    // The dialog of the request in hand, if made.
    readonly property alias item: dialogLoader.item

    anchors.fill: parent

    Loader {
        id: dialogLoader
        active: host.chooser.chooserOpen && !host.chooser.replaceQuestionOpen
        Component.onCompleted: setSource(Qt.resolvedUrl("FileChooserDialog.qml"), { chooser: host.chooser })
    }
    Loader {
        objectName: "replaceQuestion"
        anchors.fill: parent
        active: host.chooser.replaceQuestionOpen
        focus: active
        // By its file, read on the first question rather than with the window.
        Component.onCompleted: setSource(Qt.resolvedUrl("ReplaceFileDialog.qml"), { chooser: host.chooser })
        onLoaded: (item as Item).forceActiveFocus(Qt.OtherFocusReason)
    }
}
