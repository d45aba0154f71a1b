import QtQuick
import Pelvo

// A whole-window dialog part: covers the window, takes the keyboard focus
// when it appears and keeps Tab inside itself while it is the top one. When
// it goes, the keyboard goes back where it was, if that element is still
// shown.
HostSlot {
    id: slot

    // What had the keyboard before the dialog took it.
    property Item focusBefore: null

    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0

    onLoaded: {
        focusBefore = Window.activeFocusItem
        focus = true
        if (item)
            (item as Item).forceActiveFocus(Qt.OtherFocusReason)
    }
    onItemChanged: {
        if (item)
            return
        focus = false
        const before = focusBefore
        focusBefore = null
        if (before && before.visible && before.enabled)
            before.forceActiveFocus(Qt.OtherFocusReason)
    }
}
