import QtQuick
import QtQuick.Controls as Controls
import Pelvo

// The full text of a cut-off cell: after the pointer has rested 500 ms on
// the cell a bubble opens 8 px below it; leaving the cell closes it. Only one
// bubble per cell; it goes with the cell, and stays inside the window. The
// cell's row tells it where the pointer is.
Item {
    id: root

    property string text: ""
    property real fontSize: Theme.baseFontSize - 2
    property real naturalWidth: 0
    property bool hovered: false
    // The pointer in the cell's coordinates.
    property point pointer: Qt.point(0, 0)
    readonly property bool shown: bubble.visible

    anchors.fill: parent

    onHoveredChanged: {
        if (hovered) {
            rest.restart()
        } else {
            rest.stop()
            bubble.close()
        }
    }
    onPointerChanged: {
        if (hovered && !bubble.visible)
            rest.restart()
    }
    Component.onCompleted: {
        if (hovered)
            rest.restart()
    }

    Timer {
        id: rest
        interval: 500
        onTriggered: {
            if (!root.hovered)
                return
            bubble.close()
            bubble.x = root.pointer.x
            bubble.y = root.pointer.y + 8
            bubble.open()
        }
    }

    Controls.Popup {
        id: bubble
        objectName: "cellTooltip"
        closePolicy: Controls.Popup.NoAutoClose
        margins: 0
        padding: 0
        width: Math.min(root.naturalWidth + 20, 240)
        height: 36
        background: Rectangle {
            radius: 5
            color: Theme.cardSurface
            border.width: 1
            border.color: Theme.strongBorder
        }
        contentItem: Item {
            PlainText {
                objectName: "cellTooltipText"
                x: 10
                width: bubble.width - 20
                height: 36
                text: root.text
                font.pixelSize: root.fontSize
                color: Theme.mainText
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
            }
        }
    }
}
