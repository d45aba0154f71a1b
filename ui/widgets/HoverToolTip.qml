import QtQuick
import QtQuick.Controls
import Pelvo

// A hover tooltip over its parent: shown after the pointer has rested for
// `delay` ms, 8 px below the pointer; hidden when the pointer leaves. Clicks do
// not open or close it. The text is always plain.
Item {
    id: root

    property string text: ""
    property int delay: 500
    readonly property bool shown: bubble.visible

    anchors.fill: parent

    HoverHandler {
        id: hover
        onHoveredChanged: {
            if (hovered) {
                timer.restart()
            } else {
                timer.stop()
                bubble.close()
            }
        }
    }

    Timer {
        id: timer
        interval: root.delay
        onTriggered: {
            if (!hover.hovered)
                return
            bubble.close()
            bubble.x = hover.point.position.x
            bubble.y = hover.point.position.y + 8
            bubble.open()
        }
    }

    Popup {
        id: bubble
        objectName: "toolTipBubble"
        closePolicy: Popup.NoAutoClose
        leftPadding: 9
        rightPadding: 9
        topPadding: 6
        bottomPadding: 6
        background: Rectangle {
            radius: 4
            color: WidgetPalette.toolTipBackground
            border.width: 1
            border.color: WidgetPalette.toolTipFrame
        }
        contentItem: PlainText {
            objectName: "toolTipText"
            text: root.text
            color: WidgetPalette.toolTipText
            font.pixelSize: Theme.baseFontSize - 1
        }
    }
}
