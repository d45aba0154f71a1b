import QtQuick
import QtQuick.Controls
import Pelvo

// A hover tooltip over its parent: shown after the pointer has rested for
// `delay` ms, 8 px below the pointer; hidden when the pointer leaves. Clicks do
// not open or close it. The text is always plain. The bubble is made the
// first time it shows: a table header holds many tooltips and shows one.
Item {
    id: root

    property string text: ""
    property int delay: 500
    readonly property bool shown: bubble !== null && bubble.visible
    property Popup bubble: null

    anchors.fill: parent

    HoverHandler {
        id: hover
        onHoveredChanged: {
            if (hovered) {
                timer.restart()
            } else {
                timer.stop()
                if (root.bubble)
                    root.bubble.close()
            }
        }
    }

    Timer {
        id: timer
        interval: root.delay
        onTriggered: {
            if (!hover.hovered)
                return
            if (!root.bubble)
                root.bubble = bubbleComponent.createObject(root) as Popup
            root.bubble.close()
            root.bubble.x = hover.point.position.x
            root.bubble.y = hover.point.position.y + 8
            root.bubble.open()
        }
    }

    Component {
        id: bubbleComponent

        Popup {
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
            // Made with the bubble: laying out every tooltip's text up front
            // costs a header with many columns at start-up.
            contentItem: PlainText {
                objectName: "toolTipText"
                text: root.text
                color: WidgetPalette.toolTipText
                font.pixelSize: Theme.baseFontSize - 1
            }
        }
    }
}
