import QtQuick
import Pelvo

// The header over the rows' actions: an inert caption drawn like an unsorted
// column header. It reports itself a disabled button that cannot be sorted.
Rectangle {
    id: root

    property string caption: ""
    property real fontSize: Theme.baseFontSize - 3

    enabled: false
    color: Theme.tintedSurface

    Accessible.role: Accessible.Button
    Accessible.name: TableRules.sortLabel(caption, -1, -1, -1)
    Accessible.description: TableRules.headerDescription(-1)
    Accessible.focusable: false
    Accessible.focused: false

    Rectangle {
        objectName: "divider"
        x: root.width - 1
        width: 1
        height: root.height
        color: Theme.strongBorder
    }

    PlainText {
        objectName: "caption"
        x: 10
        width: root.width - 16
        height: root.height
        text: root.caption
        font.pixelSize: root.fontSize
        font.weight: 700
        color: Theme.secondaryText
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
}
