import QtQuick
import Pelvo

// Lists the hidden businesses instead of the active ones. The editor closes
// and the selection clears before the list is rebuilt, so the editor never
// shows a business of the other list.
BoundCheckBox {
    id: toggle

    required property MapController map

    objectName: "hiddenBusinessesToggle"
    text: "Show hidden businesses"
    source: map.showHiddenBusinesses

    onChangeRequested: on => {
        map.showHiddenBusinesses = on
        map.selectBusiness(0)
        map.businessDetailsOpen = false
        map.reloadMap()
    }
}
