import QtQuick
import Pelvo

// Listens for one entry's keyboard shortcut while its menu is shown and
// reports the entry; it neither closes the menu nor moves the highlight.
Item {
    id: element

    property var menu: null
    property var entry: ({})

    width: 0
    height: 0

    PartLoader {
        wanted: element.entry.shortcut !== undefined && element.entry.shortcut !== ""
        sourceComponent: Shortcut {
            sequence: element.entry.shortcut
            enabled: element.entry.enabled && element.menu !== null && element.menu.visible
            onActivated: {
                if (element.menu !== null)
                    element.menu.activated(element.entry)
            }
        }
    }
}
