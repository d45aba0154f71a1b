import QtQuick
import Pelvo

// The read-only list of the projects and operations cards: one row per
// entry, 56 px apart. Rows beyond the area scroll inside it, so none sits
// under the values strip or past the card. The keyboard scrolls it too
// (arrows, Page Up/Down, Home/End) once Tab has reached it.
FocusScope {
    id: area

    property var model: null
    property Component delegate: null
    property string accessibleName: ""
    readonly property alias flickable: scroll.flickable
    readonly property int count: rows.count

    activeFocusOnTab: true
    Accessible.role: Accessible.List
    Accessible.name: accessibleName
    Accessible.focusable: true

    function scrollBy(dy) {
        const f = scroll.flickable
        f.contentY = Math.max(0, Math.min(f.contentHeight - scroll.height, f.contentY + dy))
    }

    Keys.onPressed: event => {
        const page = Math.max(56, scroll.height - 56)
        if (event.key === Qt.Key_Down) scrollBy(56)
        else if (event.key === Qt.Key_Up) scrollBy(-56)
        else if (event.key === Qt.Key_PageDown) scrollBy(page)
        else if (event.key === Qt.Key_PageUp) scrollBy(-page)
        else if (event.key === Qt.Key_End) scrollBy(scroll.flickable.contentHeight)
        else if (event.key === Qt.Key_Home) scrollBy(-scroll.flickable.contentHeight)
        else {
            event.accepted = false
            return
        }
        event.accepted = true
    }

    ScrollArea {
        id: scroll
        objectName: "listScroll"
        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: Math.max(height, column.implicitHeight)

        Column {
            id: column
            width: scroll.width
            Repeater {
                id: rows
                objectName: "listRepeater"
                model: area.model
                delegate: area.delegate
            }
        }
    }
    Rectangle {
        anchors.fill: parent
        color: "transparent"
        border.width: area.activeFocus ? 2 : 0
        border.color: Theme.focusColour
    }
}
