import QtQuick
import Pelvo

// A whole-window dialog part: covers the window, takes the keyboard focus
// when it appears and keeps Tab inside itself while it is the top one.
HostSlot {
    id: slot

    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    focus: status === Loader.Ready

    onLoaded: if (item) (item as Item).forceActiveFocus(Qt.OtherFocusReason)
}
