import QtQuick
import Pelvo

// "New business": back to the active businesses, then an empty editor.
ThemedButton {
    id: button

    required property MapController map

    objectName: "newBusinessButton"
    text: "New business"
    primary: true
    fitToText: true
    height: 40

    onClicked: {
        // A new business is never started while hidden ones are listed.
        map.showHiddenBusinesses = false
        map.reloadMap()
        map.selectBusiness(0)
        map.businessDetailsOpen = true
    }
}
